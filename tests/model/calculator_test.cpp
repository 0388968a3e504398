// The calculator model as both front ends drive it: texts in, texts out, under the number forms of
// US English, German, French and Arabic (Egypt), with the bounds, the errors and the notes. The
// expected texts are those the window shows for the same typing.
#include "model/calculator.h"
#include "model/result_table.h"
#include "tests/model/formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using model::Calculator;
using model::CheckOutcome;
using model::Choice;
using model::NumberFormat;
using model::Outcome;
using model::Text;
using namespace testing_formats;

namespace {

// The errors of a run of steps, in order; a step's error ends nothing but that step.
std::vector<std::string> errorsOf(std::initializer_list<Outcome> outcomes)
{
    std::vector<std::string> errors;
    for (const Outcome& outcome : outcomes) {
        if (outcome.error)
            errors.push_back(*outcome.error);
    }
    return errors;
}

struct WorkedExample {
    const char* locale;
    NumberFormat (*format)();
    const char* price;
    const char* desiredOxygen;
    // What the pages show.
    const char* efficiency;
    const char* consumption;
    const char* cost;
    const char* newEfficiency;
    const char* newConsumption;
    const char* newCost;
    const char* savings;
    const char* excessAir;
    const char* desiredAirFree;
};

// The worked example: a fresh window's readings (natural gas, 600 F, 10.00 % wet, 200 ppm), a
// 500 hp boiler 8000 hours a year at 70 %, and the What If at the desired oxygen and 50 ppm.
const WorkedExample kWorkedExamples[] = {
    {"en_US", usEnglish, "5.00", "3.00", "69.8", "134,283,668", "$671,418", "77.6", "120,786,082", "$603,930",
     "$67,488", "111.8 %", "60 PPM"},
    {"de_DE", german, "5,00", "3,00", "69,8", "134.283.668", "671.418\xC2\xA0\xE2\x82\xAC", "77,6", "120.786.082",
     "603.930\xC2\xA0\xE2\x82\xAC", "67.488\xC2\xA0\xE2\x82\xAC", "111,8 %", "60 PPM"},
    {"fr_FR", french, "5,00", "3,00", "69,8",
     "134\xE2\x80\xAF"
     "283\xE2\x80\xAF"
     "668",
     "671\xE2\x80\xAF"
     "418\xC2\xA0\xE2\x82\xAC",
     "77,6",
     "120\xE2\x80\xAF"
     "786\xE2\x80\xAF"
     "082",
     "603\xE2\x80\xAF"
     "930\xC2\xA0\xE2\x82\xAC",
     "67\xE2\x80\xAF"
     "488\xC2\xA0\xE2\x82\xAC",
     "111,8 %", "60 PPM"},
    // Typed with the digits 0 to 9, shown in the locale's own.
    {"ar_EG", egyptian, "5", "3", "\xD9\xA6\xD9\xA9\xD9\xAB\xD9\xA8",
     "\xD9\xA1\xD9\xA3\xD9\xA4\xD9\xAC\xD9\xA2\xD9\xA8\xD9\xA3\xD9\xAC\xD9\xA6\xD9\xA6\xD9\xA8",
     "\xD9\xA6\xD9\xA7\xD9\xA1\xD9\xAC\xD9\xA4\xD9\xA1\xD9\xA8\xC2\xA0\xD8\xAC.\xD9\x85.\xE2\x80\x8F",
     "\xD9\xA7\xD9\xA7\xD9\xAB\xD9\xA6",
     "\xD9\xA1\xD9\xA2\xD9\xA0\xD9\xAC\xD9\xA7\xD9\xA8\xD9\xA6\xD9\xAC\xD9\xA0\xD9\xA8\xD9\xA2",
     "\xD9\xA6\xD9\xA0\xD9\xA3\xD9\xAC\xD9\xA9\xD9\xA3\xD9\xA0\xC2\xA0\xD8\xAC.\xD9\x85.\xE2\x80\x8F",
     "\xD9\xA6\xD9\xA7\xD9\xAC\xD9\xA4\xD9\xA8\xD9\xA8\xC2\xA0\xD8\xAC.\xD9\x85.\xE2\x80\x8F",
     "\xD9\xA1\xD9\xA1\xD9\xA1\xD9\xAB\xD9\xA8 %", "\xD9\xA6\xD9\xA0 PPM"},
};

TEST(CalculatorModel, the_worked_example_through_the_three_pages_in_each_locale)
{
    for (const WorkedExample& e : kWorkedExamples) {
        Calculator c(e.format());
        EXPECT_FALSE(c.calculateEfficiency().error) << e.locale;
        c.setText(Text::BoilerRating, "500");
        c.setText(Text::HoursOfOperation, "8000");
        c.setText(Text::FiringRate, "70");
        c.setText(Text::FuelCost, e.price);
        EXPECT_FALSE(c.calculateAnnualFuelCost().error) << e.locale;
        c.setText(Text::DesiredOxygen, e.desiredOxygen);
        c.setText(Text::DesiredCombustibles, "50");
        EXPECT_FALSE(c.calculateWhatIf().error) << e.locale;

        const std::string efficiencyWithUnit = std::string(e.efficiency) + " %";
        const std::pair<Text, const char*> shown[] = {
            {Text::Efficiency, e.efficiency},
            {Text::EfficiencyLabel, efficiencyWithUnit.c_str()},
            {Text::FuelPerYear, e.consumption},
            {Text::AnnualFuelCost, e.cost},
            {Text::WhatIfCost, e.cost},
            {Text::NewEfficiency, e.newEfficiency},
            {Text::NewFuel, e.newConsumption},
            {Text::NewCost, e.newCost},
            {Text::Savings, e.savings},
            {Text::ExcessAir, e.excessAir},
            {Text::DesiredAirFreeCombustibles, e.desiredAirFree},
        };
        for (const auto& [text, expected] : shown)
            EXPECT_EQ(c.text(text), expected) << e.locale << " " << model::nameOf(text);
    }
}

// Each check as leaving its field runs it: the text it leaves, and the note it makes of a
// replacement, whose texts are written in the locale's form.
TEST(CalculatorModel, leaving_a_field_bounds_its_text_in_the_locale_form_and_notes_the_replacement)
{
    using Leave = Outcome (Calculator::*)();
    struct Case {
        const char* name;
        NumberFormat (*format)();
        Text field;
        Leave leave;
        const char* typed;
        const char* left;
        std::optional<CheckOutcome> note;
        const char* caption;
    };
    const Case cases[] = {
        {"empty temperature", usEnglish, Text::FlueGasTemperature, &Calculator::leaveFlueGasTemperature, "", "600",
         CheckOutcome::Defaulted, "Flue Gas Temperature"},
        {"hot", german, Text::FlueGasTemperature, &Calculator::leaveFlueGasTemperature, "1200,5", "1000",
         CheckOutcome::LoweredToUpper, "Flue Gas Temperature"},
        {"cold in Degrees F", usEnglish, Text::FlueGasTemperature, &Calculator::leaveTempUnits, "250", "300",
         CheckOutcome::RaisedToLower, "Flue Gas Temperature"},
        {"low oxygen", german, Text::PercentOxygen, &Calculator::leavePercentOxygen, "0,1", "0,2",
         CheckOutcome::RaisedToLower, "Percent Oxygen"},
        {"empty oxygen", french, Text::PercentOxygen, &Calculator::leavePercentOxygen, "", "14,0",
         CheckOutcome::Defaulted, "Percent Oxygen"},
        {"high oxygen", egyptian, Text::PercentOxygen, &Calculator::leavePercentOxygen, "15",
         "\xD9\xA1\xD9\xA4\xD9\xAB\xD9\xA0\xD9\xA0", CheckOutcome::LoweredToUpper, "Percent Oxygen"},
        {"oxygen in the locale's digits", egyptian, Text::PercentOxygen, &Calculator::leavePercentOxygen,
         "\xD9\xA3\xD9\xAB\xD9\xA5", "\xD9\xA3\xD9\xAB\xD9\xA5", std::nullopt, ""},
        {"empty ppm", egyptian, Text::PercentCombustibles, &Calculator::leavePercentCombustibles, "",
         "\xD9\xA1\xD9\xA0\xD9\xA0\xD9\xA0\xD9\xA0", CheckOutcome::Defaulted, "Combustibles"},
        {"negative ppm", french, Text::PercentCombustibles, &Calculator::leavePercentCombustibles, "-3", "0,00",
         CheckOutcome::RaisedToLower, "Combustibles"},
        {"too much ppm", usEnglish, Text::PercentCombustibles, &Calculator::leavePercentCombustibles, "60000", "50000",
         CheckOutcome::LoweredToUpper, "Combustibles"},
        {"desired oxygen", german, Text::DesiredOxygen, &Calculator::leaveDesiredOxygen, "0", "0,2",
         CheckOutcome::RaisedToLower, "Desired Oxygen"},
        {"desired ppm", usEnglish, Text::DesiredCombustibles, &Calculator::leaveDesiredCombustibles, "", "10000",
         CheckOutcome::Defaulted, "Desired Combustibles"},
        {"within", french, Text::DesiredCombustibles, &Calculator::leaveDesiredCombustibles, "12,5", "12,5",
         std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Calculator calculator(c.format());
        calculator.setText(c.field, c.typed);
        const Outcome outcome = (calculator.*c.leave)();
        EXPECT_FALSE(outcome.error) << c.name;
        EXPECT_EQ(calculator.text(c.field), c.left) << c.name;
        EXPECT_EQ(outcome.wrote(c.field), c.note.has_value()) << c.name;
        ASSERT_EQ(outcome.notes.size(), c.note ? 1U : 0U) << c.name;
        if (c.note) {
            EXPECT_EQ(outcome.notes[0].outcome, *c.note) << c.name;
            EXPECT_EQ(outcome.notes[0].caption, c.caption) << c.name;
            EXPECT_EQ(outcome.notes[0].typed, c.typed) << c.name;
            EXPECT_EQ(outcome.notes[0].now, c.left) << c.name;
        }
    }
}

// A text a step cannot read stops the step there with the conversion error, naming the first bad
// text in the order the step reads them; what the step wrote before stays, and nothing after.
TEST(CalculatorModel, a_step_stops_at_the_first_text_it_cannot_read)
{
    Calculator c(german());
    c.setText(Text::PercentOxygen, "3.5"); // a point where the locale writes a comma
    c.setText(Text::PercentCombustibles, "x");
    Outcome outcome = c.calculateEfficiency();
    EXPECT_EQ(outcome.error, "'3.5' is not a valid floating point value");
    EXPECT_TRUE(outcome.texts.empty());
    EXPECT_TRUE(c.efficiencyCalculated);

    c.setText(Text::PercentOxygen, "3,5");
    c.setText(Text::PercentCombustibles, "200");
    ASSERT_FALSE(c.calculateEfficiency().error);
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::HoursOfOperation, "");
    c.setText(Text::FiringRate, "x");
    outcome = c.calculateAnnualFuelCost();
    EXPECT_EQ(outcome.error, "'' is not a valid floating point value");
    EXPECT_TRUE(outcome.texts.empty());
    EXPECT_EQ(c.text(Text::FuelPerYear), "");

    // The price is read after the consumption is shown.
    c.setText(Text::HoursOfOperation, "8000");
    c.setText(Text::FiringRate, "70");
    c.setText(Text::FuelCost, "5$");
    outcome = c.calculateAnnualFuelCost();
    EXPECT_EQ(outcome.error, "'5$' is not a valid floating point value");
    EXPECT_EQ(outcome.texts, std::vector<Text>{Text::FuelPerYear});
    EXPECT_EQ(c.text(Text::AnnualFuelCost), "");

    // A text that is not a number is never changed by the check that reads it, and the message keeps
    // a NUL character visible.
    c.setText(Text::DesiredOxygen, std::string("4\0a", 3));
    outcome = c.leaveDesiredOxygen();
    EXPECT_EQ(outcome.error, "'4\xE2\x90\x80"
                             "a' is not a valid floating point value");
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_EQ(c.text(Text::DesiredOxygen), std::string("4\0a", 3));
}

// A selector whose typed text names none of its items: the steps that need it stop with a message
// naming the list; Calculate Efficiency without a fuel copies the texts on and computes nothing.
TEST(CalculatorModel, a_selector_with_no_item_stops_the_steps_that_need_it)
{
    struct Case {
        Choice choice;
        Outcome (Calculator::*step)();
        const char* message;
    };
    const Case cases[] = {
        {Choice::OxygenBasis, &Calculator::calculateEfficiency,
         "\"moist\" is not an item of the oxygen basis list. Choose one of its items."},
        {Choice::RatingUnits, &Calculator::calculateAnnualFuelCost,
         "\"moist\" is not an item of the boiler rating unit list. Choose one of its items."},
        {Choice::FuelType, &Calculator::calculateAnnualFuelCost,
         "\"moist\" is not an item of the fuel list. Choose one of its items."},
        {Choice::OperationUnits, &Calculator::calculateAnnualFuelCost,
         "\"moist\" is not an item of the hours of operation period list. Choose one of its items."},
        {Choice::DesiredOxygenBasis, &Calculator::calculateWhatIf,
         "\"moist\" is not an item of the oxygen basis list. Choose one of its items."},
    };
    for (const Case& k : cases) {
        Calculator c;
        ASSERT_FALSE(c.calculateEfficiency().error);
        for (const auto& [text, value] : {std::pair{Text::BoilerRating, "500"},
                                          {Text::HoursOfOperation, "8000"},
                                          {Text::FiringRate, "70"},
                                          {Text::FuelCost, "5"}})
            c.setText(text, value);
        ASSERT_FALSE(c.calculateAnnualFuelCost().error);
        c.setSelection(k.choice, {-1, "moist"});
        EXPECT_EQ((c.*k.step)().error, k.message) << model::nameOf(k.choice);
    }

    Calculator c;
    c.setSelection(Choice::FuelType, {-1, "peat"});
    c.setText(Text::PercentOxygen, "4.5");
    const Outcome outcome = c.calculateEfficiency();
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.wrote(Text::Efficiency));
    EXPECT_EQ(c.text(Text::EfficiencyLabel), " %");
    EXPECT_EQ(c.text(Text::CurrentOxygen), "4.5 %");
    EXPECT_EQ(c.text(Text::DesiredOxygen), "4.5");
}

// The figures beside an efficiency are worked out where they mean something and left blank where
// they do not; they never stop the step or keep the efficiency from being shown.
TEST(CalculatorModel, figures_that_cannot_be_worked_out_are_blank_and_the_efficiency_stands)
{
    struct Case {
        const char* oxygen;
        int basis;
        int unit;
        const char* excessAir;
        const char* airFree;
        bool airFreeShown;
    };
    const Case cases[] = {
        // 3.00 dry: 3 / 17.9 = 16.76 % excess air; 200 ppm x 20.9 / 17.9 = 233.5.
        {"3.00", 1, 1, "16.8 %", "234 PPM", true},
        {"3.00", 1, 0, "16.8 %", "", false},
        // Unbounded, as the steps take a text that no check has seen: no air left to be in excess.
        {"21", 1, 1, "", "", true},
        {"25", 1, 1, "", "", true},
        {"-1", 1, 1, "", "", true},
    };
    for (const Case& k : cases) {
        Calculator c;
        c.setText(Text::PercentOxygen, k.oxygen);
        c.select(Choice::OxygenBasis, k.basis);
        c.select(Choice::CombustibleSelector, k.unit);
        if (k.unit == 0)
            c.setText(Text::PercentCombustibles, "0.02");
        const Outcome outcome = c.calculateEfficiency();
        const std::string name = std::string(k.oxygen) + (k.unit ? " ppm" : " percent");
        EXPECT_FALSE(outcome.error) << name << ": " << outcome.error.value_or("");
        EXPECT_FALSE(c.text(Text::Efficiency).empty()) << name;
        EXPECT_EQ(c.text(Text::ExcessAir), k.excessAir) << name;
        EXPECT_EQ(c.text(Text::AirFreeCombustibles), k.airFree) << name;
        EXPECT_EQ(c.airFreeShown(Text::Efficiency), k.airFreeShown) << name;
    }
}

// Typed text is quoted in messages as typed, but inert: bidirectional controls in it are held in an
// isolate of their own, balanced, so that they cannot reverse the message's words.
TEST(CalculatorModel, typed_bidirectional_controls_cannot_reverse_a_message)
{
    const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9", rli = "\xE2\x81\xA7", rlo = "\xE2\x80\xAE";
    const struct {
        std::string typed;
        std::string quoted;
    } cases[] = {
        {"abc", "abc"},
        {std::string("a\0b", 3), "a\xE2\x90\x80"
                                 "b"},
        {rlo + "eulav", fsi + rlo + "eulav" + pdi},
        {"x" + pdi + rlo + "y", fsi + "x" + rlo + "y" + pdi}, // a pop of nothing would end the isolate
        {rli + "x", fsi + rli + "x" + pdi + pdi},
        {rli + "x" + pdi + "y", fsi + rli + "x" + pdi + "y" + pdi},
        {"\xD8\x9C"
         "5",
         fsi +
             "\xD8\x9C"
             "5" +
             pdi}, // an Arabic letter mark
    };
    for (const auto& c : cases) {
        Calculator calculator;
        calculator.setText(Text::PercentOxygen, c.typed);
        EXPECT_EQ(calculator.calculateEfficiency().error, "'" + c.quoted + "' is not a valid floating point value")
            << c.typed;
    }
}

// The table every front end reads: page by page, each figure after its efficiency with its unit
// apart from its number, a copy of another page's text marked as one.
TEST(CalculatorModel, the_result_table_holds_every_input_and_result_with_its_unit)
{
    Calculator c(german());
    c.select(Choice::OxygenBasis, 1);
    c.setText(Text::PercentOxygen, "3,00");
    ASSERT_FALSE(c.calculateEfficiency().error);
    const std::vector<model::TableRow> table = model::resultTable(c);
    std::vector<std::string> keys;
    for (const model::TableRow& row : table)
        keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"fuel",
                                              "flueGasTemperature",
                                              "percentOxygen",
                                              "oxygenBasis",
                                              "combustibles",
                                              "efficiency",
                                              "excessAir",
                                              "carbonDioxide",
                                              "airFreeCombustibles",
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

    struct Expected {
        const char* key;
        const char* value;
        const char* unit;
        model::RowKind kind;
        const char* shown;
        const char* beside;
    };
    using model::RowKind;
    const Expected expected[] = {
        {"fuel", "Natural Gas", "", RowKind::Input, "Natural Gas", ""},
        {"flueGasTemperature", "600", "Degrees F", RowKind::Input, "600", "Degrees F"},
        {"oxygenBasis", "Dry", "", RowKind::Input, "Dry", ""},
        {"efficiency", "77,8", "%", RowKind::Result, "77,8", "%"},
        {"excessAir", "16,8", "%", RowKind::Figure, "16,8 %", ""},
        {"airFreeCombustibles", "234", "PPM", RowKind::Figure, "234 PPM", ""},
        {"fuelCost", "", "per 1000 cu. ft.", RowKind::Input, "", "per 1000 cu. ft."},
        {"fuelCostEfficiency", "77,8 %", "", RowKind::Copy, "77,8 %", ""},
        {"currentOxygen", "3,00 % dry", "", RowKind::Copy, "3,00 % dry", ""},
        {"desiredOxygenBasis", "Dry", "", RowKind::Input, "Dry", ""},
        {"newEfficiency", "", "%", RowKind::Result, "", "%"},
        {"desiredExcessAir", "", "%", RowKind::Figure, "", ""},
    };
    for (const Expected& e : expected) {
        const auto row =
            std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.key == std::string(e.key); });
        ASSERT_NE(row, table.end()) << e.key;
        EXPECT_EQ(row->value, e.value) << e.key;
        EXPECT_EQ(row->unit, e.unit) << e.key;
        EXPECT_EQ(row->kind, e.kind) << e.key;
        EXPECT_EQ(row->shownValue(), e.shown) << e.key;
        EXPECT_EQ(row->unitBeside(), e.beside) << e.key;
    }

    // In percent the air-free figure is no row at all.
    c.select(Choice::CombustibleSelector, 0);
    c.setText(Text::PercentCombustibles, "0,02");
    ASSERT_FALSE(c.calculateEfficiency().error);
    for (const model::TableRow& row : model::resultTable(c))
        EXPECT_NE(std::string(row.key), "airFreeCombustibles");
}

// Clear Form empties the readings and the boiler's rating and hours and leaves every result; the
// selectors go back to the first items, the combustibles to percent.
TEST(CalculatorModel, clear_form_empties_the_readings_and_keeps_the_results)
{
    Calculator c;
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::FiringRate, "70");
    c.select(Choice::FuelType, 3);
    ASSERT_FALSE(c.changeFuelType().error);
    ASSERT_FALSE(c.calculateEfficiency().error);
    const std::string efficiency = c.text(Text::Efficiency);
    EXPECT_FALSE(c.clearForm().error);
    for (const Text cleared : {Text::FlueGasTemperature, Text::PercentOxygen, Text::PercentCombustibles,
                               Text::BoilerRating, Text::HoursOfOperation})
        EXPECT_EQ(c.text(cleared), "") << model::nameOf(cleared);
    EXPECT_EQ(c.text(Text::FiringRate), "70");
    EXPECT_EQ(c.text(Text::Efficiency), efficiency);
    EXPECT_EQ(c.selection(Choice::FuelType).index, 0);
    EXPECT_EQ(c.selection(Choice::CombustibleSelector).shown, "Percent");
    // The fuel's units stay those of the fuel before, until the fuel is changed by hand.
    EXPECT_EQ(c.text(Text::FuelUnits), "per Ton");
    EXPECT_EQ(errorsOf({c.calculateEfficiency()}), std::vector<std::string>{"'' is not a valid floating point value"});
}


// What a calculation read and wrote stays with it: the texts as the run found them, its results as
// it wrote them, and the fields that hold another text now, until they are typed back.
TEST(CalculatorModel, each_calculation_keeps_what_it_read_and_wrote)
{
    Calculator c;
    EXPECT_EQ(c.lastRun(model::Calculation::Efficiency), nullptr);
    EXPECT_FALSE(c.anyResults());
    ASSERT_FALSE(c.calculateEfficiency().error);
    const model::CalculationRecord* run = c.lastRun(model::Calculation::Efficiency);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->read(Text::PercentOxygen), nullptr);
    EXPECT_EQ(*run->read(Text::PercentOxygen), "10.00");
    ASSERT_NE(run->read(Choice::FuelType), nullptr);
    EXPECT_EQ(run->read(Choice::FuelType)->shown, "Natural Gas");
    ASSERT_NE(run->written(Text::Efficiency), nullptr);
    EXPECT_EQ(*run->written(Text::Efficiency), c.text(Text::Efficiency));
    EXPECT_EQ(run->read(Text::Efficiency), nullptr) << "its own result is no input";
    EXPECT_TRUE(c.anyResults());

    c.setText(Text::PercentOxygen, "4.00");
    c.select(Choice::FuelType, 1);
    EXPECT_EQ(c.textsChangedSince(model::Calculation::Efficiency), std::vector<Text>{Text::PercentOxygen});
    EXPECT_EQ(c.choicesChangedSince(model::Calculation::Efficiency), std::vector<Choice>{Choice::FuelType});
    c.setText(Text::PercentOxygen, "10.00");
    c.select(Choice::FuelType, 0);
    EXPECT_TRUE(c.textsChangedSince(model::Calculation::Efficiency).empty());
    EXPECT_TRUE(c.choicesChangedSince(model::Calculation::Efficiency).empty());
}

// A run that stops keeps the inputs it read up to the stop and no result: the table shows none of
// the results an earlier run left on the page beside the inputs of this one.
TEST(CalculatorModel, results_a_stopped_run_did_not_write_are_not_in_the_table)
{
    Calculator c;
    ASSERT_FALSE(c.calculateEfficiency().error);
    c.setText(Text::BoilerRating, "500");
    c.setText(Text::HoursOfOperation, "8000");
    c.setText(Text::FiringRate, "70");
    c.setText(Text::FuelCost, "5.00");
    ASSERT_FALSE(c.calculateAnnualFuelCost().error);
    const std::string cost = c.text(Text::AnnualFuelCost);
    c.setText(Text::BoilerRating, "abc");
    ASSERT_TRUE(c.calculateAnnualFuelCost().error);
    EXPECT_EQ(c.text(Text::AnnualFuelCost), cost) << "the page keeps what it showed";
    EXPECT_FALSE(c.lastRun(model::Calculation::AnnualFuelCost)->wroteResults());
    std::map<std::string, std::string> values;
    for (const model::TableRow& row : model::resultTable(c))
        values[std::string(model::pageName(row.page)) + "/" + row.key] = row.value;
    EXPECT_EQ(values["Fuel Cost/boilerRating"], "abc");
    EXPECT_EQ(values["Fuel Cost/annualFuelCost"], "");
    EXPECT_EQ(values["Fuel Cost/annualFuelConsumption"], "");
    EXPECT_EQ(values.count("Fuel Cost/changedSince"), 0U) << "nothing changed since the run read it";
}

// The plain cells of money: the number alone, negative with the minus sign, the symbol apart; in
// each locale's own patterns.
TEST(CalculatorModel, money_splits_into_its_number_and_its_symbol)
{
    const struct {
        NumberFormat format;
        const char* locale;
    } formats[] = {{usEnglish(), "en_US"}, {german(), "de_DE"}, {french(), "fr_FR"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.locale);
        Calculator c(f.format);
        c.setText(Text::BoilerRating, "500");
        c.setText(Text::HoursOfOperation, "8000");
        c.setText(Text::FiringRate, "70");
        c.setText(Text::FuelCost, c.format().programNumber("5.00"));
        c.setText(Text::DesiredOxygen, c.format().programNumber("14.00"));
        ASSERT_FALSE(c.calculateEfficiency().error);
        ASSERT_FALSE(c.calculateAnnualFuelCost().error);
        c.setText(Text::DesiredOxygen, c.format().programNumber("14.00")); // worse than now: a loss
        ASSERT_FALSE(c.calculateWhatIf().error);
        for (const model::TableRow& row : model::resultTable(c)) {
            const std::string key = row.key;
            if (key != "annualFuelCost" && key != "annualFuelSavings")
                continue;
            SCOPED_TRACE(key + " " + row.value);
            const std::string symbol = c.format().positiveCurrency.prefix.empty() ? "\u20AC" : "$";
            EXPECT_EQ(row.plainUnit, symbol);
            EXPECT_TRUE(model::readsAsNumber(row.plainValue, c.format()));
            EXPECT_EQ(row.plainValue.rfind(c.format().symbols.minusSign, 0) == 0, key == "annualFuelSavings");
        }
    }
}

TEST(CalculatorModel, a_cell_that_a_spreadsheet_would_run_is_made_text)
{
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=1+2", "'=1+2"}, {"+A1", "'+A1"}, {"-A1", "'-A1"}, {"@SUM(A1)", "'@SUM(A1)"}, {"-", "'-"},
        {"-5", "-5"},      {"+5", "+5"},    {"-1,234.5", "-1,234.5"}, {"", ""},   {"a=b", "a=b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::inertCell(c.cell, usEnglish()), c.written) << c.cell;
    EXPECT_EQ(model::inertCell("-1.234,5", german()), "-1.234,5");
    EXPECT_EQ(model::inertCell("-A1", german()), "'-A1");
}

} // namespace
