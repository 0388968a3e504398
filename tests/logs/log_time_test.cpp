// A log's date and time cells read as the instant a reading was taken: the forms analyzers and
// spreadsheets write, the order of day and month, and the wall clock's zone with its daylight saving.

#include "logs/log_time.h"
#include "logs/time_zone.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using logs::DateOrder;

// Central Europe's rule, as a TZ variable writes it: summer time from the last Sunday of March at
// 02:00 to the last Sunday of October at 03:00.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

struct TimeCase {
    const char* name;
    const char* date;
    const char* time;
    DateOrder order;
    const char* zone;
    const char* utc;
};

class LogTimeCases : public ::testing::TestWithParam<TimeCase> {};

TEST_P(LogTimeCases, AreReadAsTheirUtcInstant)
{
    const TimeCase& c = GetParam();
    const logs::TimeZone zone = logs::TimeZone::named(c.zone);
    EXPECT_EQ(logs::utcTextOf(logs::readWallTime(c.date, c.time, c.order), zone), c.utc);
}

const TimeCase kTimeCases[] = {
    {"IsoInOneCell", "", "2026-03-14T09:26:53", DateOrder::MonthFirst, "UTC0", "2026-03-14T09:26:53Z"},
    {"IsoWithItsOwnOffset", "", "2026-03-14T09:26:53+01:00", DateOrder::MonthFirst, "UTC0", "2026-03-14T08:26:53Z"},
    {"IsoInUtc", "", "2026-07-01 09:00:00Z", DateOrder::DayFirst, kCentralEurope, "2026-07-01T09:00:00Z"},
    {"GermanDateAndTimeInWinter", "14.03.2026", "09:26:53", DateOrder::MonthFirst, kCentralEurope,
     "2026-03-14T08:26:53Z"},
    {"GermanDateAndTimeInSummer", "14.07.2026", "9:26", DateOrder::MonthFirst, kCentralEurope, "2026-07-14T07:26:00Z"},
    {"GermanTwoDigitYear", "14.07.26", "09:26", DateOrder::MonthFirst, kCentralEurope, "2026-07-14T07:26:00Z"},
    {"DayFirstBySlashes", "03/04/2026", "13:05", DateOrder::DayFirst, "UTC0", "2026-04-03T13:05:00Z"},
    {"MonthFirstBySlashes", "03/04/2026", "13:05", DateOrder::MonthFirst, "UTC0", "2026-03-04T13:05:00Z"},
    {"AfternoonOnATwelveHourClock", "3/14/2026", "1:05:09 PM", DateOrder::MonthFirst, "EST5EDT,M3.2.0,M11.1.0",
     "2026-03-14T17:05:09Z"},
    {"MidnightOnATwelveHourClock", "3/14/2026", "12:00 am", DateOrder::MonthFirst, "UTC0", "2026-03-14T00:00:00Z"},
    {"NoonOnATwelveHourClock", "3/14/2026", "12:00 p.m.", DateOrder::MonthFirst, "UTC0", "2026-03-14T12:00:00Z"},
    {"PartsOfASecond", "2026-03-14", "09:26:53,250", DateOrder::MonthFirst, "UTC0", "2026-03-14T09:26:53Z"},
    {"ADateAloneIsItsMidnight", "2026-03-14", "", DateOrder::MonthFirst, kCentralEurope, "2026-03-13T23:00:00Z"},
    {"ATimeCellWithADateOverTheDateColumn", "01.01.2020", "14.03.2026 09:00", DateOrder::MonthFirst, "UTC0",
     "2026-03-14T09:00:00Z"},
    {"TheRepeatedHourIsItsEarlierInstant", "25.10.2026", "02:30", DateOrder::DayFirst, kCentralEurope,
     "2026-10-25T00:30:00Z"},
    {"TheHourAfterTheRepeatedOne", "25.10.2026", "03:00", DateOrder::DayFirst, kCentralEurope, "2026-10-25T02:00:00Z"},
    {"TheHourAfterTheSkippedOne", "29.03.2026", "03:00", DateOrder::DayFirst, kCentralEurope, "2026-03-29T01:00:00Z"},
    {"SouthernSummerAcrossTheNewYear", "2026-01-15", "12:00", DateOrder::DayFirst, "AEST-10AEDT,M10.1.0,M4.1.0/3",
     "2026-01-15T01:00:00Z"},
    {"SouthernWinter", "2026-07-15", "12:00", DateOrder::DayFirst, "AEST-10AEDT,M10.1.0,M4.1.0/3",
     "2026-07-15T02:00:00Z"},
};

INSTANTIATE_TEST_SUITE_P(Forms, LogTimeCases, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* date;
    const char* time;
    const char* says;
};

class BadTimeCases : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTimeCases, AreRefusedSayingWhy)
{
    const BadCase& c = GetParam();
    const logs::TimeZone zone = logs::TimeZone::named(kCentralEurope);
    try {
        const std::string utc = logs::utcTextOf(logs::readWallTime(c.date, c.time, DateOrder::DayFirst), zone);
        ADD_FAILURE() << "read as " << utc;
    } catch (const logs::TimeTextError& error) {
        EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
}

const BadCase kBadCases[] = {
    {"TheSkippedHour", "29.03.2026", "02:30", "skipped in CET-1CEST"},
    {"NoDate", "", "09:26", "has no date"},
    {"NotADate", "yesterday", "09:26", "is not a date"},
    {"NoSuchDay", "31.02.2026", "09:26", "is not a date"},
    {"NoSuchMonth", "13/13/2026", "09:26", "is not a date"},
    {"NoSuchHour", "14.03.2026", "24:00", "is not a time"},
    {"ThirteenOClockPm", "14.03.2026", "13:00 PM", "12-hour clock"},
    {"TextAfterTheTime", "14.03.2026", "09:26 tomorrow", "is not a time"},
    {"TwoTimes", "14.03.2026 09:00", "10:00", "in the date column and in the time column"},
};

INSTANTIATE_TEST_SUITE_P(Refused, BadTimeCases, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateOrder, IsToldByADayAboveTwelveAndOnlyWhereTheFormLeavesItOpen)
{
    EXPECT_EQ(logs::dateOrderOf("25/03/2026"), DateOrder::DayFirst);
    EXPECT_EQ(logs::dateOrderOf("03/25/2026 10:00 AM"), DateOrder::MonthFirst);
    EXPECT_EQ(logs::dateOrderOf("03-25-2026"), DateOrder::MonthFirst);
    EXPECT_EQ(logs::dateOrderOf("03/04/2026"), std::nullopt);
    EXPECT_EQ(logs::dateOrderOf("25.03.2026"), std::nullopt); // dots write the day first anyway
    EXPECT_EQ(logs::dateOrderOf("2026-03-25"), std::nullopt);
    EXPECT_TRUE(logs::needsDateOrder("03/04/2026"));
    EXPECT_FALSE(logs::needsDateOrder("03.04.2026"));
    EXPECT_FALSE(logs::needsDateOrder("2026/03/04"));
}

TEST(TimeZone, AZoneFileGivesTheSameInstantsAsItsRule)
{
    const char* const file = "/usr/share/zoneinfo/Europe/Berlin";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is not installed";
    const logs::TimeZone berlin = logs::TimeZone::named("Europe/Berlin");
    const logs::TimeZone rule = logs::TimeZone::named(kCentralEurope);
    // Hourly through 2026 (within the file's changes) and 2040 (past them, by the file's own rule).
    for (const std::int64_t year : {std::int64_t(2026), std::int64_t(2040)}) {
        const std::int64_t start = logs::daysFromCivil(year, 1, 1) * 86400;
        for (std::int64_t t = start; t < start + 366 * 86400; t += 1800) {
            ASSERT_EQ(berlin.offsetAt(t), rule.offsetAt(t)) << t;
            ASSERT_EQ(berlin.instantOf(t), rule.instantOf(t)) << t;
        }
    }
    // Before summer time was kept, 1970: standard time all year.
    EXPECT_EQ(berlin.offsetAt(logs::daysFromCivil(1970, 7, 1) * 86400), 3600);
}

TEST(TimeZone, AnUnknownOrEscapingNameIsRefused)
{
    for (const char* name : {"Mars/Olympus_Mons", "../../etc/passwd", "/etc/passwd", "", "Europe/../Berlin"})
        EXPECT_THROW(logs::TimeZone::named(name), std::runtime_error) << name;
}

} // namespace
