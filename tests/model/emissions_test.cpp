// The emissions through the calculator model: worked out by each Calculate Efficiency from the
// readings on either oxygen basis, never stopping it, shown only for what was measured, and the
// legal limit of the loss once the boiler's output is known. Every expectation is worked by hand
// (shown beside it) from the formulas' published constants, independent of the code.
#include "model/calculator.h"
#include "model/kept_reading.h"
#include "model/reading_comparison.h"
#include "model/result_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using model::Calculator;
using model::Choice;
using model::Text;

struct Case {
    const char* name;
    calc::FuelKind fuel;
    const char* flue;
    bool celsius;
    const char* air; // empty: the default air
    const char* oxygen;
    calc::OxygenBasis basis;
    const char* combustibles;
    calc::CombustiblesUnit combustiblesUnit;
    std::map<Text, std::string> gases;
    std::map<Text, std::string> expected;
};

Calculator calculated(const Case& k)
{
    Calculator c;
    c.select(Choice::FuelType, static_cast<int>(k.fuel));
    c.changeFuelType();
    if (k.celsius) {
        c.select(Choice::TempUnits, 1);
        c.changeTempUnits();
    }
    c.setText(Text::FlueGasTemperature, k.flue);
    if (*k.air)
        c.setText(Text::CombustionAirTemperature, k.air);
    c.setText(Text::PercentOxygen, k.oxygen);
    c.select(Choice::OxygenBasis, static_cast<int>(k.basis));
    c.setText(Text::PercentCombustibles, k.combustibles);
    c.select(Choice::CombustibleSelector, static_cast<int>(k.combustiblesUnit));
    for (const auto& [gas, text] : k.gases)
        c.setText(gas, text);
    const model::Outcome outcome = c.calculateEfficiency();
    EXPECT_FALSE(outcome.error) << *outcome.error;
    return c;
}

using T = Text;
const calc::CombustiblesUnit ppm = calc::CombustiblesUnit::Ppm;
const calc::CombustiblesUnit percent = calc::CombustiblesUnit::Percent;

// By hand, with Fd/Fw from Method 19's Table 19-2, K from its Table 19-1, M/22.414 for mg/m³ and the
// Siegert coefficients of the ordinance:
const std::vector<Case> kCases = {
    // 3.00 % dry: lambda 20.9/17.9 = 1.1676; 400 F = 204.44 C, air 60 F = 15.56 C, qA = 188.89 x
    // (0.66/18 + 0.009) = 8.626, net 91.374. CO 100 at 3 % = 100 x 18/18 = 100, 124.97 mg/m³,
    // 100 x 7.268e-8 x 8710 x 1.1676 = 0.07391; NOx = NO + NO2 = 45: 45, 45 x 46.006/22.414 = 92.37,
    // 45 x 1.194e-7 x 8710 x 1.1676 = 0.05464.
    {"natural gas, dry",
     calc::FuelKind::NaturalGas,
     "400",
     false,
     "",
     "3.00",
     calc::OxygenBasis::Dry,
     "50",
     ppm,
     {{T::CarbonMonoxide, "100"}, {T::NitricOxide, "40"}, {T::NitrogenDioxide, "5"}},
     {{T::AirRatio, "1.17"},
      {T::FlueGasLoss, "8.6"},
      {T::NetEfficiency, "91.4"},
      {T::CarbonMonoxideSource, "Measured"},
      {T::CoAtReference, "100"},
      {T::CoMgPerM3, "125"},
      {T::CoLbPerMMBtu, "0.0739"},
      {T::NoxAtReference, "45"},
      {T::NoxMgPerM3, "92"},
      {T::NoxLbPerMMBtu, "0.0546"},
      {T::So2AtReference, ""}}},
    // 3.00 % wet is dry 20.9 x 10610 x 3 / (20.9 x 8710 + 3 x 1900) = 3.5435: lambda 1.2042; qA =
    // 188.89 x (0.66/17.4565 + 0.009) = 8.842, net 91.158; CO 100 x 18/17.4565 = 103.11, 128.86 mg/m³,
    // 0.06330 x 1.2042 = 0.07623; NOx 45 (the NOx field before NO + NO2) 46.40, 95.24, 0.05635.
    {"natural gas, wet",
     calc::FuelKind::NaturalGas,
     "400",
     false,
     "",
     "3.00",
     calc::OxygenBasis::Wet,
     "50",
     ppm,
     {{T::CarbonMonoxide, "100"}, {T::NitrogenOxides, "45"}, {T::NitricOxide, "400"}},
     {{T::AirRatio, "1.20"},
      {T::FlueGasLoss, "8.8"},
      {T::NetEfficiency, "91.2"},
      {T::CoAtReference, "103"},
      {T::CoMgPerM3, "129"},
      {T::CoLbPerMMBtu, "0.0762"},
      {T::NoxAtReference, "46"},
      {T::NoxMgPerM3, "95"},
      {T::NoxLbPerMMBtu, "0.0564"}}},
    // Light oil, 4.0 % dry, 200 C flue gas and 20 C air: lambda 20.9/16.9 = 1.2367; qA = 180 x
    // (0.68/17 + 0.007) = 8.46, net 91.54. SO2 80 at 3 %: 80 x 18/17 = 84.71, 242.11 mg/m³,
    // 80 x 1.66e-7 x 9190 x 1.2367 = 0.15093. Combustibles in percent: no CO.
    {"light oil, dry, degrees C",
     calc::FuelKind::LightOil,
     "200",
     true,
     "20",
     "4.0",
     calc::OxygenBasis::Dry,
     "0.01",
     percent,
     {{T::SulfurDioxide, "80"}},
     {{T::AirRatio, "1.24"},
      {T::FlueGasLoss, "8.5"},
      {T::NetEfficiency, "91.5"},
      {T::So2AtReference, "85"},
      {T::So2MgPerM3, "242"},
      {T::So2LbPerMMBtu, "0.1509"},
      {T::CoAtReference, ""},
      {T::CarbonMonoxideSource, ""}}},
    // Coal, 7.0 % dry, reference 6 % (the fuel's): lambda 20.9/13.9 = 1.5036; no Siegert row for
    // coal. CO empty takes the combustibles, 150 ppm: 150 x 15/14 = 160.71, 200.84 mg/m³,
    // 150 x 7.268e-8 x 9780 x 1.5036 = 0.16032.
    {"coal, dry, CO from the combustibles",
     calc::FuelKind::Coal,
     "300",
     false,
     "",
     "7.0",
     calc::OxygenBasis::Dry,
     "150",
     ppm,
     {},
     {{T::ReferenceOxygen, "6"},
      {T::AirRatio, "1.50"},
      {T::FlueGasLoss, "Not applicable"},
      {T::NetEfficiency, "Not applicable"},
      {T::CarbonMonoxideSource, "Combustibles (PPM)"},
      {T::CoAtReference, "161"},
      {T::CoMgPerM3, "201"},
      {T::CoLbPerMMBtu, "0.1603"}}},
};

TEST(EmissionsModel, calculate_efficiency_works_them_out_for_each_fuel_and_oxygen_basis)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        const Calculator c = calculated(k);
        for (const auto& [text, expected] : k.expected)
            EXPECT_EQ(c.text(text), expected) << model::nameOf(text);
        EXPECT_EQ(c.text(Text::EfficiencyBasis), "Gross (higher heating value)");
    }
}

TEST(EmissionsModel, a_figure_that_is_no_number_has_no_unit_beside_it)
{
    const Calculator c = calculated(kCases[3]);
    for (const model::TableRow& row : model::resultTable(c)) {
        if (row.key == std::string("flueGasLoss") || row.key == std::string("netEfficiency")) {
            EXPECT_EQ(row.value, "Not applicable");
            EXPECT_EQ(row.unit, "") << row.key;
        }
        if (row.key == std::string("lambda")) {
            EXPECT_EQ(row.value, "1.50");
        }
        if (row.key == std::string("coMgPerM3")) {
            EXPECT_EQ(row.unit, "mg/m³");
        }
    }
}

TEST(EmissionsModel, a_gas_text_that_is_no_number_stops_nothing_and_blanks_only_its_own_figures)
{
    Case k = kCases.front();
    k.gases[T::CarbonMonoxide] = "12x";
    const Calculator c = calculated(k);
    EXPECT_FALSE(c.text(Text::Efficiency).empty());
    EXPECT_EQ(c.text(Text::CoAtReference), "");
    EXPECT_EQ(c.text(Text::NoxAtReference), "45");
    EXPECT_EQ(c.text(Text::FlueGasLoss), "8.6");
}

TEST(EmissionsModel, leaving_a_gas_field_keeps_empty_refuses_no_number_and_raises_below_zero)
{
    Calculator c;
    for (const Text gas : model::kGasTexts) {
        SCOPED_TRACE(model::nameOf(gas));
        c.setText(gas, "");
        EXPECT_FALSE(c.leaveGas(gas).error);
        EXPECT_EQ(c.text(gas), "");
        c.setText(gas, "-5");
        const model::Outcome raised = c.leaveGas(gas);
        EXPECT_EQ(c.text(gas), "0");
        ASSERT_EQ(raised.notes.size(), 1u);
        EXPECT_EQ(raised.notes.front().outcome, model::CheckOutcome::RaisedToLower);
        // The program's one number error, as for any field.
        c.setText(gas, "ten");
        c.setText(Text::PercentOxygen, "ten");
        const model::Outcome refused = c.leaveGas(gas);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(*refused.error, *c.leavePercentOxygen().error);
        EXPECT_EQ(c.text(gas), "ten");
    }
}

TEST(EmissionsModel, the_reference_oxygen_follows_the_fuel_and_is_kept_within_0_to_20)
{
    Calculator c;
    EXPECT_EQ(c.text(Text::ReferenceOxygen), "3");
    c.select(Choice::FuelType, static_cast<int>(calc::FuelKind::Coal));
    c.changeFuelType();
    EXPECT_EQ(c.text(Text::ReferenceOxygen), "6");
    for (const auto& [typed, kept] :
         std::vector<std::pair<const char*, const char*>>{{"25", "20"}, {"-1", "0"}, {"", "6"}, {"11", "11"}}) {
        c.setText(Text::ReferenceOxygen, typed);
        EXPECT_FALSE(c.leaveReferenceOxygen().error);
        EXPECT_EQ(c.text(Text::ReferenceOxygen), kept) << typed;
    }
    // A reference the user chose stays with another fuel.
    c.select(Choice::FuelType, static_cast<int>(calc::FuelKind::NaturalGas));
    c.changeFuelType();
    EXPECT_EQ(c.text(Text::ReferenceOxygen), "11");
}

std::vector<std::string> keysOf(const Calculator& c)
{
    std::vector<std::string> keys;
    for (const model::TableRow& row : model::resultTable(c))
        keys.push_back(row.key);
    return keys;
}

TEST(EmissionsModel, a_reading_without_gases_has_the_table_it_always_had)
{
    Case k = kCases.front();
    k.gases.clear();
    k.combustiblesUnit = percent;
    k.combustibles = "0.01";
    Calculator c = calculated(k);
    const std::vector<std::string> keys = keysOf(c);
    EXPECT_EQ(keys, (std::vector<std::string>{"fuel",
                                              "flueGasTemperature",
                                              "percentOxygen",
                                              "oxygenBasis",
                                              "combustibles",
                                              "efficiency",
                                              "excessAir",
                                              "carbonDioxide",
                                              "boilerRating",
                                              "hoursOfOperation",
                                              "firingRate",
                                              "fuelCost",
                                              "fuelCostEfficiency",
                                              "annualFuelConsumption",
                                              "annualFuelCost",
                                              "currentOxygen",
                                              "currentCombustibles",
                                              "currentEfficiency",
                                              "currentAnnualFuelConsumption",
                                              "currentAnnualFuelCost",
                                              "desiredOxygen",
                                              "desiredOxygenBasis",
                                              "desiredCombustibles",
                                              "newEfficiency",
                                              "desiredExcessAir",
                                              "desiredCarbonDioxide",
                                              "desiredAirFreeCombustibles",
                                              "newAnnualFuelConsumption",
                                              "newAnnualFuelCost",
                                              "annualFuelSavings"}));
    // The window says the basis always: one row after the figures.
    c.sayBasis = true;
    std::vector<std::string> said = keys;
    said.insert(said.begin() + 8, "efficiencyBasis");
    EXPECT_EQ(keysOf(c), said);
    // A front end that reports the emissions of a reading without gases: the figures of the flue
    // gas, no gas rows.
    c.reportEmissions = true;
    const std::vector<std::string> reported = keysOf(c);
    const std::vector<std::string> tail(reported.end() - 4, reported.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"referenceOxygen", "lambda", "flueGasLoss", "netEfficiency"}));
}

TEST(EmissionsModel, the_legal_limit_follows_calculate_annual_fuel_cost_from_the_output_in_kw)
{
    // By hand: the ordinance's 11 % from 4 to 25 kW, 10 % to 50 kW, 9 % above; none below 4 kW.
    // The shown loss of the dry natural gas case is 8.6 %; at 500 F (260 C) it is 244.44 x 0.045667
    // = 11.163 -> 11.2 %, over every limit.
    const struct {
        const char* rating;
        const char* flue;
        const char* limit;
        const char* within;
    } rows[] = {{"20", "400", "11", "Yes"},
                {"30", "400", "10", "Yes"},
                {"60", "400", "9", "Yes"},
                {"20", "500", "11", "No"},
                {"3", "400", "None", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.rating) + " kW at " + row.flue);
        Case k = kCases.front();
        k.flue = row.flue;
        Calculator c = calculated(k);
        EXPECT_EQ(c.text(Text::FlueGasLossLimit), "");
        EXPECT_FALSE(c.switchUnits(*model::parseUnits("metric")).error);
        // The switch converted the flue gas to degrees C and ran Calculate Efficiency again.
        c.select(Choice::RatingUnits, static_cast<int>(calc::MetricRatingUnit::Kilowatts));
        c.setText(Text::BoilerRating, row.rating);
        c.setText(Text::HoursOfOperation, "2000");
        c.setText(Text::FiringRate, "50");
        c.setText(Text::FuelCost, "0.5");
        EXPECT_FALSE(c.calculateAnnualFuelCost().error);
        EXPECT_EQ(c.text(Text::FlueGasLossLimit), row.limit);
        EXPECT_EQ(c.text(Text::FlueGasLossWithinLimit), row.within);
    }
    // 500 hp: 500 x 33,475 BTU/h = 4905 kW, 9 %.
    Calculator us = calculated(kCases.front());
    us.setText(Text::BoilerRating, "500");
    us.setText(Text::HoursOfOperation, "2000");
    us.setText(Text::FiringRate, "50");
    us.setText(Text::FuelCost, "5");
    EXPECT_FALSE(us.calculateAnnualFuelCost().error);
    EXPECT_EQ(us.text(Text::FlueGasLossLimit), "9");
}

TEST(EmissionsModel, a_kept_reading_carries_the_gases_and_results_and_opens_to_the_same_figures)
{
    Calculator c = calculated(kCases.front());
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::HoursOfOperation, "2000");
    c.setText(Text::FiringRate, "50");
    c.setText(Text::FuelCost, "5");
    ASSERT_FALSE(c.calculateAnnualFuelCost().error);
    const std::vector<model::ReadingValue> values = model::valuesOfCalculator(c);
    ASSERT_NE(model::findValue(values, "nitricOxide"), nullptr);
    EXPECT_EQ(model::findValue(values, "nitricOxide")->shown, "40");
    ASSERT_NE(model::findValue(values, "noxMgPerM3"), nullptr);
    EXPECT_EQ(model::findValue(values, "noxMgPerM3")->unit, "mg/m³");
    EXPECT_FALSE(model::findValue(values, "noxMgPerM3")->exact.empty());
    ASSERT_NE(model::findValue(values, "flueGasLossLimit"), nullptr);
    EXPECT_EQ(model::findValue(values, "flueGasLossLimit")->shown, "9");
    // The basis is the program's, no value of a reading.
    EXPECT_EQ(model::findValue(values, "efficiencyBasis"), nullptr);

    // Opened again, its calculations run again, every emission text comes back.
    Calculator back;
    model::restoreInputs(back, model::keptInputsOf(values));
    ASSERT_FALSE(back.calculateEfficiency().error);
    ASSERT_FALSE(back.calculateAnnualFuelCost().error);
    for (int i = model::kPageTextCount; i < model::kTextCount; ++i)
        EXPECT_EQ(back.text(static_cast<Text>(i)), c.text(static_cast<Text>(i))) << model::nameOf(static_cast<Text>(i));

    // The before-and-after report captions them as the table does.
    EXPECT_EQ(model::captionOfKey("noxMgPerM3"), "NOx (as NO2) Mass Concentration");
    EXPECT_EQ(model::captionOfKey("flueGasLossLimit"), "Flue Gas Loss Limit");
}

} // namespace
