#pragma once

#include "platform/controls.h"

// The exit checks of the calculator's input fields, one routine per rule, shared by the Efficiency
// and What If pages. Each replaces an empty text by its default and an out-of-range number by the
// bound, and writes nothing else. A text that is not a number stops the check with the conversion
// error, as the field was read.
//
// The pure rules in calc/input_checks.h state the same bounds for the command line, but read and
// write numbers with the decimal point alone; these read and write them as the window shows them
// (the locale's digits and signs) and report a bad text with the window's error message.
namespace ui::field_checks {

// Empty: 600; below 149: 149; above 1000: 1000, whatever the unit.
void checkTemperature(platform::EditField* field);
// Under degrees C a temperature above 538 becomes 538, under degrees F one below 300 becomes 300.
void checkTemperatureUnit(const platform::Selector* unit, platform::EditField* field);
// Empty: 14.0; below 0.2 (gas, light oil) or 0.4 (heavy oil, coal); above 14: 14.00.
void checkOxygen(platform::EditField* field, const platform::Selector* fuel);
// Empty: 1.00 under percent, 10000 otherwise; below 0: 0.00; above 5.00 or 50000 by the unit.
void checkCombustibles(platform::EditField* field, const platform::Selector* unit);

} // namespace ui::field_checks
