// The calculator under metric units and a chosen currency: a boiler typed in either system gives
// the same figures, a switch of units converts the inputs and stands by its results, and the money
// texts carry the currency's symbol where the locale puts its own.
#include "model/calculator.h"
#include "model/kept_reading.h"
#include "model/result_table.h"
#include "model/units.h"

#include "calc/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using calc::Extended;
using model::Calculation;
using model::Calculator;
using model::CheckOutcome;
using model::Choice;
using model::NumberFormat;
using model::Outcome;
using model::Text;
using model::Units;
using model::UnitSystem;

const Units kUs{};
const Units kMetric{UnitSystem::Metric, calc::GasMeasure::CubicMetres};
const Units kMetricKwh{UnitSystem::Metric, calc::GasMeasure::KilowattHours};

const NumberFormat& named(const char* name)
{
    return *model::findNamedFormat(name);
}

// The factors, from the definitions of the foot, the US gallon, the pound and the International
// Table BTU, written out here rather than taken from the code under test.
constexpr Extended kCubicMetresPerCubicFoot = 0.3048L * 0.3048L * 0.3048L;
constexpr Extended kKilowattHoursPerCubicFootOfGas = 1000 * 1055.05585262L / 3600000;
constexpr Extended kLitresPerGallon = 3.785411784L;
constexpr Extended kTonnesPerTon = 2000 * 0.45359237L / 1000;

// The No-Break Space the German and French forms put before the currency symbol.
#define NBSP "\xC2\xA0"

// One side of a boiler: what is typed on the Efficiency and Fuel Cost pages.
struct Typed {
    const char* flueTemperature;
    const char* rating;
    int ratingUnit; // an index into the rating list of the units
    const char* price;
};

// The boiler data both sides share and the What If page's desired oxygen.
struct Shared {
    int fuel;
    const char* oxygen;
    const char* hours;
    int period;
    const char* firingRate;
    const char* desiredOxygen;
};

Calculator filledIn(const NumberFormat& format, const Units& units, const Shared& shared, const Typed& typed)
{
    Calculator c(format, units);
    c.select(Choice::FuelType, shared.fuel);
    c.changeFuelType();
    c.setText(Text::FlueGasTemperature, typed.flueTemperature);
    c.setText(Text::PercentOxygen, shared.oxygen);
    c.setText(Text::BoilerRating, typed.rating);
    c.select(Choice::RatingUnits, typed.ratingUnit);
    c.setText(Text::HoursOfOperation, shared.hours);
    c.select(Choice::OperationUnits, shared.period);
    c.setText(Text::FiringRate, shared.firingRate);
    c.setText(Text::FuelCost, typed.price);
    return c;
}

// The three pages in the order a user runs them; the desired oxygen is typed after Calculate
// Efficiency, which copies the reading's into it.
void runThePages(Calculator& c, const char* desiredOxygen)
{
    ASSERT_FALSE(c.calculateEfficiency().error);
    ASSERT_FALSE(c.calculateAnnualFuelCost().error);
    c.setText(Text::DesiredOxygen, desiredOxygen);
    ASSERT_FALSE(c.calculateWhatIf().error);
}

Extended exactOf(const Calculator& c, Calculation calculation, Text text)
{
    const model::CalculationRecord* run = c.lastRun(calculation);
    return run && run->exact(text) ? *run->exact(text) : NAN;
}

// The results of all three pages, as shown.
constexpr Text kResults[] = {Text::Efficiency,        Text::ExcessAir,
                             Text::CarbonDioxide,     Text::FuelPerYear,
                             Text::AnnualFuelCost,    Text::WhatIfEfficiency,
                             Text::WhatIfConsumption, Text::WhatIfCost,
                             Text::NewEfficiency,     Text::NewFuel,
                             Text::NewCost,           Text::Savings,
                             Text::DesiredExcessAir,  Text::DesiredCarbonDioxide};

// A boiler typed in US units and typed again in metric ones: each metric input is the US one
// converted, exactly where the factor allows (steam in kg, prices against an exact factor, flue gas
// temperatures that are whole in both scales) and to twelve digits elsewhere. The same readings
// must give the same efficiency; the metric consumption is the US one converted, to the whole unit
// the page shows; cost and savings are the same money.
// Every shown digit can agree here: an input converted to twelve digits is off by at most 5e-12 of
// its value, which moves a consumption of up to 1e8 by less than 1e-3 and a cost of up to 1e6 by
// less than 1e-5, and none of these results lies that near a half. A metric input rounded as a user
// would type it does move digits: 4905.3 kW for 500 hp is 4.7e-6 more boiler, so the first case's
// 3424694 m³ a year come out 16 m³ more, its last two digits, and its cost $3 more, its last digit;
// that is the input's difference, not the calculation's.
struct PairedCase {
    const char* name;
    Units metricUnits;
    Shared shared;
    Typed us;
    Typed metric;
    Extended metricPerUsUnit; // metric units of fuel in one unit of the US consumption
    const char* consumptionUnit;
    const char* priceUnit;
};

const PairedCase kPairedCases[] = {
    // 500 hp = 16737500 BTU/h = 4905.27703700757 kW; 600 F = 315.5555... C; 0.20 per m³ is 5.6633693184 per
    // 1000 cu. ft. exactly.
    {"natural gas in m³, horsepower against kW",
     kMetric,
     {0, "3.00", "8000", 0, "70", "2.00"},
     {"600", "500", 0, "5.6633693184"},
     {"315.555555556", "4905.27703701", 0, "0.20"},
     kCubicMetresPerCubicFoot,
     "m³",
     "per m³"},
    // 1000 kW = 3412141.63312794 BTU/h; 572 F = 300 C; 0.05 per kWh is 14.6535535086 per 1000 cu. ft.
    // to twelve digits.
    {"natural gas in kWh, BTU per hour against kW",
     kMetricKwh,
     {0, "4.00", "8760", 0, "100", "2.50"},
     {"572", "3412141.63313", 2, "14.6535535086"},
     {"300", "1000", 0, "0.05"},
     kKilowattHoursPerCubicFootOfGas,
     "kWh",
     "per kWh"},
    // 10000 lb/h of steam = 4535.9237 kg/h exactly; 482 F = 250 C; 1.00 per litre is 3.785411784 per gallon.
    {"light oil, steam in lb/h against kg/h",
     kMetric,
     {1, "5.00", "300", 1, "80", "3.00"},
     {"482", "10000", 1, "3.785411784"},
     {"250", "4535.9237", 2, "1.00"},
     kLitresPerGallon,
     "Litres",
     "per Litre"},
    // 2 MW = 6824283.26625588 BTU/h; 392 F = 200 C; 0.75 per litre is 2.839058838 per gallon.
    {"heavy oil, BTU per hour against MW",
     kMetric,
     {2, "6.00", "20", 2, "60", "3.50"},
     {"392", "6824283.26626", 2, "2.839058838"},
     {"200", "2", 1, "0.75"},
     kLitresPerGallon,
     "Litres",
     "per Litre"},
    // 10000 lb/h of steam = 4.5359237 t/h exactly; 662 F = 350 C; 120 per tonne is 108.8621688 per ton.
    {"coal, steam in lb/h against t/h",
     kMetric,
     {3, "7.00", "6000", 0, "90", "4.00"},
     {"662", "10000", 1, "108.8621688"},
     {"350", "4.5359237", 3, "120"},
     kTonnesPerTon,
     "Tonnes",
     "per Tonne"},
};

TEST(MetricUnits, a_boiler_typed_in_either_system_gives_the_same_figures)
{
    const NumberFormat& format = named("C");
    for (const PairedCase& e : kPairedCases) {
        Calculator us = filledIn(format, kUs, e.shared, e.us);
        Calculator metric = filledIn(format, e.metricUnits, e.shared, e.metric);
        runThePages(us, e.shared.desiredOxygen);
        runThePages(metric, e.shared.desiredOxygen);

        EXPECT_EQ(metric.text(Text::FuelUnits), e.priceUnit) << e.name;
        for (const Text label : {Text::FuelConsumptionLabel, Text::WhatIfLabel, Text::WhatIfLabel2})
            EXPECT_EQ(metric.text(label), e.consumptionUnit) << e.name << " " << model::nameOf(label);

        for (const Text same : {Text::Efficiency, Text::ExcessAir, Text::AnnualFuelCost, Text::WhatIfCost,
                                Text::NewEfficiency, Text::NewCost, Text::Savings})
            EXPECT_EQ(metric.text(same), us.text(same)) << e.name << " " << model::nameOf(same);

        // The US consumption before its rounding, converted, and written as the page writes it.
        const auto converted = [&](Calculation calculation, Text text) {
            return format.number(exactOf(us, calculation, text) * e.metricPerUsUnit, 15, 0);
        };
        EXPECT_EQ(metric.text(Text::FuelPerYear), converted(Calculation::AnnualFuelCost, Text::FuelPerYear)) << e.name;
        EXPECT_EQ(metric.text(Text::NewFuel), converted(Calculation::WhatIf, Text::NewFuel)) << e.name;
        EXPECT_EQ(metric.text(Text::WhatIfConsumption), metric.text(Text::FuelPerYear)) << e.name;
    }
}

// A boiler's figures worked by hand from the definitions of the units, each step written out: the
// rating in BTU per hour, the heat input at the efficiency, the fuel per hour, the year's fuel in
// the chain's units, then in metric ones, and its cost at the metric price. The efficiency is typed
// on the Fuel Cost page as the page would show it.
TEST(MetricUnits, the_annual_fuel_chain_worked_by_hand)
{
    struct Case {
        const char* name;
        Units units;
        int fuel;
        const char* rating;
        int ratingUnit;
        const char* efficiency;
        const char* hours;
        int period;
        const char* firingRate;
        const char* price;
        const char* consumption;
        const char* cost;
    };
    const Case cases[] = {
        // 1000 kW x 3600000 / 1055.05585262 = 3412141.6331 BTU/h output; / 0.800 = 4265177.0414 BTU/h
        // input; / 1000 BTU per cu. ft. = 4265.1770414 cu. ft./h; x 8760 h x 1.00 = 37362950.883 cu.
        // ft.; x 0.3048³ = 0.028316846592 m³ per cu. ft. gives 1058000.948 m³; x 0.50 = 529000.47.
        {"natural gas in m³", kMetric, 0, "1000", 0, "80.0", "8760", 0, "100", "0.50", "1,058,001", "$529,000"},
        // In kWh the gas is the heat input itself: 1000 kW / 0.800 x 8760 h = 10950000 kWh, at 0.05
        // per kWh 547500.
        {"natural gas in kWh", kMetricKwh, 0, "1000", 0, "80.0", "8760", 0, "100", "0.05", "10,950,000", "$547,500"},
        // 10 t/h = 10000 kg/h / 0.45359237 = 22046.226218 lb/h; x 970 BTU/lb = 21384839.432 BTU/h
        // output; / 0.800 = 26731049.290 BTU/h input; / 12860 BTU/lb = 2078.6196959 lb/h of coal;
        // x 8000 h x 0.50 = 8314478.784 lb = 4157.239392 tons; x 0.90718474 = 3771.384137 tonnes;
        // x 100 = 377138.41.
        {"coal", kMetric, 3, "10", 3, "80.0", "8000", 0, "50", "100", "3,771", "$377,138"},
        // 2 MW = 2000 kW x 3412.1416331 = 6824283.2663 BTU/h output; / 0.850 = 8028568.5485 BTU/h
        // input; / 140000 BTU per gallon = 57.346918204 gallons/h; 16 h a day x 365 = 5840 h,
        // x 0.75 = 251179.50173 gallons; x 3.785411784 = 950817.846 litres; x 0.90 = 855736.06.
        {"light oil", kMetric, 1, "2", 1, "85.0", "16", 2, "75", "0.90", "950,818", "$855,736"},
    };
    for (const Case& e : cases) {
        Calculator c(named("C"), e.units);
        c.select(Choice::FuelType, e.fuel);
        c.changeFuelType();
        c.setText(Text::BoilerRating, e.rating);
        c.select(Choice::RatingUnits, e.ratingUnit);
        c.setText(Text::Efficiency, e.efficiency);
        c.setText(Text::HoursOfOperation, e.hours);
        c.select(Choice::OperationUnits, e.period);
        c.setText(Text::FiringRate, e.firingRate);
        c.setText(Text::FuelCost, e.price);
        const Outcome outcome = c.calculateAnnualFuelCost();
        ASSERT_FALSE(outcome.error) << e.name << ": " << *outcome.error;
        EXPECT_EQ(c.text(Text::FuelPerYear), e.consumption) << e.name;
        EXPECT_EQ(c.text(Text::AnnualFuelCost), e.cost) << e.name;
    }
}

// A switch writes each converted number with the digits of its kind, as a person would write it, and
// the pages are calculated again from what the fields then show; going back to the units a field was
// typed in gives its text back as typed.
TEST(SwitchUnits, a_filled_calculator_converts_its_inputs_and_runs_its_pages_again)
{
    const NumberFormat& format = named("C");
    Calculator c = filledIn(format, kUs, {0, "10.00", "8000", 0, "70", "3.00"}, {"600", "500", 0, "5.00"});
    ASSERT_FALSE(c.calculateEfficiency().error);
    ASSERT_FALSE(c.calculateAnnualFuelCost().error);
    c.setText(Text::DesiredOxygen, "3.00");
    c.setText(Text::DesiredCombustibles, "50");
    c.select(Choice::DesiredOxygenBasis, 1);
    ASSERT_FALSE(c.calculateWhatIf().error);
    const Calculator before = c;

    const Outcome outcome = c.switchUnits(kMetric);
    ASSERT_FALSE(outcome.error) << *outcome.error;
    EXPECT_EQ(c.units(), kMetric);

    // (600 - 32) / 1.8 = 315.5556 C, to a tenth of a degree; 500 x 33475 = 16737500 BTU/h x
    // 1055.05585262 / 3600000 = 4905.277037 kW, to four significant digits; 5.00 per 1000 cu. ft. /
    // 28.316846592 m³ = 0.17657333 per m³, to three decimals.
    ASSERT_EQ(outcome.notes.size(), 3U);
    const model::CheckNote expectedNotes[] = {
        {"Flue Gas Temperature", "600", "315.6", CheckOutcome::Converted, "Degrees F", "Degrees C"},
        {"Boiler Rating", "500", "4905", CheckOutcome::Converted, "Horsepower", "kW"},
        {"Fuel Cost", "5.00", "0.177", CheckOutcome::Converted, "per 1000 cu. ft.", "per m³"},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(outcome.notes[i].caption, expectedNotes[i].caption);
        EXPECT_EQ(outcome.notes[i].typed, expectedNotes[i].typed) << expectedNotes[i].caption;
        EXPECT_EQ(outcome.notes[i].now, expectedNotes[i].now) << expectedNotes[i].caption;
        EXPECT_EQ(outcome.notes[i].outcome, CheckOutcome::Converted) << expectedNotes[i].caption;
        EXPECT_EQ(outcome.notes[i].typedUnit, expectedNotes[i].typedUnit) << expectedNotes[i].caption;
        EXPECT_EQ(outcome.notes[i].nowUnit, expectedNotes[i].nowUnit) << expectedNotes[i].caption;
    }
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "315.6");
    EXPECT_EQ(c.text(Text::BoilerRating), "4905");
    EXPECT_EQ(c.text(Text::FuelCost), "0.177");
    for (const Text written : {Text::FlueGasTemperature, Text::BoilerRating, Text::FuelCost, Text::FuelUnits,
                               Text::FuelConsumptionLabel, Text::AirTemperatureUnit, Text::FuelPerYear, Text::NewCost})
        EXPECT_TRUE(outcome.wrote(written)) << model::nameOf(written);

    // The selectors hold the metric items, the unit labels follow.
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "kW");
    EXPECT_EQ(c.selection(Choice::RatingUnits).index, 0);
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees C");
    EXPECT_EQ(c.text(Text::AirTemperatureUnit), "Degrees C");
    EXPECT_EQ(c.text(Text::CombustionAirTemperature),
              model::defaultAirTemperature(calc::TemperatureUnit::DegreesC, format));
    EXPECT_EQ(c.text(Text::FuelUnits), "per m³");
    for (const Text label : {Text::FuelConsumptionLabel, Text::WhatIfLabel, Text::WhatIfLabel2})
        EXPECT_EQ(c.text(label), "m³") << model::nameOf(label);

    // The desired reading the user set stays, though Calculate Efficiency ran again.
    EXPECT_EQ(c.text(Text::DesiredOxygen), "3.00");
    EXPECT_EQ(c.text(Text::DesiredCombustibles), "50");
    EXPECT_EQ(c.selection(Choice::DesiredOxygenBasis).index, 1);

    // The results are those of a fresh metric calculator given the converted inputs.
    Calculator fresh = filledIn(format, kMetric, {0, "10.00", "8000", 0, "70", "3.00"}, {"315.6", "4905", 0, "0.177"});
    ASSERT_FALSE(fresh.calculateEfficiency().error);
    ASSERT_FALSE(fresh.calculateAnnualFuelCost().error);
    fresh.setText(Text::DesiredOxygen, "3.00");
    fresh.setText(Text::DesiredCombustibles, "50");
    fresh.select(Choice::DesiredOxygenBasis, 1);
    ASSERT_FALSE(fresh.calculateWhatIf().error);
    for (const Text result : kResults)
        EXPECT_EQ(c.text(result), fresh.text(result)) << model::nameOf(result);

    // Against the US figures: 315.6 C is 600.08 F, which leaves the efficiencies as they were.
    // The boiler of 4905 kW is 0.99994352 times the 500 hp one and 0.177 per m³ is 1.00241636
    // times the price typed, so the consumptions are the US ones converted and 0.99994352 times as
    // much, and the costs 1.00235974 times as much: $671,418 becomes $673,003, the rounding of the
    // inputs, not the calculation.
    for (const Text same : {Text::Efficiency, Text::ExcessAir, Text::NewEfficiency})
        EXPECT_EQ(c.text(same), before.text(same)) << model::nameOf(same);
    const Extended kilowatts = 16737500 * 1055.05585262L / 3600000;
    const Extended ratingRounding = 4905.0L / kilowatts;
    const Extended priceRounding = 0.177L / (5.00L / 28.316846592L);
    const auto usExact = [&](Calculation calculation, Text text) { return exactOf(before, calculation, text); };
    EXPECT_EQ(c.text(Text::FuelPerYear), format.number(usExact(Calculation::AnnualFuelCost, Text::FuelPerYear) *
                                                           kCubicMetresPerCubicFoot * ratingRounding,
                                                       15, 0));
    EXPECT_EQ(
        c.text(Text::NewFuel),
        format.number(usExact(Calculation::WhatIf, Text::NewFuel) * kCubicMetresPerCubicFoot * ratingRounding, 15, 0));
    for (const auto& [calculation, money] :
         {std::pair{Calculation::AnnualFuelCost, Text::AnnualFuelCost}, std::pair{Calculation::WhatIf, Text::NewCost},
          std::pair{Calculation::WhatIf, Text::Savings}})
        EXPECT_EQ(c.text(money), format.currency(usExact(calculation, money) * ratingRounding * priceRounding, 15, 0))
            << model::nameOf(money);
    EXPECT_EQ(before.text(Text::AnnualFuelCost), "$671,418");
    EXPECT_EQ(c.text(Text::AnnualFuelCost), "$673,003");

    // Back to US units: every field as typed, the US items and labels, and the results as they were.
    const Outcome back = c.switchUnits(kUs);
    ASSERT_FALSE(back.error) << *back.error;
    EXPECT_EQ(back.notes.size(), 3U);
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "600");
    EXPECT_EQ(c.text(Text::BoilerRating), "500");
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "Horsepower");
    EXPECT_EQ(c.text(Text::FuelCost), "5.00");
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees F");
    EXPECT_EQ(c.text(Text::FuelUnits), "per 1000 cu. ft.");
    EXPECT_EQ(c.text(Text::FuelConsumptionLabel), "cu. ft.");
    EXPECT_EQ(c.text(Text::DesiredOxygen), "3.00");
    for (const Text result : kResults)
        EXPECT_EQ(c.text(result), before.text(result)) << model::nameOf(result);

    // A field changed under the new units is converted back rather than restored.
    ASSERT_FALSE(c.switchUnits(kMetric).error);
    c.setText(Text::BoilerRating, "1000");
    ASSERT_FALSE(c.switchUnits(kUs).error);
    EXPECT_EQ(c.text(Text::BoilerRating), "3412000"); // 3412141.63 BTU/h, to four significant digits
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "BTU Output per Hour");
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "600");
}

// Each rating unit goes to the matching one of the other system, its number converted to four
// significant digits.
TEST(SwitchUnits, the_boiler_rating_takes_the_matching_unit_of_the_other_system)
{
    struct Case {
        Units from;
        const char* rating;
        int unit;
        Units to;
        const char* converted;
        const char* unitNow;
    };
    const Case cases[] = {
        // 500 x 33475 = 16737500 BTU/h / 3412.14163312794 = 4905.277037 kW.
        {kUs, "500", 0, kMetric, "4905", "kW"},
        // 10000 lb x 0.45359237 kg per lb = 4535.9237 kg.
        {kUs, "10000", 1, kMetric, "4536", "kg of Steam per Hour"},
        // 3412141.63313 BTU/h is 1000.0000000001 kW.
        {kUs, "3412141.63313", 2, kMetricKwh, "1000", "kW"},
        // A large figure is written whole, to four significant digits: 3412141.63 BTU/h.
        {kMetric, "1000", 0, kUs, "3412000", "BTU Output per Hour"},
        {kMetricKwh, "2", 1, kUs, "6824000", "BTU Output per Hour"},
        {kMetric, "4535.9237", 2, kUs, "10000", "lbs. of Steam per Hour"},
        {kMetric, "4.5359237", 3, kUs, "10000", "lbs. of Steam per Hour"},
        // 1000 kg / 0.45359237 = 2204.6226 lb.
        {kMetric, "1", 3, kUs, "2205", "lbs. of Steam per Hour"},
    };
    for (const Case& e : cases) {
        Calculator c(named("C"), e.from);
        c.setText(Text::BoilerRating, e.rating);
        c.select(Choice::RatingUnits, e.unit);
        const Outcome outcome = c.switchUnits(e.to);
        ASSERT_FALSE(outcome.error) << e.rating;
        EXPECT_EQ(c.text(Text::BoilerRating), e.converted) << e.rating;
        EXPECT_EQ(c.selection(Choice::RatingUnits).shown, e.unitNow) << e.rating;
        const auto note = std::find_if(outcome.notes.begin(), outcome.notes.end(),
                                       [](const model::CheckNote& n) { return n.caption == "Boiler Rating"; });
        ASSERT_NE(note, outcome.notes.end()) << e.rating;
        EXPECT_EQ(note->typed, e.rating);
        EXPECT_EQ(note->now, e.converted);
        EXPECT_EQ(note->outcome, CheckOutcome::Converted);
        EXPECT_EQ(note->nowUnit, e.unitNow) << e.rating;
    }
}

// A converted field keeps the digits of its kind, trailing zeros dropped: a temperature to a tenth
// of a degree, a rating to four significant digits, a price to three decimals; the note says the
// value before and after, each with its unit, in the user's number form.
TEST(SwitchUnits, a_converted_field_keeps_the_digits_of_its_kind_and_its_note_names_the_units)
{
    struct Case {
        const char* locale;
        Units from;
        Text field;
        Choice selector; // the fuel for a price, the unit otherwise
        int item;
        const char* typed;
        const char* converted;
        const char* line;
    };
    const Case cases[] = {
        // (420 - 32) / 1.8 = 215.5556; 212 F is 100 C and -4 F is -20 C exactly.
        {"C", kUs, Text::FlueGasTemperature, Choice::TempUnits, 0, "420", "215.6",
         "Flue Gas Temperature: 420 Degrees F is now 215.6 Degrees C"},
        {"de_DE", kUs, Text::FlueGasTemperature, Choice::TempUnits, 0, "420", "215,6",
         "Flue Gas Temperature: 420 Degrees F is now 215,6 Degrees C"},
        {"C", kUs, Text::FlueGasTemperature, Choice::TempUnits, 0, "212", "100",
         "Flue Gas Temperature: 212 Degrees F is now 100 Degrees C"},
        {"C", kUs, Text::FlueGasTemperature, Choice::TempUnits, 0, "-4", "-20",
         "Flue Gas Temperature: -4 Degrees F is now -20 Degrees C"},
        // 100.05 x 1.8 + 32 = 212.09.
        {"C", kMetric, Text::FlueGasTemperature, Choice::TempUnits, 1, "100.05", "212.1",
         "Flue Gas Temperature: 100.05 Degrees C is now 212.1 Degrees F"},
        // 33475 BTU/h / 3412.14163312794 = 9.810554 kW.
        {"C", kUs, Text::BoilerRating, Choice::RatingUnits, 0, "1", "9.811",
         "Boiler Rating: 1 Horsepower is now 9.811 kW"},
        {"de_DE", kUs, Text::BoilerRating, Choice::RatingUnits, 0, "1", "9,811",
         "Boiler Rating: 1 Horsepower is now 9,811 kW"},
        // 3.00 per gallon / 3.785411784 L = 0.7925158 per litre.
        {"C", kUs, Text::FuelCost, Choice::FuelType, 1, "3.00", "0.793",
         "Fuel Cost: 3.00 per Gallon is now 0.793 per Litre"},
        // 100 per ton / 0.90718474 t = 110.23113 per tonne.
        {"C", kUs, Text::FuelCost, Choice::FuelType, 3, "100", "110.231",
         "Fuel Cost: 100 per Ton is now 110.231 per Tonne"},
        // 0.50 per m³ x 28.316846592 = 14.158423 per 1000 cu. ft.; 1.00 per 1000 cu. ft. is
        // 0.0353147 per m³, whose three significant digits three decimals would not keep.
        {"C", kMetric, Text::FuelCost, Choice::FuelType, 0, "0.50", "14.158",
         "Fuel Cost: 0.50 per m³ is now 14.158 per 1000 cu. ft."},
        {"C", kUs, Text::FuelCost, Choice::FuelType, 0, "1.00", "0.0353",
         "Fuel Cost: 1.00 per 1000 cu. ft. is now 0.0353 per m³"},
    };
    for (const Case& e : cases) {
        Calculator c(named(e.locale), e.from);
        c.setText(Text::FlueGasTemperature, {});
        c.setText(e.field, e.typed);
        c.select(e.selector, e.item);
        const Outcome outcome = c.switchUnits(e.from.metric() ? kUs : kMetric);
        ASSERT_FALSE(outcome.error) << e.line;
        EXPECT_EQ(c.text(e.field), e.converted) << e.line;
        ASSERT_EQ(outcome.notes.size(), 1U) << e.line;
        EXPECT_EQ(model::conversionLine(outcome.notes[0]), e.line);
        // The figure reads back in the user's number form.
        EXPECT_NO_THROW(named(e.locale).read(c.text(e.field))) << e.line;
    }
}

// Between gas in m³ and gas in kWh only the price and the gas's units change: 0.20 per m³ x
// 0.028316846592 m³ per cu. ft. / 0.29307107017 kWh per cu. ft. = 0.0193242182 per kWh, written
// 0.0193 (three significant digits, as three decimals would leave 0.019), which is 0.99875 of it;
// the cost is the m³ cost less that rounding.
TEST(SwitchUnits, gas_by_volume_and_gas_by_energy_differ_in_the_price_and_the_units_only)
{
    const NumberFormat& format = named("C");
    Calculator c = filledIn(format, kMetric, {0, "10.00", "8000", 0, "70", "3.00"}, {"300", "1000", 0, "0.20"});
    runThePages(c, "3.00");
    const Calculator before = c;

    const Outcome outcome = c.switchUnits(kMetricKwh);
    ASSERT_FALSE(outcome.error) << *outcome.error;
    ASSERT_EQ(outcome.notes.size(), 1U);
    EXPECT_EQ(outcome.notes[0].caption, "Fuel Cost");
    EXPECT_EQ(c.text(Text::FuelCost), "0.0193");
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "300");
    EXPECT_EQ(c.text(Text::BoilerRating), "1000");
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "kW");
    EXPECT_EQ(c.text(Text::FuelUnits), "per kWh");
    EXPECT_EQ(c.text(Text::FuelConsumptionLabel), "kWh");
    EXPECT_EQ(c.text(Text::Efficiency), before.text(Text::Efficiency));
    const Extended m3 = exactOf(before, Calculation::AnnualFuelCost, Text::FuelPerYear);
    EXPECT_EQ(c.text(Text::FuelPerYear),
              format.number(m3 / kCubicMetresPerCubicFoot * kKilowattHoursPerCubicFootOfGas, 15, 0));
    const Extended priceRounding = 0.0193L / (0.20L * kCubicMetresPerCubicFoot / kKilowattHoursPerCubicFootOfGas);
    for (const auto& [calculation, money] :
         {std::pair{Calculation::AnnualFuelCost, Text::AnnualFuelCost}, std::pair{Calculation::WhatIf, Text::Savings}})
        EXPECT_EQ(c.text(money), format.currency(exactOf(before, calculation, money) * priceRounding, 15, 0))
            << model::nameOf(money);

    // And back to m³: the price as typed, the results as they were.
    ASSERT_FALSE(c.switchUnits(kMetric).error);
    EXPECT_EQ(c.text(Text::FuelCost), "0.20");
    EXPECT_EQ(c.text(Text::FuelConsumptionLabel), "m³");
    for (const Text result : kResults)
        EXPECT_EQ(c.text(result), before.text(result)) << model::nameOf(result);
}

// A field without a number keeps its text: only its unit changes. The calculations that run again
// stop at it as they would have.
TEST(SwitchUnits, an_empty_or_mistyped_field_keeps_its_text)
{
    Calculator c = filledIn(named("C"), kUs, {0, "10.00", "8000", 0, "70", "3.00"}, {"6OO", "", 1, "5,00"});
    const Outcome outcome = c.switchUnits(kMetric);
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_FALSE(outcome.error) << "nothing had run, so nothing runs again";
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "6OO");
    EXPECT_EQ(c.text(Text::BoilerRating), "");
    EXPECT_EQ(c.text(Text::FuelCost), "5,00");
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "kg of Steam per Hour");
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees C");
    EXPECT_EQ(c.text(Text::FuelUnits), "per m³");
}

// The combustion air temperature follows the temperature unit: a typed one is converted and told
// of, the default (60 degrees F, 15.6 degrees C) is the same air and is not.
TEST(SwitchUnits, a_typed_air_temperature_is_converted_and_noted_and_the_default_is_not)
{
    Calculator c(named("C"));
    c.setText(Text::CombustionAirTemperature, "86");
    const Outcome typed = c.switchUnits(kMetric);
    EXPECT_EQ(c.text(Text::CombustionAirTemperature), "30.0"); // (86 - 32) / 1.8
    ASSERT_EQ(typed.notes.size(), 2U) << "the flue gas and the air temperature";
    EXPECT_EQ(typed.notes[1].caption, "Combustion Air Temperature");
    EXPECT_EQ(typed.notes[1].typed, "86");
    EXPECT_EQ(typed.notes[1].now, "30.0");

    Calculator fresh(named("C"));
    const Outcome defaulted = fresh.switchUnits(kMetric);
    EXPECT_EQ(fresh.text(Text::CombustionAirTemperature), "15.6");
    ASSERT_EQ(defaulted.notes.size(), 1U);
    EXPECT_EQ(defaulted.notes[0].caption, "Flue Gas Temperature");
}

// A number the new units cannot hold stops the switch before any field changes: a form with the
// flue gas temperature in Celsius beside a Fahrenheit selector would be read wrong by every later
// calculation.
TEST(SwitchUnits, a_number_beyond_the_new_units_leaves_the_whole_form_as_it_was)
{
    Calculator c = filledIn(named("C"), kUs, {0, "10.00", "8000", 0, "70", "3.00"}, {"600", "1E38", 0, "5.00"});
    const Outcome outcome = c.switchUnits(kMetric);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(*outcome.error, "Floating point overflow");
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_TRUE(outcome.texts.empty());
    EXPECT_EQ(c.units(), kUs);
    EXPECT_EQ(c.text(Text::FlueGasTemperature), "600");
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees F");
    EXPECT_EQ(c.text(Text::BoilerRating), "1E38");
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "Horsepower");
    EXPECT_EQ(c.text(Text::FuelCost), "5.00");
    EXPECT_EQ(c.text(Text::FuelUnits), "per 1000 cu. ft.");

    // A price per m³ that is a finite number but none per 1000 cu. ft.
    Calculator m = filledIn(named("C"), kMetric, {0, "10.00", "8000", 0, "70", "3.00"}, {"300", "1000", 0, "1E4931"});
    const Outcome priced = m.switchUnits(kUs);
    ASSERT_TRUE(priced.error);
    EXPECT_EQ(m.units(), kMetric);
    EXPECT_EQ(m.text(Text::FlueGasTemperature), "300");
    EXPECT_EQ(m.text(Text::BoilerRating), "1000");
    EXPECT_EQ(m.text(Text::FuelCost), "1E4931");
}

// The money forms of each named locale with another currency's symbol where its own stands, the
// negative forms too; a form without a symbol takes the chosen one before its digits.
TEST(Currency, the_chosen_symbol_stands_where_the_locale_puts_its_own)
{
    struct Case {
        const char* locale;
        const char* code;
        const char* positive;
        const char* negative;
    };
    const Case cases[] = {
        {"C", "CHF", "CHF1,234", "(CHF1,234)"},
        {"en_US", "PLN", "zł1,234", "(zł1,234)"},
        {"en_US", "USD", "$1,234", "($1,234)"},
        {"en_GB", "USD", "$1,234", "($1,234)"},
        {"en_GB", "EUR", "€1,234", "(€1,234)"},
        {"de_DE", "CHF", "1.234" NBSP "CHF", "-1.234" NBSP "CHF"},
        {"de_DE", "PLN", "1.234" NBSP "zł", "-1.234" NBSP "zł"},
        {"fr_FR", "EUR",
         "1\xE2\x80\xAF"
         "234" NBSP "€",
         "(1\xE2\x80\xAF"
         "234" NBSP "€)"},
        {"fr_FR", "CHF",
         "1\xE2\x80\xAF"
         "234" NBSP "CHF",
         "(1\xE2\x80\xAF"
         "234" NBSP "CHF)"},
    };
    for (const Case& e : cases) {
        const model::Currency* currency = model::findCurrency(e.code);
        ASSERT_NE(currency, nullptr) << e.code;
        const NumberFormat format = named(e.locale).withCurrencySymbol(currency->symbol);
        EXPECT_EQ(format.currency(1234, 15, 0), e.positive) << e.locale << " " << e.code;
        EXPECT_EQ(format.currency(-1234, 15, 0), e.negative) << e.locale << " " << e.code;
        EXPECT_EQ(format.currencySymbol, currency->symbol) << e.locale << " " << e.code;
        // Chosen again over a chosen one, the symbol still takes the place of the one before.
        const NumberFormat again = format.withCurrencySymbol("kr");
        EXPECT_EQ(again.currency(1234, 15, 0), named(e.locale).withCurrencySymbol("kr").currency(1234, 15, 0))
            << e.locale << " " << e.code;
    }

    NumberFormat bare;
    bare.positiveCurrency = {"", ""};
    bare.negativeCurrency = {"-", ""};
    bare.currencySymbol = "";
    const NumberFormat chf = bare.withCurrencySymbol("CHF");
    EXPECT_EQ(chf.currency(1234, 15, 0), "CHF1,234");
    EXPECT_EQ(chf.currency(-1234, 15, 0), "-CHF1,234");
}

TEST(Currency, the_price_caption_and_the_zero_savings_follow_the_chosen_currency)
{
    Calculator us(named("C"));
    EXPECT_EQ(us.priceCaption(), "Fuel Cost ($)");
    EXPECT_EQ(us.zeroSavingsText(), "$0.00");
    us.setCurrency(model::findCurrency("EUR"));
    EXPECT_EQ(us.priceCaption(), "Fuel Cost (€)");
    EXPECT_EQ(us.zeroSavingsText(), "€0.00");

    // Back to the system's currency, the captions are the locale's again.
    Calculator german(named("de_DE"));
    german.setCurrency(model::findCurrency("chf"));
    EXPECT_EQ(german.priceCaption(), "Fuel Cost (CHF)");
    EXPECT_EQ(german.zeroSavingsText(), "0,00" NBSP "CHF");
    german.setCurrency(nullptr);
    EXPECT_EQ(german.priceCaption(), "Fuel Cost (€)");
    EXPECT_EQ(german.zeroSavingsText(), "0,00" NBSP "€");
}

// Under the system's currency the caption and the zero savings name the locale's own currency as
// its money texts do, not a dollar beside euros; US settings keep the pages' "Fuel Cost ($)" and
// "$0.00", and a locale that names no currency keeps them too.
TEST(Currency, the_system_currency_captions_the_price_and_the_zero_savings_in_the_locale_own)
{
    NumberFormat bare;
    bare.positiveCurrency = {"", ""};
    bare.negativeCurrency = {"-", ""};
    bare.currencySymbol = "";
    const struct {
        const char* name;
        NumberFormat format;
        const char* caption;
        const char* zero;
    } cases[] = {
        {"C", named("C"), "Fuel Cost ($)", "$0.00"},
        {"en_US", named("en_US"), "Fuel Cost ($)", "$0.00"},
        {"en_GB", named("en_GB"), "Fuel Cost (£)", "£0.00"},
        {"de_DE", named("de_DE"), "Fuel Cost (€)", "0,00" NBSP "€"},
        {"fr_FR", named("fr_FR"), "Fuel Cost (€)", "0,00" NBSP "€"},
        {"no currency", bare, "Fuel Cost ($)", "$0.00"},
    };
    for (const auto& e : cases) {
        Calculator c(e.format);
        EXPECT_EQ(c.priceCaption(), e.caption) << e.name;
        EXPECT_EQ(c.zeroSavingsText(), e.zero) << e.name;
        // The zero savings is the locale's zero as its money texts write it.
        if (!e.format.currencySymbol.empty()) {
            EXPECT_EQ(c.zeroSavingsText(), e.format.currency(0, 15, 2)) << e.name;
        }
    }
}

// A change of currency converts nothing: the calculations run again and every money text is in it.
TEST(Currency, a_change_of_currency_rewrites_the_money_texts_and_nothing_else)
{
    Calculator c = filledIn(named("C"), kUs, {0, "10.00", "8000", 0, "70", "3.00"}, {"600", "500", 0, "5.00"});
    runThePages(c, "3.00");
    const std::string consumption = c.text(Text::FuelPerYear);
    const std::string cost = c.text(Text::AnnualFuelCost);
    const std::string savings = c.text(Text::Savings);
    ASSERT_EQ(cost.substr(0, 1), "$");

    const Outcome outcome = c.switchCurrency(model::findCurrency("GBP"));
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.notes.empty());
    for (const Text money : {Text::AnnualFuelCost, Text::WhatIfCost, Text::NewCost, Text::Savings})
        EXPECT_TRUE(outcome.wrote(money)) << model::nameOf(money);
    EXPECT_EQ(c.text(Text::AnnualFuelCost), "£" + cost.substr(1));
    EXPECT_EQ(c.text(Text::WhatIfCost), "£" + cost.substr(1));
    EXPECT_EQ(c.text(Text::Savings), "£" + savings.substr(1));
    EXPECT_EQ(c.text(Text::FuelPerYear), consumption);
    EXPECT_EQ(c.text(Text::FuelCost), "5.00");

    ASSERT_FALSE(c.switchCurrency(nullptr).error);
    EXPECT_EQ(c.text(Text::AnnualFuelCost), cost);
    EXPECT_EQ(c.text(Text::Savings), savings);
}

TEST(Currency, a_code_names_its_currency_in_any_case)
{
    const model::Currency* euro = model::findCurrency("EUR");
    ASSERT_NE(euro, nullptr);
    EXPECT_STREQ(euro->code, "EUR");
    EXPECT_STREQ(euro->symbol, "€");
    EXPECT_EQ(model::findCurrency("eur"), euro);
    EXPECT_EQ(model::findCurrency("Eur"), euro);
    ASSERT_NE(model::findCurrency("pln"), nullptr);
    EXPECT_STREQ(model::findCurrency("pln")->symbol, "zł");
    for (const char* unknown : {"", "EU", "EURO", "XXX", " EUR", "€"})
        EXPECT_EQ(model::findCurrency(unknown), nullptr) << unknown;
    // Every code of the list is found as itself.
    for (const model::Currency& currency : model::currencies())
        EXPECT_EQ(model::findCurrency(currency.code), &currency) << currency.code;
}

TEST(MetricUnits, units_are_named_and_captioned_and_read_back_from_either)
{
    struct Case {
        const char* name;
        std::optional<Units> units;
    };
    const Case cases[] = {
        {"us", kUs},
        {"US", kUs},
        {"metric", kMetric},
        {"Metric", kMetric},
        {"metric-kwh", kMetricKwh},
        {"METRIC-KWH", kMetricKwh},
        {"US Customary", kUs},
        {"Metric (gas in m³)", kMetric},
        {"metric (gas in kwh)", kMetricKwh},
        {"", std::nullopt},
        {"metrics", std::nullopt},
        {"kwh", std::nullopt},
        {" metric", std::nullopt},
    };
    for (const Case& e : cases)
        EXPECT_EQ(model::parseUnits(e.name), e.units) << e.name;

    ASSERT_EQ(model::unitChoices().size(), 3U);
    for (const Units& units : model::unitChoices()) {
        EXPECT_EQ(model::parseUnits(model::unitsName(units)), units) << model::unitsName(units);
        EXPECT_EQ(model::parseUnits(model::unitsCaption(units)), units) << model::unitsCaption(units);
    }
    EXPECT_EQ(model::unitsName(kMetricKwh), "metric-kwh");
    EXPECT_EQ(model::unitsCaption(kMetric), "Metric (gas in m³)");
    // Under US units the gas measure means nothing.
    EXPECT_EQ(model::unitsName({UnitSystem::UsCustomary, calc::GasMeasure::KilowattHours}), "us");
}

TEST(MetricUnits, a_fresh_metric_calculator_and_clear_form_start_from_the_metric_items)
{
    const NumberFormat& format = named("de_DE");
    Calculator fresh(format, kMetricKwh);
    EXPECT_EQ(fresh.text(Text::FlueGasTemperature), "315,6");
    EXPECT_EQ(fresh.selection(Choice::TempUnits).shown, "Degrees C");
    EXPECT_EQ(fresh.text(Text::AirTemperatureUnit), "Degrees C");
    EXPECT_EQ(fresh.text(Text::CombustionAirTemperature),
              model::defaultAirTemperature(calc::TemperatureUnit::DegreesC, format));
    EXPECT_EQ(fresh.selection(Choice::RatingUnits).shown, "kW");
    EXPECT_EQ(fresh.text(Text::FuelUnits), "per kWh");
    EXPECT_EQ(fresh.text(Text::FuelConsumptionLabel), "kWh");
    // The designed 600 F, which the fresh metric page holds rounded, gives the same efficiency.
    Calculator us(format);
    ASSERT_FALSE(fresh.calculateEfficiency().error);
    ASSERT_FALSE(us.calculateEfficiency().error);
    EXPECT_EQ(fresh.text(Text::Efficiency), us.text(Text::Efficiency));

    // Clear Form under metric units: each unit selector back to the metric list's first item.
    Calculator c(format, kMetric);
    c.select(Choice::RatingUnits, 3);
    c.select(Choice::TempUnits, 0);
    c.changeTempUnits();
    ASSERT_EQ(c.text(Text::AirTemperatureUnit), "Degrees F");
    ASSERT_FALSE(c.clearForm().error);
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "kW");
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees C");
    EXPECT_EQ(c.text(Text::AirTemperatureUnit), "Degrees C");
    EXPECT_EQ(c.text(Text::CombustionAirTemperature),
              model::defaultAirTemperature(calc::TemperatureUnit::DegreesC, format));

    // Clear Form under other units takes them without converting anything.
    Calculator other(format);
    other.setText(Text::FuelCost, "5,00");
    other.select(Choice::FuelType, 1);
    other.changeFuelType();
    ASSERT_FALSE(other.clearForm(kMetric).error);
    EXPECT_EQ(other.units(), kMetric);
    EXPECT_EQ(other.text(Text::FuelCost), "5,00");
    EXPECT_EQ(other.selection(Choice::RatingUnits).shown, "kW");
    EXPECT_EQ(other.selection(Choice::TempUnits).shown, "Degrees C");
    EXPECT_EQ(other.text(Text::FuelUnits), "per m³");
    EXPECT_EQ(other.text(Text::FuelConsumptionLabel), "m³");
}

std::vector<std::string> keysOf(const std::vector<model::TableRow>& table)
{
    std::vector<std::string> keys;
    for (const model::TableRow& row : table)
        keys.push_back(row.key);
    return keys;
}

const model::TableRow* rowOf(const std::vector<model::TableRow>& table, const char* key)
{
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.key == std::string(key); });
    return row == table.end() ? nullptr : &*row;
}

TEST(MetricUnits, the_result_table_names_units_and_currency_only_when_chosen)
{
    const Calculator us(named("C"));
    const std::vector<std::string> usKeys = keysOf(model::resultTable(us));
    for (const char* key : {model::keyOf(model::Value::Units), model::keyOf(model::Value::Currency)})
        EXPECT_EQ(std::find(usKeys.begin(), usKeys.end(), key), usKeys.end()) << key;
    EXPECT_EQ(rowOf(model::resultTable(us), "fuelCost")->item, "Fuel Cost ($)");

    Calculator metric(named("C"), kMetricKwh);
    metric.setCurrency(model::findCurrency("chf"));
    const std::vector<model::TableRow> table = model::resultTable(metric);
    const model::TableRow* units = rowOf(table, model::keyOf(model::Value::Units));
    const model::TableRow* currency = rowOf(table, model::keyOf(model::Value::Currency));
    ASSERT_NE(units, nullptr);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(units->value, "Metric (gas in kWh)");
    EXPECT_EQ(units->kind, model::RowKind::Input);
    EXPECT_EQ(units->page, model::Page::FuelCost);
    EXPECT_EQ(currency->value, "CHF");
    EXPECT_EQ(rowOf(table, "fuelCost")->item, "Fuel Cost (CHF)");
    EXPECT_EQ(rowOf(table, "fuelCost")->unit, "per kWh");
    EXPECT_EQ(rowOf(table, "boilerRating")->unit, "kW");

    // Metric without a currency: the units row alone.
    const std::vector<std::string> metricKeys = keysOf(model::resultTable(Calculator(named("C"), kMetric)));
    EXPECT_NE(std::find(metricKeys.begin(), metricKeys.end(), model::keyOf(model::Value::Units)), metricKeys.end());
    EXPECT_EQ(std::find(metricKeys.begin(), metricKeys.end(), model::keyOf(model::Value::Currency)), metricKeys.end());
}

// A calculator's inputs as the store keeps them: the table's rows without its notes and copies,
// each number also locale-free with eighteen digits.
std::vector<model::KeptInput> keptAsTheStoreKeepsThem(const Calculator& c)
{
    std::vector<model::KeptInput> inputs;
    for (const model::TableRow& row : model::resultTable(c)) {
        if (row.kind != model::RowKind::Input)
            continue;
        std::string plain;
        if (row.source) {
            try {
                plain = calc::formatGeneral(c.format().read(row.value), 18);
            } catch (const model::NumberTextError&) {
            }
        }
        inputs.push_back({row.key, row.value, plain, row.unit});
    }
    return inputs;
}

TEST(MetricUnits, a_metric_reading_opens_in_its_units_and_currency)
{
    const NumberFormat& format = named("C");
    Calculator metric = filledIn(format, kMetricKwh, {2, "6.00", "20", 2, "60", "3.50"}, {"200", "2", 1, "0.75"});
    metric.setCurrency(model::findCurrency("CHF"));
    runThePages(metric, "3.50");
    const std::vector<model::KeptInput> inputs = keptAsTheStoreKeepsThem(metric);

    Calculator c(format);
    c.setText(Text::BoilerRating, "999");
    model::restoreInputs(c, inputs);
    EXPECT_EQ(c.units(), kMetricKwh);
    ASSERT_NE(c.currency(), nullptr);
    EXPECT_STREQ(c.currency()->code, "CHF");
    for (const Text input :
         {Text::FlueGasTemperature, Text::PercentOxygen, Text::BoilerRating, Text::HoursOfOperation, Text::FiringRate,
          Text::FuelCost, Text::DesiredOxygen, Text::FuelUnits, Text::FuelConsumptionLabel})
        EXPECT_EQ(c.text(input), metric.text(input)) << model::nameOf(input);
    for (const Choice choice : {Choice::FuelType, Choice::TempUnits, Choice::RatingUnits, Choice::OperationUnits})
        EXPECT_EQ(c.selection(choice).shown, metric.selection(choice).shown) << model::nameOf(choice);
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "MW");

    runThePages(c, "3.50");
    for (const Text result : kResults)
        EXPECT_EQ(c.text(result), metric.text(result)) << model::nameOf(result);

    // And a US reading opened in the metric calculator takes it back to US units and the locale's
    // money.
    Calculator us = filledIn(format, kUs, {0, "10.00", "8000", 0, "70", "3.00"}, {"600", "500", 0, "5.00"});
    model::restoreInputs(c, keptAsTheStoreKeepsThem(us));
    EXPECT_EQ(c.units(), kUs);
    EXPECT_EQ(c.currency(), nullptr);
    EXPECT_EQ(c.selection(Choice::RatingUnits).shown, "Horsepower");
    EXPECT_EQ(c.selection(Choice::TempUnits).shown, "Degrees F");
    EXPECT_EQ(c.text(Text::FuelUnits), "per 1000 cu. ft.");
}

// The savings between two readings are money in the reading's currency, as its What If page shows them.
TEST(MetricUnits, the_savings_between_two_readings_are_in_the_readings_currency)
{
    const NumberFormat& format = named("de_DE");
    Calculator c = filledIn(format, kMetric, {0, "10,00", "8000", 0, "70", "3,00"}, {"300", "1000", 0, "0,20"});
    c.setCurrency(model::findCurrency("CHF"));
    runThePages(c, "3,00");
    ASSERT_NE(c.text(Text::Savings).find("CHF"), std::string::npos) << c.text(Text::Savings);
    const model::KeptInput first{"efficiency", c.text(Text::Efficiency), "", "%"};
    const model::KeptInput second{"efficiency", c.text(Text::NewEfficiency), "", "%"};
    const model::Savings savings = model::savingsBetween(format, first, second, keptAsTheStoreKeepsThem(c));
    ASSERT_FALSE(savings.error) << *savings.error;
    EXPECT_EQ(savings.text, c.text(Text::Savings));
}

} // namespace
