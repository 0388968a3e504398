// A kept reading opened again: its calculations in the order a user runs them, and the kept results
// the calculation now gives otherwise.
#include "model/reading_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using model::Calculation;
using model::Calculator;
using model::ReadingValue;
using model::Text;

ReadingValue resultNamed(const char* key)
{
    return {key, ReadingValue::Kind::Result, "1", "", "1", "1"};
}

TEST(ReadingReplay, a_readings_calculations_are_those_of_its_kept_results_in_the_order_a_user_runs_them)
{
    const struct {
        std::vector<ReadingValue> values;
        std::vector<Calculation> calculations;
    } cases[] = {
        {{}, {}},
        {{ReadingValue{"percentOxygen", ReadingValue::Kind::Input, "3", "%", "3", ""}}, {}},
        {{resultNamed("efficiency")}, {Calculation::Efficiency}},
        {{resultNamed("annualFuelCost"), resultNamed("efficiency")},
         {Calculation::Efficiency, Calculation::AnnualFuelCost}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::calculationsOf(c.values), c.calculations) << c.values.size() << " values";
}

TEST(ReadingReplay, a_kept_result_the_calculation_gives_otherwise_is_named_with_both_texts)
{
    Calculator calculator;
    calculator.setText(Text::FlueGasTemperature, "600");
    calculator.setText(Text::PercentOxygen, "10");
    ASSERT_FALSE(calculator.calculateEfficiency().error);
    std::vector<ReadingValue> values = model::valuesOfCalculator(calculator);
    EXPECT_TRUE(model::changedResults(calculator, values).empty());

    ReadingValue* efficiency = nullptr;
    for (ReadingValue& v : values)
        if (v.key == "efficiency")
            efficiency = &v;
    ASSERT_NE(efficiency, nullptr);
    const std::string now = efficiency->shown;
    efficiency->exact = model::exactText(static_cast<long double>(*model::plainValue(efficiency->exact)) + 1);
    efficiency->shown = "kept text";
    const std::vector<model::ChangedResult> changed = model::changedResults(calculator, values);
    ASSERT_EQ(changed.size(), 1U);
    EXPECT_EQ(changed[0].key, "efficiency");
    EXPECT_EQ(changed[0].kept, "kept text");
    EXPECT_EQ(changed[0].now, now);
}

} // namespace
