#pragma once

#include "model/number_format.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <optional>
#include <string>
#include <string_view>

namespace model {

// The checks that run when the user leaves an input field. Each takes the field's text and returns
// the text the field holds afterwards: an empty text replaced by the field's default, a number
// beyond a bound replaced by the bound, anything else unchanged. The bounds compare the number as
// read; a value equal to a bound stays. A text that is not a number throws NumberTextError, the
// check stopping where it read it. The format reads the text and writes the replacement texts. A
// unit or fuel of nullopt stands for a selector with no item selected.
enum class CheckOutcome {
    Kept,           // the text is unchanged
    Defaulted,      // the text was empty and holds the default now
    RaisedToLower,  // the number was below the lower bound and the text is that bound now
    LoweredToUpper, // the number was above the upper bound and the text is that bound now
    Converted,      // the number was converted to other units, which the field is in now
};

struct CheckedText {
    std::string text;
    CheckOutcome outcome = CheckOutcome::Kept;
};

// The flue gas temperature field: empty becomes "600", below 149 "149", above 1000 "1000",
// whatever the unit.
CheckedText checkFlueTemperature(std::string_view text, const NumberFormat& format);

// Leaving the temperature unit selector: under degrees C a temperature above 538 becomes "538",
// under degrees F one below 300 becomes "300"; no selection, no bound. An empty temperature is
// not replaced here: reading it throws.
CheckedText checkTemperatureUnit(std::string_view temperatureText, std::optional<calc::TemperatureUnit> unit,
                                 const NumberFormat& format);

// The oxygen fields (measured and desired): empty becomes "14.0"; below 0.2 "0.2" for natural gas and
// light oil, below 0.4 "0.4" for heavy oil and coal, no lower bound without a fuel; above 14 "14.00".
CheckedText checkOxygen(std::string_view text, std::optional<calc::FuelKind> fuel, const NumberFormat& format);

// The combustibles fields (measured and desired): empty becomes "1.00" under percent, "10000"
// otherwise; below 0 "0.00"; above 5 "5.00" under percent, above 50000 "50000" otherwise.
CheckedText checkCombustibles(std::string_view text, std::optional<calc::CombustiblesUnit> unit,
                              const NumberFormat& format);

// The combustion air temperature field, in the flue gas temperature's unit: empty becomes the
// unit's default ("60" under degrees F or no unit, "15.6" under degrees C); below -40 "-40"; above
// 400 "400" under degrees F or no unit, above 204 "204" under degrees C.
CheckedText checkAirTemperature(std::string_view text, std::optional<calc::TemperatureUnit> unit,
                                const NumberFormat& format);
// The air temperature's default text under a unit: air at 60 degrees F, where the efficiency's
// curves are fitted.
std::string defaultAirTemperature(std::optional<calc::TemperatureUnit> unit, const NumberFormat& format);
// Whether an air temperature text is that default: the default text, or a text that reads as the
// same number ("60.0", or "60" written before the locale changed). Reads nothing when it is the text.
bool isDefaultAirTemperature(std::string_view text, std::optional<calc::TemperatureUnit> unit,
                             const NumberFormat& format);

// A gas field (CO, NO, NO2, NOx, SO2, in ppm): empty stays empty, for a gas not measured; below 0 "0".
CheckedText checkGas(std::string_view text, const NumberFormat& format);
// The reference oxygen of the emissions: empty becomes the fuel's ("6" for coal, "3" for the others
// and without a fuel); below 0 "0", above 20 "20".
CheckedText checkReferenceOxygen(std::string_view text, std::optional<calc::FuelKind> fuel, const NumberFormat& format);
std::string defaultReferenceOxygen(std::optional<calc::FuelKind> fuel, const NumberFormat& format);

// The same rules on a number already read, for readings that come without a field to put a bound
// back into (a row of a log): the outcome of the checks in the order the window runs them, and the
// text the field would hold then, written in the given format. The temperature takes the
// field's check and then its unit's; an outcome of Kept means the number is within every bound.
CheckedText boundFlueTemperature(calc::Extended value, std::optional<calc::TemperatureUnit> unit,
                                 const NumberFormat& format);
CheckedText boundOxygen(calc::Extended value, std::optional<calc::FuelKind> fuel, const NumberFormat& format);
CheckedText boundCombustibles(calc::Extended value, std::optional<calc::CombustiblesUnit> unit,
                              const NumberFormat& format);
CheckedText boundAirTemperature(calc::Extended value, std::optional<calc::TemperatureUnit> unit,
                                const NumberFormat& format);
CheckedText boundGas(calc::Extended value, const NumberFormat& format);

} // namespace model
