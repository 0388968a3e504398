// The table of a reading's values against what reads it: the result table writes its rows and no
// others, in its order; the notes name fields by its captions; a kept reading's values are its
// numbers locale-free, compared key by key, and give a trend its figures in one unit.
#include "model/kept_reading.h"
#include "model/reading_values.h"
#include "model/result_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using model::Calculator;
using model::ReadingValue;
using model::Text;
using model::Value;

const model::NumberFormat& named(const char* name)
{
    return *model::findNamedFormat(name);
}

// A calculator that shows every row a table can have: metric units, a currency, the combustion air
// set, the combustibles in ppm and every gas measured, all three calculations run.
Calculator everyRowShown()
{
    Calculator c({}, *model::parseUnits("metric"));
    c.setCurrency(model::findCurrency("EUR"));
    c.setText(Text::FlueGasTemperature, "180");
    c.setText(Text::CombustionAirTemperature, "25");
    c.setText(Text::PercentOxygen, "3");
    c.setText(Text::PercentCombustibles, "40");
    // Every gas measured, and the window's statement of the efficiency's basis.
    for (const Text gas : model::kGasTexts)
        c.setText(gas, "20");
    c.sayBasis = true;
    EXPECT_FALSE(c.calculateEfficiency().error);
    c.setText(Text::BoilerRating, "1000");
    c.setText(Text::HoursOfOperation, "4000");
    c.setText(Text::FiringRate, "70");
    c.setText(Text::FuelCost, "0.5");
    EXPECT_FALSE(c.calculateAnnualFuelCost().error);
    c.setText(Text::DesiredOxygen, "2");
    c.setText(Text::DesiredCombustibles, "20");
    EXPECT_FALSE(c.calculateWhatIf().error);
    return c;
}

TEST(ReadingValues, the_result_table_writes_every_value_of_the_table_in_its_order_and_nothing_else)
{
    std::vector<std::string> written;
    for (const model::TableRow& row : model::resultTable(everyRowShown()))
        written.push_back(row.key);
    std::vector<std::string> listed;
    for (const model::ValueRow& row : model::readingValues())
        listed.push_back(row.key);
    EXPECT_EQ(written, listed);

    std::set<std::string> keys;
    for (const model::ValueRow& row : model::readingValues()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " twice";
        EXPECT_EQ(model::rowOf(row.key), &model::rowOf(row.value)) << row.key;
    }
    EXPECT_EQ(model::rowOf("noSuchValue"), nullptr);
    EXPECT_STREQ(model::keyOf(Value::FlueGasTemperature), "flueGasTemperature");
}

TEST(ReadingValues, a_changed_field_is_named_by_its_caption_and_page)
{
    Calculator c = everyRowShown();
    c.setText(Text::PercentOxygen, "4");
    c.select(model::Choice::RatingUnits, 1);
    c.select(model::Choice::FuelType, 1);
    std::map<std::string, std::string> notes;
    for (const model::TableRow& row : model::resultTable(c))
        if (row.kind == model::RowKind::Note)
            notes[model::pageName(row.page)] = row.value;
    EXPECT_EQ(notes["Efficiency"], "Percent Oxygen, Fuel");
    EXPECT_EQ(notes["Fuel Cost"], "Boiler Rating Unit, Fuel (Efficiency page)");
    EXPECT_STREQ(model::captionOf(Text::AirTemperatureUnit), nullptr);
    EXPECT_EQ(model::pageOf(model::Choice::DesiredCombustibleSelector), model::Page::WhatIf);
}

TEST(ReadingValues, numbers_are_kept_locale_free_beside_their_texts)
{
    struct Case {
        const char* shown;
        const char* format;
        const char* plain;
    };
    const Case cases[] = {
        {"350,5", "de_DE", "350.5"}, {"0,1", "de_DE", "0.1"},
        {"350.5", "en_US", "350.5"}, {"-12", "en_US", "-12"},
        {"abc", "en_US", ""},        {"", "de_DE", ""},
        {"1e-7", "en_US", "1E-7"},   {"123456789012345678", "en_US", "123456789012345678"},
    };
    for (const Case& c : cases) {
        const model::Number n = model::numberOf(c.shown, named(c.format));
        EXPECT_EQ(n.shown, std::string(c.shown));
        EXPECT_EQ(n.plain, std::string(c.plain)) << c.shown;
    }
    // An exact value's text reads back to the very same value.
    for (const long double value : {82.43718297310821762L, 1.0L / 3.0L, 1e-300L, 123456.0L, -0.000123L}) {
        const std::optional<long double> back = model::plainValue(model::exactText(value));
        ASSERT_TRUE(back) << model::exactText(value);
        EXPECT_EQ(*back, value) << model::exactText(value);
    }
    EXPECT_FALSE(model::plainValue("82,4"));
    EXPECT_FALSE(model::plainValue(""));
}

TEST(ReadingValues, two_readings_are_compared_key_by_key_from_their_exact_values)
{
    Calculator calculator(named("de_DE"));
    calculator.setText(Text::FlueGasTemperature, "350,5");
    calculator.setText(Text::PercentOxygen, "3");
    ASSERT_FALSE(calculator.calculateEfficiency().error);
    const std::vector<ReadingValue> before = model::valuesOfCalculator(calculator);
    EXPECT_EQ(model::findValue(before, "flueGasTemperature")->plain, "350.5");
    EXPECT_EQ(model::findValue(before, "fuel")->plain, ""); // a selection
    EXPECT_FALSE(model::findValue(before, "efficiency")->exact.empty());

    std::vector<ReadingValue> after = before;
    after[1].shown = "300,25"; // the flue gas temperature
    after[1].plain = "300.25";
    after.push_back({"onlyAfter", ReadingValue::Kind::Result, "1", "", "1", ""});
    const std::vector<model::ValuePair> pairs = model::compare(before, after);
    ASSERT_EQ(pairs.size(), before.size() + 1);
    EXPECT_EQ(pairs[0].key, "fuel");
    EXPECT_FALSE(pairs[0].difference);
    EXPECT_EQ(pairs[1].key, "flueGasTemperature");
    ASSERT_TRUE(pairs[1].difference);
    EXPECT_EQ(*pairs[1].difference, -50.25L);
    EXPECT_EQ(pairs.back().key, "onlyAfter");
    EXPECT_EQ(pairs.back().first, nullptr);
    EXPECT_FALSE(pairs.back().difference);
}

TEST(ReadingValues, a_trend_takes_the_temperature_in_degrees_f_and_the_oxygen_with_its_basis)
{
    struct Case {
        const char* what;
        std::vector<ReadingValue> values;
        std::optional<double> temperatureF;
        std::optional<bool> dry;
    };
    using K = ReadingValue::Kind;
    const Case cases[] = {
        {"degrees C exactly", {{"flueGasTemperature", K::Input, "100", "Degrees C", "100", ""}}, 212.0, std::nullopt},
        {"degrees F as given",
         {{"flueGasTemperature", K::Input, "350,5", "Degrees F", "350.5", ""}},
         350.5,
         std::nullopt},
        {"an unknown unit", {{"flueGasTemperature", K::Input, "350", "K", "350", ""}}, std::nullopt, std::nullopt},
        {"no number", {{"flueGasTemperature", K::Input, "hot", "Degrees F", "", ""}}, std::nullopt, std::nullopt},
        {"dry oxygen",
         {{"percentOxygen", K::Input, "3", "%", "3", ""}, {"oxygenBasis", K::Input, "Dry", "", "", ""}},
         std::nullopt,
         true},
        {"wet oxygen",
         {{"percentOxygen", K::Input, "3", "%", "3", ""}, {"oxygenBasis", K::Input, "Wet", "", "", ""}},
         std::nullopt,
         false},
        {"a basis without oxygen", {{"oxygenBasis", K::Input, "Dry", "", "", ""}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const model::TrendValues figures = model::trendValuesOf(c.values);
        EXPECT_EQ(figures.flueTemperatureF, c.temperatureF) << c.what;
        EXPECT_EQ(figures.oxygenDry, c.dry) << c.what;
    }
    EXPECT_EQ(model::markOf("  After "), "after");
    EXPECT_EQ(model::markOf("afterwards"), std::nullopt);
}

} // namespace
