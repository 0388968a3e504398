// A kept reading going back into the calculator: its numbers in another locale's form, its inputs
// into the pages, the calculations it had run, and the savings between two readings.
#include "model/kept_reading.h"

#include "model/result_table.h"

#include <gtest/gtest.h>

namespace {

using model::Calculation;
using model::Calculator;
using model::Choice;
using model::KeptInput;
using model::NumberFormat;
using model::Text;

const NumberFormat& named(const char* name)
{
    return *model::findNamedFormat(name);
}

// A kept number goes back as it was shown when it reads as the same number there, otherwise as its
// locale-free digits in the format's signs, with the decimals it was shown with.
TEST(KeptReading, a_kept_number_opens_in_the_form_of_the_locale_it_is_opened_under)
{
    struct Case {
        const char* name;
        const char* format;
        KeptInput kept;
        const char* expected;
    };
    const Case cases[] = {
        {"as shown, same locale", "en_US", {"percentOxygen", "10.00", "10", "%"}, "10.00"},
        {"german decimals to US", "en_US", {"percentOxygen", "10,00", "10", "%"}, "10.00"},
        {"US decimals to german", "de_DE", {"percentOxygen", "4.50", "4.5", "%"}, "4,50"},
        {"more decimals than the plain text", "de_DE", {"fuelCost", "5.000", "5", ""}, "5,000"},
        {"no decimals", "fr_FR", {"flueGasTemperature", "600", "600", "Degrees F"}, "600"},
        {"negative", "de_DE", {"combustionAirTemperature", "-12.5", "-12.5", "Degrees F"}, "-12,5"},
        {"exponent kept as digits", "de_DE", {"boilerRating", "1.5E3", "1500", "Horsepower"}, "1500"},
        // Under German settings "." groups thousands, so "1.5" does not read as 1.5 there.
        {"a point that groups thousands", "de_DE", {"percentOxygen", "1.5", "1.5", "%"}, "1,5"},
        {"no number", "en_US", {"fuel", "Natural Gas", "", ""}, "Natural Gas"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model::textIn(named(c.format), c.kept), c.expected) << c.name;
}

// The worked example through the three pages, its inputs kept as the store keeps them.
std::vector<KeptInput> keptInputs(const Calculator& c)
{
    std::vector<KeptInput> inputs;
    for (const model::TableRow& row : model::resultTable(c))
        if (row.kind == model::RowKind::Input)
            inputs.push_back({row.key, row.value, row.source ? row.value : std::string(), row.unit});
    return inputs;
}

Calculator workedExample(const char* temperature, const char* oxygen, const char* desiredOxygen)
{
    Calculator c;
    c.setText(Text::FlueGasTemperature, temperature);
    c.setText(Text::PercentOxygen, oxygen);
    c.select(Choice::TempUnits, 1); // Degrees C
    c.changeTempUnits();
    c.setText(Text::FlueGasTemperature, temperature);
    c.calculateEfficiency();
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::HoursOfOperation, "8000");
    c.setText(Text::FiringRate, "70");
    c.setText(Text::FuelCost, "5.00");
    c.select(Choice::FuelType, 1); // Light Oil
    c.changeFuelType();
    c.calculateEfficiency();
    c.calculateAnnualFuelCost();
    c.setText(Text::DesiredOxygen, desiredOxygen);
    c.calculateWhatIf();
    return c;
}

TEST(KeptReading, inputs_put_back_and_their_calculations_run_again_give_every_text_of_the_pages)
{
    const Calculator before = workedExample("315", "6.00", "3.00");
    ASSERT_FALSE(before.lastRun(Calculation::WhatIf)->error);
    Calculator after(named("en_US"));
    after.setText(Text::CombustionAirTemperature, "95"); // a text of before that must not stay
    after.setText(Text::BoilerRating, "999");
    std::vector<std::string> results;
    for (const model::TableRow& row : model::resultTable(before))
        if (row.kind == model::RowKind::Result)
            results.push_back(row.key);
    const std::vector<KeptInput> inputs = keptInputs(before);
    for (const Calculation calculation : model::calculationsKept(results)) {
        model::restoreInputs(after, inputs);
        switch (calculation) {
        case Calculation::Efficiency:
            after.calculateEfficiency();
            break;
        case Calculation::AnnualFuelCost:
            after.calculateAnnualFuelCost();
            break;
        case Calculation::WhatIf:
            after.calculateWhatIf();
            break;
        }
    }
    for (int i = 0; i < model::kTextCount; ++i)
        EXPECT_EQ(after.text(static_cast<Text>(i)), before.text(static_cast<Text>(i)))
            << model::nameOf(static_cast<Text>(i));
    for (int i = 0; i < model::kChoiceCount; ++i)
        EXPECT_EQ(after.selection(static_cast<Choice>(i)).index, before.selection(static_cast<Choice>(i)).index)
            << model::nameOf(static_cast<Choice>(i));
    // And the values behind the texts, to the last bit.
    for (const char* key :
         {"efficiency", "annualFuelConsumption", "annualFuelCost", "newEfficiency", "annualFuelSavings"}) {
        const auto place = model::resultPlaceOf(key);
        ASSERT_TRUE(place) << key;
        EXPECT_EQ(*after.lastRun(place->calculation)->exact(place->text),
                  *before.lastRun(place->calculation)->exact(place->text))
            << key;
    }
}

TEST(KeptReading, the_calculations_a_reading_ran_come_in_the_order_a_user_runs_them)
{
    using V = std::vector<Calculation>;
    EXPECT_EQ(model::calculationsKept({}), V{});
    EXPECT_EQ(model::calculationsKept({"excessAir", "efficiency"}), V{Calculation::Efficiency});
    EXPECT_EQ(model::calculationsKept({"annualFuelSavings", "efficiency"}),
              (V{Calculation::Efficiency, Calculation::WhatIf}));
    EXPECT_EQ(model::calculationsKept({"newEfficiency", "annualFuelCost", "efficiency"}),
              (V{Calculation::Efficiency, Calculation::AnnualFuelCost, Calculation::WhatIf}));
}

// Two readings of one boiler save what the What If page says the second's oxygen saves: the same
// boiler data, the same one-decimal efficiencies and the same stored current cost.
TEST(KeptReading, the_savings_between_two_readings_are_the_what_if_pages_for_the_same_figures)
{
    const Calculator c = workedExample("315", "6.00", "3.00");
    const std::vector<KeptInput> inputs = keptInputs(c);
    const KeptInput first{"efficiency", c.text(Text::Efficiency), c.text(Text::Efficiency), "%"};
    const KeptInput second{"efficiency", c.text(Text::NewEfficiency), c.text(Text::NewEfficiency), "%"};
    const model::Savings savings = model::savingsBetween(c.format(), first, second, inputs);
    ASSERT_FALSE(savings.error) << *savings.error;
    EXPECT_EQ(savings.text, c.text(Text::Savings));
    EXPECT_EQ(savings.value, *c.lastRun(Calculation::WhatIf)->exact(Text::Savings));

    // A boiler without a rating has no cost to save from: the page's own message says so.
    std::vector<KeptInput> noRating = inputs;
    for (KeptInput& input : noRating)
        if (input.key == "boilerRating")
            input.shown = input.plain = "";
    const model::Savings none = model::savingsBetween(c.format(), first, second, noRating);
    ASSERT_TRUE(none.error);
    EXPECT_EQ(*none.error, "'' is not a valid floating point value");
}

} // namespace
