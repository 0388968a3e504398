#pragma once

// The windows' store of kept readings (store/store.h), which the calculator saves readings into and
// the readings window lists: one, opened when first used, so that a user who never keeps a reading
// gets no file written. A store that cannot be opened is said in the error box each time it is asked
// for, and the calculator works on without it. No window of its own: every window may include it.

#include "store/store.h"

#include <QString>

namespace ui {

// A reading chosen to open in the calculator, with the site and boiler it is of.
struct OpenedReading {
    store::Site site;
    store::Boiler boiler;
    store::Reading reading;
};

// The store, opened now if it is not open yet. Throws store::StoreError naming the file.
store::Store& keptReadings();

// The file the store lives in: the user's data folder unless a test chose another.
QString keptReadingsPath();

// Tests keep their readings in a file of their own; the open store is closed, as a program ended
// would close it. An empty path returns to the user's data folder.
void setKeptReadingsPathForTesting(const QString& path);

} // namespace ui
