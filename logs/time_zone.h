#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace logs {

// Days since 1970-01-01 of a day of the Gregorian calendar, and the days of a month.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
unsigned daysInMonth(std::int64_t year, unsigned month);

// A place's clock rules, as the system's time zone files and the TZ variable give them: the offset
// from UTC at any instant, and the instant of a wall-clock time read from a log. Read once per log
// and then only read, so the threads of a run share it.
class TimeZone {
public:
    // The machine's zone: the TZ variable when set, else /etc/localtime, else UTC.
    static TimeZone local();
    // A zone by its name ("Europe/Berlin", "UTC") from the system's zone files, or a POSIX rule
    // ("CET-1CEST,M3.5.0,M10.5.0/3"). Throws std::runtime_error naming an unknown one.
    static TimeZone named(const std::string& name);
    static TimeZone utc();

    // What the zone was given as, for messages.
    const std::string& name() const { return m_name; }

    // Seconds east of UTC at the instant `utc` (seconds since 1970-01-01T00:00:00Z).
    long offsetAt(std::int64_t utc) const;

    // The instant of a wall-clock time, given as seconds since 1970-01-01T00:00:00 of the wall
    // clock. A time the clock passed twice (the hour repeated when daylight saving ends) is the
    // earlier instant; a time it skipped (the hour lost when it starts) is none.
    std::optional<std::int64_t> instantOf(std::int64_t wallClock) const;

    // The rule of the clock after the zone file's last change, in the TZ variable's form.
    struct Rule {
        long standardOffset = 0; // seconds east of UTC
        bool daylight = false;
        long daylightOffset = 0;
        // A change of the clock: a month, week (5 is the last) and weekday (0 is Sunday), or a day of
        // the year (julian: 1 to 365, February 29 never counted; else 0 to 365), and the wall-clock
        // second of the day it happens at, in the time then in force.
        struct Change {
            enum class Kind { MonthWeekDay, Julian, DayOfYear } kind = Kind::MonthWeekDay;
            int month = 0, week = 0, weekday = 0, day = 0;
            long second = 7200;
        };
        Change start, end;
    };

private:
    long offsetByRule(std::int64_t utc) const;
    static std::optional<TimeZone> fromFile(const std::string& path, const std::string& name);
    static std::optional<Rule> parseRule(const std::string& text);

    std::string m_name = "UTC";
    std::vector<std::int64_t> m_transitions; // instants, in order
    std::vector<long> m_offsets;             // the offset from each transition on
    long m_firstOffset = 0;                  // before the first transition
    std::optional<Rule> m_rule;              // after the last transition
};

} // namespace logs
