// The exit checks of the input fields as pure rules on texts, and the same rules on numbers.
#include "model/field_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace calc;
using namespace model;

namespace {

using Outcome = CheckOutcome;

// Plain C, and a locale that writes a decimal comma.
const NumberFormat kPoint;
const NumberFormat kComma{{",", ".", "-"}};

struct TextCase {
    const char* typed;
    const char* expected;
    Outcome outcome;
};

void expectChecks(const char* what, const std::initializer_list<TextCase>& cases,
                  const std::function<CheckedText(std::string_view)>& check)
{
    for (const TextCase& c : cases) {
        const CheckedText got = check(c.typed);
        EXPECT_EQ(got.text, c.expected) << what << " typed '" << c.typed << "'";
        EXPECT_EQ(got.outcome, c.outcome) << what << " typed '" << c.typed << "'";
    }
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const NumberTextError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(FieldRules, flue_temperature_field_keeps_149_to_1000_in_either_unit)
{
    expectChecks("temperature",
                 {{"", "600", Outcome::Defaulted},
                  {"100", "149", Outcome::RaisedToLower},
                  {"149", "149", Outcome::Kept},
                  {"148.99", "149", Outcome::RaisedToLower},
                  {"1000", "1000", Outcome::Kept},
                  {"1000.01", "1000", Outcome::LoweredToUpper},
                  {"1200", "1000", Outcome::LoweredToUpper},
                  {" 600 ", " 600 ", Outcome::Kept},
                  {"6e2", "6e2", Outcome::Kept},
                  {"-40", "149", Outcome::RaisedToLower}},
                 [](std::string_view t) { return checkFlueTemperature(t, kPoint); });
}

TEST(FieldRules, temperature_unit_bounds_apply_only_to_their_unit)
{
    struct Case {
        const char* typed;
        std::optional<TemperatureUnit> unit;
        const char* expected;
    };
    for (const Case& c : {Case{"200", TemperatureUnit::DegreesF, "300"}, Case{"300", TemperatureUnit::DegreesF, "300"},
                          Case{"600", TemperatureUnit::DegreesF, "600"}, Case{"600", TemperatureUnit::DegreesC, "538"},
                          Case{"538", TemperatureUnit::DegreesC, "538"}, Case{"200", TemperatureUnit::DegreesC, "200"},
                          Case{"200", std::nullopt, "200"}, Case{"2000", std::nullopt, "2000"}})
        EXPECT_EQ(checkTemperatureUnit(c.typed, c.unit, kPoint).text, c.expected) << c.typed;
    // An empty temperature is not replaced by the unit's check: reading it fails.
    EXPECT_EQ(errorOf([] { checkTemperatureUnit("", TemperatureUnit::DegreesF, kPoint); }),
              "'' is not a valid floating point value");
}

TEST(FieldRules, oxygen_lower_bound_follows_the_fuel)
{
    struct Case {
        const char* typed;
        std::optional<FuelKind> fuel;
        const char* expected;
    };
    for (const Case& c :
         {Case{"", FuelKind::NaturalGas, "14.0"}, Case{"0.1", FuelKind::NaturalGas, "0.2"},
          Case{"0.2", FuelKind::NaturalGas, "0.2"}, Case{"0.3", FuelKind::LightOil, "0.3"},
          Case{"0.3", FuelKind::HeavyOil, "0.4"}, Case{"0.3", FuelKind::Coal, "0.4"}, Case{"0.1", std::nullopt, "0.1"},
          Case{"15", FuelKind::Coal, "14.00"}, Case{"14", FuelKind::Coal, "14"}, Case{"15", std::nullopt, "14.00"}})
        EXPECT_EQ(checkOxygen(c.typed, c.fuel, kPoint).text, c.expected) << c.typed;
}

TEST(FieldRules, combustibles_bounds_follow_the_unit)
{
    struct Case {
        const char* typed;
        std::optional<CombustiblesUnit> unit;
        const char* expected;
    };
    for (const Case& c : {Case{"", CombustiblesUnit::Ppm, "10000"}, Case{"", CombustiblesUnit::Percent, "1.00"},
                          Case{"", std::nullopt, "10000"}, Case{"-5", CombustiblesUnit::Ppm, "0.00"},
                          Case{"60000", CombustiblesUnit::Ppm, "50000"}, Case{"60000", std::nullopt, "50000"},
                          Case{"6", CombustiblesUnit::Percent, "5.00"}, Case{"5", CombustiblesUnit::Percent, "5"},
                          Case{"7", CombustiblesUnit::Ppm, "7"}, Case{"200", CombustiblesUnit::Percent, "5.00"}})
        EXPECT_EQ(checkCombustibles(c.typed, c.unit, kPoint).text, c.expected) << c.typed;
}

TEST(FieldRules, a_text_that_is_no_number_stops_the_check_with_the_conversion_message)
{
    for (const char* bad : {"abc", "1,000", " ", "$5", "1e", "0x10", "inf", "nan"}) {
        const std::string expected = "'" + std::string(bad) + "' is not a valid floating point value";
        EXPECT_EQ(errorOf([&] { checkFlueTemperature(bad, kPoint); }), expected);
        EXPECT_EQ(errorOf([&] { checkOxygen(bad, FuelKind::Coal, kPoint); }), expected);
        EXPECT_EQ(errorOf([&] { checkCombustibles(bad, CombustiblesUnit::Percent, kPoint); }), expected);
    }
}

TEST(FieldRules, replacement_texts_and_reading_use_the_locale_decimal_point)
{
    EXPECT_EQ(checkOxygen("", FuelKind::Coal, kComma).text, "14,0");
    EXPECT_EQ(checkOxygen("0,3", FuelKind::Coal, kComma).text, "0,4");
    EXPECT_EQ(checkOxygen("15", FuelKind::Coal, kComma).text, "14,00");
    EXPECT_EQ(checkCombustibles("7,5", CombustiblesUnit::Percent, kComma).text, "5,00");
    EXPECT_EQ(errorOf([] { checkOxygen("0.3", FuelKind::Coal, kComma); }), "'0.3' is not a valid floating point value");
}

// The number form must agree with the text form on every value: a sweep over each range and
// beyond, including the bounds themselves and the values next to them.
TEST(FieldRules, bounds_on_numbers_agree_with_the_checks_on_texts)
{
    const auto texts = [](long double from, long double to, long double step) {
        std::vector<std::string> out;
        for (long double v = from; v <= to; v += step) {
            char text[64];
            std::snprintf(text, sizeof text, "%.4Lf", v);
            out.emplace_back(text);
        }
        return out;
    };
    for (const std::string& t : texts(-100, 2000, 0.5L)) {
        const Extended value = kPoint.read(t);
        for (const auto unit : {TemperatureUnit::DegreesF, TemperatureUnit::DegreesC}) {
            const CheckedText field = checkFlueTemperature(t, kPoint);
            const CheckedText both = checkTemperatureUnit(field.text, unit, kPoint);
            const CheckedText bound = boundFlueTemperature(value, unit, kPoint);
            EXPECT_EQ(bound.outcome == Outcome::Kept, both.text == t) << t;
            if (bound.outcome != Outcome::Kept) {
                EXPECT_EQ(bound.text, both.text) << t;
            }
        }
    }
    for (const std::string& t : texts(-1, 16, 0.05L)) {
        const Extended value = kPoint.read(t);
        for (const auto fuel : {FuelKind::NaturalGas, FuelKind::LightOil, FuelKind::HeavyOil, FuelKind::Coal}) {
            const CheckedText checked = checkOxygen(t, fuel, kPoint);
            EXPECT_EQ(boundOxygen(value, fuel, kPoint).outcome == Outcome::Kept, checked.text == t) << t;
            EXPECT_EQ(boundOxygen(value, fuel, kPoint).outcome, checked.outcome) << t;
        }
    }
    for (const std::string& t : texts(-10, 60000, 7.25L)) {
        const Extended value = kPoint.read(t);
        for (const auto unit : {CombustiblesUnit::Percent, CombustiblesUnit::Ppm}) {
            const CheckedText checked = checkCombustibles(t, unit, kPoint);
            EXPECT_EQ(boundCombustibles(value, unit, kPoint).outcome, checked.outcome) << t;
            EXPECT_EQ(boundCombustibles(value, unit, kPoint).text,
                      checked.outcome == Outcome::Kept ? "" : checked.text);
        }
    }
}
