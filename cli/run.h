#pragma once

#include "model/calculator.h"
#include "model/number_format.h"
#include "model/result_table.h"
#include "model/units.h"

#include "calc/kinds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A command runs the calculator as a user at the window would: it fills in the fields its options
// give, leaves each field in the order the Tab key visits them (so every check runs), and presses
// each page's button in turn. What it prints are the rows of the calculator's result table that its
// steps settled.

// The choices no page holds: the units the boiler data are typed and shown in and the currency the
// money texts are in (nullptr: the locale's own). The calculator starts in them, as a window does
// whose user chose them before the form was filled in.
struct Settings {
    model::Units units;
    const model::Currency* currency = nullptr;
};

// The Efficiency page's fields as the options give them; the defaults are a fresh window's.
struct Readings {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    std::optional<std::string> temperature; // a fresh window's text, in the run's format
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    std::optional<std::string> oxygen;
    std::optional<std::string> combustibles;
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::optional<std::string> airTemperature = {}; // in temperatureUnit; the unit's default when left out
    // The emissions: each gas in ppm (dry) and the reference oxygen as given; reported (the rows of
    // the emissions and the efficiency's basis) when any is given or `emissions` asks for them.
    std::optional<std::string> carbonMonoxide = {};
    std::optional<std::string> nitricOxide = {};
    std::optional<std::string> nitrogenDioxide = {};
    std::optional<std::string> nitrogenOxides = {};
    std::optional<std::string> sulfurDioxide = {};
    std::optional<std::string> referenceOxygen = {};
    bool emissions = false;

    bool emissionsReported() const
    {
        return emissions || carbonMonoxide || nitricOxide || nitrogenDioxide || nitrogenOxides || sulfurDioxide ||
               referenceOxygen;
    }
};

// The Fuel Cost page's fields. They have no checks; an empty text fails when it is read. The rating
// is in ratingUnit under US units and in metricRatingUnit under metric ones; the price is per the
// fuel's unit in the run's units.
struct BoilerData {
    std::string rating;
    calc::RatingUnit ratingUnit = calc::RatingUnit::Horsepower;
    calc::MetricRatingUnit metricRatingUnit = calc::MetricRatingUnit::Kilowatts;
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

// What a command prints: the settled rows in the table's order (a page's copies of other pages'
// texts left out, and a figure that could not be worked out), the fields whose text a check
// replaced, and the message of the error that stopped the run. The rows are what came before it.
struct Printout {
    std::vector<model::TableRow> rows;
    std::vector<model::CheckNote> notes;
    std::optional<std::string> error;

    const model::TableRow* find(std::string_view key) const;
};

// Calculate Efficiency.
Printout runEfficiency(const Readings& readings, const model::NumberFormat& format, const Settings& settings = {});

// Calculate Efficiency, then Calculate Annual Fuel Cost with the efficiency as shown. When an
// efficiency text is given, it stands in for the Efficiency field and no readings are used. The
// units and currency chosen, when other than the defaults, are rows of the Fuel Cost page's.
Printout runFuelCost(const Readings& readings, const std::optional<std::string>& efficiencyText,
                     const BoilerData& boiler, const model::NumberFormat& format, const Settings& settings = {});

// Calculate Efficiency, Calculate Annual Fuel Cost, then Calc What If at the desired readings.
Printout runWhatIf(const Readings& readings, const BoilerData& boiler, const DesiredReadings& desired,
                   const model::NumberFormat& format, const Settings& settings = {});

} // namespace cli
