// The efficiency chart's curves: each point is the page's own calculation with one field changed,
// so the marked points are the page's figures and the curves pass through them.
#include "model/efficiency_chart.h"

#include "model/calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using calc::Extended;
using model::Calculator;
using model::Choice;
using model::Text;

const model::NumberFormat& usFormat()
{
    return *model::findNamedFormat("en_US");
}

// The What If page's worked example: natural gas, 600 F, 10.00 % wet oxygen, 200 ppm; desired 3.00.
Calculator workedExample()
{
    Calculator c(usFormat());
    c.calculateEfficiency();
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::HoursOfOperation, "8000");
    c.setText(Text::FiringRate, "70");
    c.setText(Text::FuelCost, "5.00");
    c.calculateAnnualFuelCost();
    c.setText(Text::DesiredOxygen, "3.00");
    c.calculateWhatIf();
    return c;
}

// The efficiency of the curve at x, between its two nearest points.
Extended at(const std::vector<model::CurvePoint>& curve, Extended x)
{
    const auto after = std::lower_bound(curve.begin(), curve.end(), x,
                                        [](const model::CurvePoint& p, Extended v) { return p.x < v; });
    if (after == curve.begin())
        return after->efficiency;
    if (after == curve.end())
        return curve.back().efficiency;
    const auto before = after - 1;
    return before->efficiency + (after->efficiency - before->efficiency) * (x - before->x) / (after->x - before->x);
}

TEST(EfficiencyChart, nothing_to_draw_before_an_efficiency_is_calculated)
{
    const Calculator fresh(usFormat());
    EXPECT_FALSE(model::efficiencyCurves(fresh));
}

TEST(EfficiencyChart, the_marked_points_are_the_pages_figures_and_lie_on_their_curves)
{
    const Calculator c = workedExample();
    const auto curves = model::efficiencyCurves(c);
    ASSERT_TRUE(curves);
    ASSERT_TRUE(curves->current);
    EXPECT_EQ(curves->current->shown, c.text(Text::Efficiency)); // "69.8"
    EXPECT_EQ(curves->current->shown, "69.8");
    EXPECT_EQ(curves->current->at.x, 10);
    EXPECT_EQ(usFormat().fixed(curves->current->at.efficiency, 5, 1), "69.8");
    ASSERT_TRUE(curves->currentByTemperature);
    EXPECT_EQ(curves->currentByTemperature->at.x, 600);
    ASSERT_TRUE(curves->desired);
    EXPECT_EQ(curves->desired->shown, c.text(Text::NewEfficiency)); // "77.5"
    EXPECT_EQ(curves->desired->at.x, 3);
    // Desired combustibles as measured (the page copied them): one oxygen curve.
    EXPECT_TRUE(curves->byOxygenAtDesiredCombustibles.empty());
    EXPECT_EQ(curves->combustibles, "200 PPM");

    // 200 points over 0.2 to 14 % oxygen and 300 to 1000 F; the curves pass through the marks (to
    // the straight line between neighbouring points, 0.07 % oxygen or 3.5 F apart).
    ASSERT_EQ(curves->byOxygen.size(), 200U);
    EXPECT_EQ(curves->byOxygen.front().x, Extended(0.2L));
    EXPECT_EQ(curves->byOxygen.back().x, 14);
    ASSERT_EQ(curves->byTemperature.size(), 200U);
    EXPECT_EQ(curves->byTemperature.front().x, 300);
    EXPECT_EQ(curves->byTemperature.back().x, 1000);
    EXPECT_NEAR(static_cast<double>(at(curves->byOxygen, 10)), static_cast<double>(curves->current->at.efficiency), 0.01);
    EXPECT_NEAR(static_cast<double>(at(curves->byOxygen, 3)), static_cast<double>(curves->desired->at.efficiency), 0.01);
    EXPECT_NEAR(static_cast<double>(at(curves->byTemperature, 600)),
                static_cast<double>(curves->currentByTemperature->at.efficiency), 0.01);
    // Less oxygen and a cooler stack burn better.
    EXPECT_GT(curves->byOxygen.front().efficiency, curves->byOxygen.back().efficiency);
    EXPECT_GT(curves->byTemperature.front().efficiency, curves->byTemperature.back().efficiency);
}

TEST(EfficiencyChart, the_curves_are_of_the_reading_calculated_not_of_fields_typed_since)
{
    Calculator c = workedExample();
    const auto before = model::efficiencyCurves(c);
    c.setText(Text::PercentOxygen, "4.00");
    c.setText(Text::FlueGasTemperature, "450");
    const auto after = model::efficiencyCurves(c);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->current->at.x, 10);
    EXPECT_EQ(after->byOxygen.size(), before->byOxygen.size());
    for (size_t i = 0; i < after->byOxygen.size(); ++i)
        EXPECT_EQ(after->byOxygen[i].efficiency, before->byOxygen[i].efficiency);
}

struct Range {
    const char* name;
    int fuel;
    int temperatureUnit;
    const char* temperature;
    Extended lowestOxygen;
    Extended lowestTemperature;
    Extended highestTemperature;
};

class EfficiencyChartRanges : public ::testing::TestWithParam<Range> {};

TEST_P(EfficiencyChartRanges, span_the_oxygen_and_temperatures_the_page_allows)
{
    const Range& r = GetParam();
    Calculator c(usFormat());
    c.select(Choice::FuelType, r.fuel);
    c.select(Choice::TempUnits, r.temperatureUnit);
    c.setText(Text::FlueGasTemperature, r.temperature);
    c.calculateEfficiency();
    const auto curves = model::efficiencyCurves(c, 50);
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->lowestOxygen, r.lowestOxygen);
    EXPECT_EQ(curves->highestOxygen, 14);
    EXPECT_EQ(curves->byOxygen.front().x, r.lowestOxygen);
    EXPECT_EQ(curves->lowestTemperature, r.lowestTemperature);
    EXPECT_EQ(curves->highestTemperature, r.highestTemperature);
    ASSERT_EQ(curves->byTemperature.size(), 50U);
    EXPECT_EQ(curves->byTemperature.back().x, r.highestTemperature);
}

INSTANTIATE_TEST_SUITE_P(Fuels, EfficiencyChartRanges,
                         ::testing::Values(Range{"gas_F", 0, 0, "600", 0.2L, 300, 1000},
                                           Range{"light_oil_C", 1, 1, "300", 0.2L, 149, 538},
                                           Range{"heavy_oil_F", 2, 0, "700", 0.4L, 300, 1000},
                                           Range{"coal_C", 3, 1, "350", 0.4L, 149, 538}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EfficiencyChart, desired_combustibles_other_than_the_measured_draw_a_second_curve_through_the_desired_point)
{
    Calculator c = workedExample();
    c.setText(Text::DesiredCombustibles, "50");
    c.calculateWhatIf();
    const auto curves = model::efficiencyCurves(c);
    ASSERT_TRUE(curves && curves->desired);
    EXPECT_EQ(curves->desiredCombustibles, "50 PPM");
    ASSERT_EQ(curves->byOxygenAtDesiredCombustibles.size(), 200U);
    EXPECT_NEAR(static_cast<double>(at(curves->byOxygenAtDesiredCombustibles, 3)),
                static_cast<double>(curves->desired->at.efficiency), 0.01);
    // Fewer combustibles, less lost: the second curve lies above the first.
    EXPECT_GT(curves->byOxygenAtDesiredCombustibles[100].efficiency, curves->byOxygen[100].efficiency);
}

TEST(EfficiencyChart, a_desired_reading_in_another_oxygen_basis_is_not_marked_on_this_axis)
{
    Calculator c = workedExample();
    c.select(Choice::DesiredOxygenBasis, static_cast<int>(calc::OxygenBasis::Dry));
    c.calculateWhatIf();
    const auto curves = model::efficiencyCurves(c);
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->oxygenBasis, calc::OxygenBasis::Wet);
    EXPECT_FALSE(curves->desired);
}

TEST(EfficiencyChart, a_hot_lean_reading_gives_negative_efficiencies_on_the_curve)
{
    Calculator c(usFormat());
    c.setText(Text::FlueGasTemperature, "1000");
    c.setText(Text::PercentOxygen, "14");
    c.select(Choice::CombustibleSelector, 0);
    c.setText(Text::PercentCombustibles, "5");
    c.calculateEfficiency();
    const auto curves = model::efficiencyCurves(c);
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->current->shown, "-15.2");
    EXPECT_LT(curves->byOxygen.back().efficiency, 0);
}

} // namespace
