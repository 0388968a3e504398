#pragma once

#include "logs/time_zone.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace logs {

// Which of a date's first two numbers is the day, where the form does not say (25/03/2026, 03-25-2026).
enum class DateOrder { DayFirst, MonthFirst };

// A date or time text that is not one; what() says why.
class TimeTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A time as a log's cells give it: seconds since 1970-01-01T00:00:00 of its wall clock, and the
// offset from UTC when the text says it (a trailing Z or +01:00).
struct WallTime {
    std::int64_t seconds = 0;
    std::optional<long> offset;
};

// What a date cell tells of the order of day and month: a first number above 12 is a day, a second
// one a month's day; nothing for a form that says it itself (ISO, dd.mm.yyyy) or cannot tell (03/04).
std::optional<DateOrder> dateOrderOf(std::string_view cell);
// Whether the cell starts with a date whose order only a log or a locale can decide.
bool needsDateOrder(std::string_view cell);

// A log's date and time cells read as a wall-clock time: the date as 2026-03-14, 14.03.2026,
// 14.03.26, 03/14/2026 or 14/03/2026 (by `order`); the time as 09:26, 09:26:53, 9:26:53.250 or
// with AM or PM; both in one cell ("2026-03-14T09:26:53Z", "14.03.2026 09:26") or a cell each.
// A time cell that holds a date as well is read alone. A date without a time is its midnight.
// Throws TimeTextError.
WallTime readWallTime(std::string_view dateCell, std::string_view timeCell, DateOrder order);

// The UTC instant of a wall-clock time in `zone` (its own offset when it gives one), as ISO 8601
// text; throws TimeTextError for a time the zone's clock skipped.
std::string utcTextOf(const WallTime& time, const TimeZone& zone);

// A day and month order in words, for the notice that says how a log's dates are read.
const char* dateOrderText(DateOrder order);

} // namespace logs
