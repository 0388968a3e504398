// A boiler new to the store takes the fuel and the Fuel Cost page's data of the reading saved into
// it; a boiler with data of its own keeps it.
#include "model/new_boiler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using model::ReadingValue;

ReadingValue value(const char* key, const char* shown, const char* unit, const char* plain)
{
    return {key, ReadingValue::Kind::Input, shown, unit, plain, ""};
}

const std::vector<ReadingValue> kReading = {
    value("fuel", "Natural Gas", "", ""),
    value("boilerRating", "1,500", "MBH", "1500"),
    value("hoursOfOperation", "8000", "hours/year", "8000"),
    value("firingRate", "70", "%", "70"),
    value("fuelCost", "5.00", "$/MCF", "5.00"),
};

struct Case {
    const char* name;
    model::BoilerData boiler; // as the store has it
    bool takes;
};

const Case kCases[] = {
    {"a_boiler_without_data_takes_the_readings", {"Natural Gas", {}, "", {}, "", {}, {}, ""}, true},
    {"a_boiler_with_a_rating_keeps_its_own", {"Natural Gas", {"900", "900"}, "MBH", {}, "", {}, {}, ""}, false},
    {"a_boiler_with_hours_keeps_its_own", {"Natural Gas", {}, "", {"10", "10"}, "hours/week", {}, {}, ""}, false},
    {"a_boiler_with_a_price_keeps_its_own", {"Natural Gas", {}, "", {}, "", {}, {"4.00", "4.00"}, "$/MCF"}, false},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class NewBoilerTest : public ::testing::TestWithParam<Case> {};

TEST_P(NewBoilerTest, takes_the_fuel_cost_pages_data_only_when_it_has_none)
{
    const Case& c = GetParam();
    const std::optional<model::BoilerData> taken = model::dataTakenFrom(c.boiler, kReading);
    ASSERT_EQ(taken.has_value(), c.takes);
    if (!taken)
        return;
    EXPECT_EQ(taken->fuel, c.boiler.fuel);
    EXPECT_EQ(taken->rating.shown, "1,500");
    EXPECT_EQ(taken->rating.plain, "1500");
    EXPECT_EQ(taken->ratingUnit, "MBH");
    EXPECT_EQ(taken->hours.shown, "8000");
    EXPECT_EQ(taken->period, "hours/year");
    EXPECT_EQ(taken->firingRate.plain, "70");
    EXPECT_EQ(taken->price.shown, "5.00");
    EXPECT_EQ(taken->priceUnit, "$/MCF");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewBoilerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NewBoiler, a_reading_without_a_fuel_cost_page_gives_empty_data_and_its_fuel)
{
    const model::BoilerData data = model::boilerDataOf({value("fuel", "No. 2 Oil", "", "")});
    EXPECT_EQ(data.fuel, "No. 2 Oil");
    EXPECT_TRUE(data.rating.shown.empty());
    EXPECT_TRUE(data.hours.shown.empty());
    EXPECT_TRUE(data.price.shown.empty());
    EXPECT_TRUE(data.priceUnit.empty());
}

} // namespace
