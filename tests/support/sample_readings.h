#pragma once

// A store of sample readings for pictures and screen-reader checks: a school with two boilers, the
// second read four times over a season, its last two readings the "before" and "after" of a tune-up.

#include "store/store.h"

namespace testing_support {

// Fills the store (the windows' own, ui::keptReadings) and returns the id of the boiler read.
store::Id addSampleReadings(store::Store& store);

} // namespace testing_support
