#pragma once

// The texts the readings window shows of a kept reading: its time on the user's clock, its values
// with their units and the title of a side of a comparison. The comparison's own texts are the
// model's (model/reading_comparison.h).

#include "store/store.h"

#include <QString>

#include <string>

namespace ui::shown {

// A text of the store, as the window shows it.
QString qtText(const std::string& s);

// A reading's time as the user's clock shows it ("2026-12-15 14:03"); a time that is no time as it
// is kept.
QString localTime(const std::string& takenAt);

// A value of the reading as shown, with its unit ("350 °F"); money without its "$". Empty when the
// reading has none.
QString shownWithUnit(const store::Reading& reading, const char* key);

// The oxygen, with " dry" when it was read on the dry basis.
QString oxygenOf(const store::Reading& reading);

// A side of a comparison: its label and time ("before, 2026-12-15 14:03"), or the time alone.
QString sideTitle(const store::Reading& reading);

} // namespace ui::shown
