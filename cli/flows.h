#pragma once

#include "cli/number_locale.h"

#include "calc/input_checks.h"
#include "calc/kinds.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// The calculator's three flows on texts, as the window runs them: each input is a field's text as
// typed, every field is checked as if the user had left it, and every result is the text the
// window would show. Nothing here knows about the command line's options or output forms.

// The Efficiency page's fields; the defaults are the texts and selections of a fresh window.
struct Readings {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    std::string temperature = "600";
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    std::string oxygen = "10.00";
    std::string combustibles = "200";
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    // Whether the oxygen was read wet or dry; the efficiency takes it wet. Last, so that readings
    // written as {fuel, temperature, unit, oxygen, combustibles, unit} stay wet.
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
};

// The Fuel Cost page's fields. They have no checks; an empty text fails when it is read.
struct BoilerData {
    std::string rating;
    calc::RatingUnit ratingUnit = calc::RatingUnit::Horsepower;
    std::string hours;
    calc::OperationPeriod period = calc::OperationPeriod::PerYear;
    std::string firingRate;
    std::string price;
};

// The What If page's fields. Left out, the desired readings are the current ones, as Calculate
// Efficiency copies them, under the current combustibles unit and oxygen basis.
struct DesiredReadings {
    std::optional<std::string> oxygen;
    std::optional<std::string> combustibles;
    std::optional<calc::CombustiblesUnit> combustiblesUnit;
    std::optional<calc::OxygenBasis> oxygenBasis;
};

// One text of the result, in the order the flow writes it.
struct ResultText {
    std::string key;     // a stable name for --json and for tests
    std::string caption; // what the window writes beside it
    std::string text;    // the text exactly as the window shows it
    std::string unit;    // the unit label beside it, if any
};

// A field whose text a check replaced: which field, what was typed and what it holds now.
struct CheckNote {
    std::string caption;
    std::string typed;
    std::string now;
    calc::CheckOutcome outcome;
};

struct FlowResult {
    std::vector<ResultText> texts;
    std::vector<CheckNote> notes;
    std::optional<std::string> error; // the message of the error box; the texts are what came before it

    const ResultText* find(const std::string& key) const;
};

// Calculate Efficiency. Beside the efficiency it writes what follows from the same flue gas: the
// excess air, the dry carbon dioxide and, with the combustibles in ppm, the air-free combustibles.
FlowResult runEfficiency(const Readings& readings, const NumberLocale& locale);

// Calculate Efficiency, then Calculate Annual Fuel Cost with the efficiency as shown. When an
// efficiency text is given, it stands in for the Efficiency field and no readings are used.
FlowResult runFuelCost(const Readings& readings, const std::optional<std::string>& efficiencyText,
                       const BoilerData& boiler, const NumberLocale& locale);

// Calculate Efficiency, Calculate Annual Fuel Cost, then Calc What If at the desired readings.
FlowResult runWhatIf(const Readings& readings, const BoilerData& boiler, const DesiredReadings& desired,
                     const NumberLocale& locale);

// Calculate Efficiency's arithmetic on the numbers as read from the fields: each stored as a
// working real, degrees C and ppm converted, a dry oxygen put on the wet basis, then the model.
calc::Extended efficiencyFromReadings(calc::FuelKind fuel, calc::Extended temperature,
                                      calc::TemperatureUnit temperatureUnit, calc::Extended oxygen,
                                      calc::Extended combustibles, calc::CombustiblesUnit combustiblesUnit,
                                      calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet);

// The texts of what follows from one reading's oxygen, on its basis, written as the efficiency is
// written: excess air and dry carbon dioxide in percent to a tenth, and the combustibles corrected
// to air-free in whole ppm; that one is empty when the combustibles are in percent.
struct FlueGasTexts {
    std::string excessAir;
    std::string carbonDioxide;
    std::string airFreeCombustibles;
};
FlueGasTexts flueGasTexts(calc::FuelKind fuel, calc::Extended oxygen, calc::OxygenBasis oxygenBasis,
                          calc::Extended combustibles, calc::CombustiblesUnit combustiblesUnit,
                          const calc::NumberSymbols& symbols);

// The item texts of the selectors, by kind.
const char* fuelText(calc::FuelKind fuel);
const char* temperatureUnitText(calc::TemperatureUnit unit);
const char* combustiblesUnitText(calc::CombustiblesUnit unit);
const char* oxygenBasisText(calc::OxygenBasis basis);
const char* ratingUnitText(calc::RatingUnit unit);
const char* periodText(calc::OperationPeriod period);
const char* consumptionUnitText(calc::FuelKind fuel);
const char* priceUnitText(calc::FuelKind fuel);

// A selector item named by its text or a short form, case and blanks aside ("natural gas",
// "gas", "Degrees C", "c", "ppm", "%", "Dry", "hp", "steam", "btu", "per month", "day").
std::optional<calc::FuelKind> parseFuel(std::string_view name);
std::optional<calc::TemperatureUnit> parseTemperatureUnit(std::string_view name);
std::optional<calc::CombustiblesUnit> parseCombustiblesUnit(std::string_view name);
std::optional<calc::OxygenBasis> parseOxygenBasis(std::string_view name);
std::optional<calc::RatingUnit> parseRatingUnit(std::string_view name);
std::optional<calc::OperationPeriod> parsePeriod(std::string_view name);

} // namespace cli
