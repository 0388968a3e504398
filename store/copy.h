#pragma once

// A store copied into another, for `veltrix-calc store copy` and the window's Send to Store… and
// Take from Store…: what the target lacks is added, matched by identity, so that copying twice, or
// back and forth, never doubles a reading.

#include "store/store.h"

#include <functional>
#include <string>

namespace store {

struct CopyCount {
    std::int64_t added = 0;       // readings the target lacked
    std::int64_t changed = 0;     // readings of the target that took the source's later change
    std::int64_t keptTarget = 0;  // readings changed in both whose later change was the target's
    std::int64_t sitesMerged = 0; // sites and boilers of another identity merged into one of the same name
    std::int64_t boilersMerged = 0;
};

// Copies `from` into `to`. A site or boiler is the target's of the same identity, else the target's
// of the same name (merged into it, and said), else added with its identity. A reading the target
// lacks is added with its identity and last change time; one it has whose label, technician, note or
// time differ keeps the later change by its last change time, and that is said. The readings of a
// boiler are added in one transaction of the target. `say` receives each sentence, naming the
// store it speaks of by its location.
CopyCount copyStore(const Store& from, Store& to, const std::function<void(const std::string&)>& say);

} // namespace store
