#pragma once

#include "model/units.h"

// The calculator's choices that last from one run to the next: its units and its currency. Nothing
// is written until the user changes one of them, so a program only ever started leaves no file.
namespace ui::preferences {

// The units last chosen, or US customary units.
model::Units units();
void setUnits(const model::Units& units);

// The currency last chosen, or nullptr for the locale's own.
const model::Currency* currency();
void setCurrency(const model::Currency* currency);

} // namespace ui::preferences
