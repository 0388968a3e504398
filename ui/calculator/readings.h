#pragma once

#include "platform/controls.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <QString>

#include <optional>

// How the calculator's flows read their inputs: a field as a stored number, a reading in the units
// the efficiency model takes, a selector as the item it must have.
namespace ui::readings {

// A field read as a number and stored as a working real, as the flows keep their readings.
calc::Extended readStored(const QLineEdit* field);

// The flue gas temperature in degrees F; without a unit selected the number counts as degrees F.
calc::Extended temperatureF(const QLineEdit* field, const platform::Selector* unit);

// Combustibles in percent; without a unit selected the number counts as ppm.
calc::Extended combustiblesPercent(const QLineEdit* field, const platform::Selector* unit);

// The basis of an oxygen reading, from its selector; a typed text that names neither stops the flow
// as requireItem does, rather than guessing.
calc::OxygenBasis oxygenBasis(const platform::Selector* basis);

// Combustibles in ppm, when its selector says ppm.
std::optional<calc::Extended> combustiblesPpm(const QLineEdit* field, const platform::Selector* unit);

// The selected item of a selector a flow cannot go on without: its typed text may name none, and
// computing on would use a value that was never set, so the flow stops with a message naming the
// list.
int requireItem(const platform::Selector* selector, const QString& listName);

// Whether a fuel selector's index names one of the four fuels.
bool isFuelIndex(int index);

} // namespace ui::readings
