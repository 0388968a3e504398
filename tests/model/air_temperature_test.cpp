// The combustion air temperature: the efficiency curves are fitted for air at 60 degrees F, and air
// at another temperature counts as the flue gas shifted by the difference. Checked against the
// calculator at 60 F air, against its own bounds, and against a published table indexed by the flue
// gas temperature less the combustion air temperature.
#include "model/calculator.h"
#include "model/result_table.h"
#include "tests/model/formats.h"

#include "calc/efficiency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using model::Calculator;
using model::CheckOutcome;
using model::Choice;
using model::NumberFormat;
using model::Outcome;
using model::Text;
using namespace testing_formats;

namespace {

constexpr int kCelsius = 1;

// A calculator at the given readings, its temperature unit chosen as a user would.
Calculator at(int fuel, int unit, const std::string& flue, const std::string& oxygen, const NumberFormat& format = {})
{
    Calculator c(format);
    c.select(Choice::FuelType, fuel);
    c.changeFuelType();
    c.select(Choice::TempUnits, unit);
    c.changeTempUnits();
    c.setText(Text::FlueGasTemperature, flue);
    c.setText(Text::PercentOxygen, oxygen);
    return c;
}

std::string efficiencyOf(Calculator& c)
{
    const Outcome outcome = c.calculateEfficiency();
    EXPECT_FALSE(outcome.error) << outcome.error.value_or("");
    return c.text(Text::Efficiency);
}

// The same flue gas with air at another temperature reads as the flue gas at 60 F air shifted by the
// difference, worked by hand in degrees F: each fuel, each unit, the air at its bounds.
TEST(AirTemperature, air_at_another_temperature_reads_as_the_flue_gas_shifted_by_the_difference)
{
    struct Case {
        int fuel;
        int unit;
        const char* flue;
        const char* air;
        const char* flueAt60F; // flue - (air - 60 F), in degrees F
    };
    const Case cases[] = {
        {0, 0, "600", "90", "570"},
        {1, 0, "600", "-40", "700"},
        {2, 0, "1000", "400", "660"},
        {3, 0, "700", "400", "360"},
        {0, 0, "300", "-40", "400"},
        {3, 0, "360", "0", "420"},
        // 200 C = 392 F; -40 C = -40 F; 538 C = 1000.4 F, 204 C = 399.2 F.
        {0, kCelsius, "200", "-40", "492"},
        {1, kCelsius, "538", "204", "661.2"},
        {2, kCelsius, "300", "30", "546"},
        {3, kCelsius, "149", "-40", "400.2"},
    };
    for (const Case& k : cases) {
        const std::string name = std::to_string(k.fuel) + (k.unit ? " C " : " F ") + k.flue + " air " + k.air;
        Calculator withAir = at(k.fuel, k.unit, k.flue, "3.00");
        withAir.setText(Text::CombustionAirTemperature, k.air);
        ASSERT_TRUE(withAir.airTemperatureSet()) << name;
        Calculator at60 = at(k.fuel, 0, k.flueAt60F, "3.00");
        const std::string expected = efficiencyOf(at60);
        EXPECT_EQ(efficiencyOf(withAir), expected) << name;
        // The What If page takes the same air.
        withAir.setText(Text::DesiredOxygen, "3.00");
        at60.setText(Text::DesiredOxygen, "3.00");
        for (Calculator* c : {&withAir, &at60}) {
            c->setText(Text::BoilerRating, "500");
            c->setText(Text::HoursOfOperation, "8000");
            c->setText(Text::FiringRate, "70");
            c->setText(Text::FuelCost, "5");
            ASSERT_FALSE(c->calculateAnnualFuelCost().error) << name;
            ASSERT_FALSE(c->calculateWhatIf().error) << name;
        }
        EXPECT_EQ(withAir.text(Text::NewEfficiency), expected) << name;
    }
}

// At its default text the air is exactly 60 F: nothing is read, so even a flue gas temperature the
// shift would take out of range computes as before; typed differently, the same air is read.
TEST(AirTemperature, the_default_text_of_each_unit_leaves_the_efficiency_as_it_was)
{
    Calculator fahrenheit = at(0, 0, "300", "3.00");
    EXPECT_EQ(fahrenheit.text(Text::CombustionAirTemperature), "60");
    EXPECT_FALSE(fahrenheit.airTemperatureSet());
    const std::string at300 = efficiencyOf(fahrenheit);

    Calculator celsius = at(0, kCelsius, "149", "3.00");
    EXPECT_EQ(celsius.text(Text::CombustionAirTemperature), "15.6");
    EXPECT_EQ(celsius.text(Text::AirTemperatureUnit), "Degrees C");
    EXPECT_FALSE(celsius.airTemperatureSet());
    EXPECT_FALSE(celsius.calculateEfficiency().error);

    // The same number written otherwise is the same air; so is the default written before the
    // locale changed to one with other digits, as a window keeps its texts then.
    fahrenheit.setText(Text::CombustionAirTemperature, "60.0");
    EXPECT_FALSE(fahrenheit.airTemperatureSet());
    EXPECT_EQ(efficiencyOf(fahrenheit), at300);
    Calculator arabic = at(0, 0, "300", "3.00");
    arabic.setFormat(egyptian());
    EXPECT_EQ(arabic.text(Text::CombustionAirTemperature), "60");
    EXPECT_FALSE(arabic.airTemperatureSet());
    celsius.setText(Text::CombustionAirTemperature, "15.60");
    EXPECT_FALSE(celsius.airTemperatureSet());
    // 15.6 C typed under degrees F is 15.6 F: 300 - (15.6 - 60) = 344.4 F.
    fahrenheit.setText(Text::CombustionAirTemperature, "15.6");
    Calculator shifted = at(0, 0, "344.4", "3.00");
    EXPECT_EQ(efficiencyOf(fahrenheit), efficiencyOf(shifted));

    // Without a row of its own in the tables while it is the default.
    const auto table = model::resultTable(celsius);
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [](const model::TableRow& row) {
        return std::string(row.key) == "combustionAirTemperature";
    }));
}

// A shifted temperature outside what the flue gas temperature field lets through is an error that
// names both temperatures, never an extrapolation; at the range's ends it computes.
TEST(AirTemperature, a_shifted_temperature_outside_the_fields_range_is_an_error_naming_both_temperatures)
{
    struct Case {
        int unit;
        const char* flue;
        const char* air;
        const char* error; // empty: computes
    };
    const Case cases[] = {
        {0, "330", "90", ""}, // 300 F
        {0, "329", "90",
         "A flue gas temperature of 329 Degrees F with combustion air at 90 Degrees F counts as 299.0 Degrees F with "
         "air at 60 Degrees F, outside the 300 to 1000 Degrees F the efficiency is worked out for. Check both "
         "temperatures."},
        {0, "1000", "60.0", ""},
        {0, "1000", "59",
         "A flue gas temperature of 1000 Degrees F with combustion air at 59 Degrees F counts as "
         "1001.0 Degrees F with air at 60 Degrees F, outside the 300 to 1000 Degrees F the "
         "efficiency is worked out for. Check both temperatures."},
        // 149 C = 300.2 F: with air at 20 C (68 F) the flue gas must be 308.2 F, 153.44 C, or more.
        {kCelsius, "153.45", "20", ""},
        {kCelsius, "153.4", "20",
         "A flue gas temperature of 153.4 Degrees C with combustion air at 20 Degrees C counts as 148.96 Degrees C "
         "with air at 15.6 Degrees C, outside the 149 to 538 Degrees C the efficiency is worked out for. Check both "
         "temperatures."},
        {kCelsius, "153", "20",
         "A flue gas temperature of 153 Degrees C with combustion air at 20 Degrees C counts as 148.6 Degrees C with "
         "air at 15.6 Degrees C, outside the 149 to 538 Degrees C the efficiency is worked out for. Check both "
         "temperatures."},
        {kCelsius, "538", "-40",
         "A flue gas temperature of 538 Degrees C with combustion air at -40 Degrees C counts as "
         "593.6 Degrees C with air at 15.6 Degrees C, outside the 149 to 538 Degrees C the "
         "efficiency is worked out for. Check both temperatures."},
    };
    for (const Case& k : cases) {
        Calculator c = at(0, k.unit, k.flue, "3.00");
        c.setText(Text::CombustionAirTemperature, k.air);
        const Outcome outcome = c.calculateEfficiency();
        EXPECT_EQ(outcome.error.value_or(""), k.error) << k.flue << " air " << k.air;
        if (*k.error) {
            EXPECT_TRUE(outcome.texts.empty()) << "nothing is written before the error";
            EXPECT_EQ(c.text(Text::Efficiency), "");
        }
    }

    // Calc What If reads the same temperatures and stops with the same message.
    Calculator c = at(0, 0, "400", "3.00");
    ASSERT_FALSE(c.calculateEfficiency().error);
    c.setText(Text::CombustionAirTemperature, "200");
    EXPECT_EQ(c.calculateWhatIf().error,
              "A flue gas temperature of 400 Degrees F with combustion air at 200 Degrees F counts as 260.0 Degrees F "
              "with air at 60 Degrees F, outside the 300 to 1000 Degrees F the efficiency is worked out for. Check "
              "both temperatures.");
    // A text that is no number is the conversion error, read where the efficiency needs it.
    c.setText(Text::CombustionAirTemperature, "warm");
    EXPECT_EQ(c.calculateEfficiency().error, "'warm' is not a valid floating point value");
}

TEST(AirTemperature, leaving_the_field_bounds_it_in_the_units_range)
{
    struct Case {
        int unit;
        const char* typed;
        const char* now;
        CheckOutcome outcome;
    };
    const Case cases[] = {
        {0, "", "60", CheckOutcome::Defaulted},
        {kCelsius, "", "15,6", CheckOutcome::Defaulted},
        {0, "-41", "-40", CheckOutcome::RaisedToLower},
        {kCelsius, "-40,5", "-40", CheckOutcome::RaisedToLower},
        {0, "-40", "-40", CheckOutcome::Kept},
        {0, "400", "400", CheckOutcome::Kept},
        {0, "400,1", "400", CheckOutcome::LoweredToUpper},
        {kCelsius, "204", "204", CheckOutcome::Kept},
        {kCelsius, "205", "204", CheckOutcome::LoweredToUpper},
        {kCelsius, "300", "204", CheckOutcome::LoweredToUpper},
    };
    for (const Case& k : cases) {
        Calculator c = at(0, k.unit, "600", "3,00", german());
        c.setText(Text::CombustionAirTemperature, k.typed);
        const Outcome outcome = c.leaveCombustionAirTemperature();
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(c.text(Text::CombustionAirTemperature), k.now) << k.typed;
        if (k.outcome == CheckOutcome::Kept) {
            EXPECT_TRUE(outcome.notes.empty()) << k.typed;
        } else {
            ASSERT_EQ(outcome.notes.size(), 1u) << k.typed;
            EXPECT_EQ(outcome.notes[0].caption, "Combustion Air Temperature");
            EXPECT_EQ(outcome.notes[0].typed, k.typed);
            EXPECT_EQ(outcome.notes[0].outcome, k.outcome) << k.typed;
        }
    }
    Calculator c = at(0, 0, "600", "3,00", german());
    c.setText(Text::CombustionAirTemperature, "20.5");
    EXPECT_EQ(c.leaveCombustionAirTemperature().error, "'20.5' is not a valid floating point value");
}

// Changing the temperature unit converts the air temperature, and nothing else: the default of one
// unit becomes the other's, a number its value in the new unit.
TEST(AirTemperature, a_change_of_unit_converts_the_air_temperature_alone)
{
    struct Case {
        const char* typed;
        const char* inCelsius;
        const char* backInFahrenheit;
    };
    const Case cases[] = {
        {"60", "15.6", "60"},      {"95", "35.0", "95.0"}, {"-40", "-40.0", "-40.0"},
        {"400", "204.4", "399.9"}, {"hot", "hot", "hot"}, // left for the field's check to name
    };
    for (const Case& k : cases) {
        Calculator c;
        c.setText(Text::CombustionAirTemperature, k.typed);
        c.select(Choice::TempUnits, kCelsius);
        const Outcome outcome = c.changeTempUnits();
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(c.text(Text::CombustionAirTemperature), k.inCelsius) << k.typed;
        EXPECT_EQ(c.text(Text::AirTemperatureUnit), "Degrees C");
        EXPECT_EQ(c.text(Text::FlueGasTemperature), "600") << "the flue gas temperature is not converted";
        EXPECT_TRUE(outcome.wrote(Text::AirTemperatureUnit));
        c.select(Choice::TempUnits, 0);
        c.changeTempUnits();
        EXPECT_EQ(c.text(Text::CombustionAirTemperature), k.backInFahrenheit) << k.typed;
        EXPECT_EQ(c.text(Text::AirTemperatureUnit), "Degrees F");
    }

    // The same unit again, or no unit, converts nothing.
    Calculator c;
    c.setText(Text::CombustionAirTemperature, "95");
    EXPECT_TRUE(c.changeTempUnits().texts.empty());
    c.select(Choice::TempUnits, -1);
    EXPECT_TRUE(c.changeTempUnits().texts.empty());
    EXPECT_EQ(c.text(Text::CombustionAirTemperature), "95");

    // A selector set by a front end without the user's change leaves the air in the unit it is shown
    // in: 90 F stays 90 F under a flue gas temperature in degrees C.
    Calculator quiet = at(0, 0, "300", "3.00");
    quiet.setText(Text::CombustionAirTemperature, "90");
    quiet.select(Choice::TempUnits, kCelsius);
    Calculator told = at(0, kCelsius, "300", "3.00");
    told.setText(Text::CombustionAirTemperature, "32.2"); // 89.96 F
    EXPECT_EQ(efficiencyOf(quiet), efficiencyOf(told));
    EXPECT_EQ(quiet.text(Text::AirTemperatureUnit), "Degrees F");

    // Clear Form puts back the default of the unit it shows.
    c.select(Choice::TempUnits, kCelsius);
    c.changeTempUnits();
    ASSERT_EQ(c.text(Text::CombustionAirTemperature), "35.0");
    c.clearForm();
    EXPECT_EQ(c.text(Text::CombustionAirTemperature), "60");
    EXPECT_EQ(c.text(Text::AirTemperatureUnit), "Degrees F");
    EXPECT_FALSE(c.airTemperatureSet());
}

// Set, the air temperature is a row of its own after the flue gas temperature, with its unit.
TEST(AirTemperature, a_set_air_temperature_is_in_the_result_table)
{
    Calculator c = at(0, kCelsius, "300", "3,00", german());
    c.setText(Text::CombustionAirTemperature, "32,5");
    ASSERT_FALSE(c.calculateEfficiency().error);
    const auto table = model::resultTable(c);
    const auto row = std::find_if(table.begin(), table.end(), [](const model::TableRow& r) {
        return std::string(r.key) == "combustionAirTemperature";
    });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(std::string(row->item), "Combustion Air Temperature");
    EXPECT_EQ(row->value, "32,5");
    EXPECT_EQ(row->unit, "Degrees C");
    EXPECT_EQ(std::string(std::prev(row)->key), "flueGasTemperature");
}

// U.S. Department of Energy, Steam Tip Sheet #4, "Improve Your Boiler's Combustion Efficiency"
// (2006): combustion efficiency of natural gas by flue gas oxygen and by the flue gas temperature
// less the combustion air temperature, assuming complete combustion. With the air at 90 F, each
// cell is worked out at a flue gas temperature of the column's difference plus 90 F and must lie
// within a point of the table.
TEST(AirTemperature, natural_gas_at_90_F_air_agrees_with_the_published_table)
{
    const double oxygen[] = {2, 3, 5, 7, 10};
    const int netTemperature[] = {200, 300, 400, 500, 600};
    const double table[5][5] = {
        {85.4, 83.1, 80.8, 78.4, 76.0}, {85.2, 82.8, 80.4, 77.9, 75.4}, {84.7, 82.1, 79.5, 76.7, 74.0},
        {84.1, 81.2, 78.2, 75.2, 72.1}, {82.8, 79.3, 75.6, 71.9, 68.2},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const calc::Extended flue = netTemperature[column] + 90;
            const calc::Extended shifted = calc::flueTemperatureForAir(flue, 90);
            const double efficiency = static_cast<double>(
                calc::computeEfficiency(calc::FuelKind::NaturalGas, shifted, calc::store(oxygen[row]), 0));
            EXPECT_NEAR(efficiency, table[row][column], 1.0)
                << oxygen[row] << " % oxygen, " << netTemperature[column] << " F net";

            // Through the calculator, where the field lets the shifted temperature through (300 F and
            // up); below, the message.
            Calculator c = at(0, 0, std::to_string(netTemperature[column] + 90), std::to_string(oxygen[row]));
            c.setText(Text::PercentCombustibles, "0");
            c.setText(Text::CombustionAirTemperature, "90");
            const Outcome outcome = c.calculateEfficiency();
            if (netTemperature[column] + 60 >= 300) {
                ASSERT_FALSE(outcome.error) << *outcome.error;
                EXPECT_NEAR(std::stod(c.text(Text::Efficiency)), table[row][column], 1.0);
            } else {
                EXPECT_TRUE(outcome.error);
            }
        }
    }
}

} // namespace
