// Two kept readings compared: the rows either reading shows, the differences with the decimals the
// sides show, and why there are no savings when there are none.
#include "model/reading_comparison.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using model::ReadingValue;

ReadingValue result(const char* key, const char* shown, const char* unit = "%")
{
    return {key, ReadingValue::Kind::Result, shown, unit, shown, shown};
}

ReadingValue input(const char* key, const char* shown, const char* unit = "")
{
    return {key, ReadingValue::Kind::Input, shown, unit, shown, ""};
}

struct Case {
    const char* name;
    std::vector<ReadingValue> first;
    std::vector<ReadingValue> second;
    std::vector<std::vector<std::string>> rows; // first, second, unit, difference
    std::string savingsBasis;                   // its beginning
};

const Case kCases[] = {
    {"a_number_on_both_sides_gives_the_difference_with_the_decimals_the_sides_show",
     {result("efficiency", "80.0")},
     {result("efficiency", "82.45")},
     {{"80.0", "82.45", "%", "2.45"}},
     "No savings: "},
    {"a_reading_imported_from_a_log_has_no_boiler_data_and_the_comparison_says_so",
     {result("efficiency", "80.0")},
     {input("fuel", "Natural Gas"), result("efficiency", "82.5")},
     {{"80.0", "82.5", "%", "2.5"}, {"", "Natural Gas", "", ""}},
     "No savings: the second reading has no boiler data to work out the fuel cost on (Boiler Rating, "},
    {"a_value_only_one_side_has_shows_empty_on_the_other_and_no_difference",
     {input("percentOxygen", "10.0", "%")},
     {},
     {{"10.0", "", "%", ""}},
     "No savings: a reading without an efficiency."},
    {"a_value_neither_side_shows_is_left_out",
     {input("desiredOxygen", "", "%"), result("efficiency", "80.0")},
     {input("desiredOxygen", "", "%")},
     {{"80.0", "", "%", ""}},
     "No savings: a reading without an efficiency."},
    {"a_text_that_is_no_number_has_no_difference",
     {input("fuel", "Natural Gas")},
     {input("fuel", "No. 2 Oil")},
     {{"Natural Gas", "No. 2 Oil", "", ""}},
     "No savings: a reading without an efficiency."},
};

// A case is named by its name alone in the test's output.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ReadingComparisonTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadingComparisonTest, compares_side_by_side)
{
    const Case& c = GetParam();
    const model::ReadingComparison compared = model::compareReadings(c.first, c.second, model::NumberFormat{});
    std::vector<std::vector<std::string>> rows;
    for (const model::ComparedValue& row : compared.rows)
        rows.push_back({row.first, row.second, row.unit, row.difference});
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(compared.savingsBasis.substr(0, c.savingsBasis.size()), c.savingsBasis) << compared.savingsBasis;
    EXPECT_TRUE(compared.savings.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingComparisonTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReadingComparison, readings_kept_under_german_settings_are_written_in_the_users_number_form)
{
    const auto kept = [](const char* key, ReadingValue::Kind kind, const char* shown, const char* plain) {
        return ReadingValue{key, kind, shown, "%", plain, ""};
    };
    const model::ReadingComparison compared =
        model::compareReadings({kept("percentOxygen", ReadingValue::Kind::Input, "5,31", "5.31"),
                                kept("efficiency", ReadingValue::Kind::Result, "80,0", "80.0")},
                               {kept("percentOxygen", ReadingValue::Kind::Input, "4.2", "4.2"),
                                kept("efficiency", ReadingValue::Kind::Result, "1.082,45", "1082.45")},
                               model::NumberFormat{});
    std::vector<std::vector<std::string>> rows;
    for (const model::ComparedValue& row : compared.rows)
        rows.push_back({row.first, row.second, row.difference});
    EXPECT_EQ(rows,
              (std::vector<std::vector<std::string>>{{"5.31", "4.2", "-1.11"}, {"80.0", "1,082.45", "1,002.45"}}));
}

TEST(ReadingComparison, a_row_is_captioned_by_the_result_table_and_an_unknown_key_by_itself)
{
    EXPECT_NE(model::captionOfKey("flueGasTemperature"), "flueGasTemperature");
    EXPECT_EQ(model::captionOfKey("noSuchKey"), "noSuchKey");
    const model::ReadingComparison compared =
        model::compareReadings({input("noSuchKey", "1")}, {input("noSuchKey", "2")}, model::NumberFormat{});
    ASSERT_EQ(compared.rows.size(), 1U);
    EXPECT_EQ(compared.rows[0].item, "noSuchKey");
}

} // namespace
