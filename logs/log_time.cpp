#include "logs/log_time.h"

#include "text/utc_time.h"

#include <cctype>

namespace logs {

namespace {

// A text read a piece at a time, blanks skipped where a form allows them.
class Scan {
public:
    explicit Scan(std::string_view text)
        : m_text(text)
    {
    }
    bool atEnd() const { return m_at == m_text.size(); }
    std::size_t at() const { return m_at; }
    void reset(std::size_t at) { m_at = at; }
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool take(char c)
    {
        if (peek() == c && !atEnd()) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool takeFolded(char lower)
    {
        if (!atEnd() && std::tolower(static_cast<unsigned char>(peek())) == lower) {
            ++m_at;
            return true;
        }
        return false;
    }
    void blanks()
    {
        while (peek() == ' ' || peek() == '\t')
            ++m_at;
    }
    // Up to `most` digits: their value and how many there were.
    std::pair<int, int> digits(int most)
    {
        int value = 0, count = 0;
        while (count < most && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (peek() - '0');
            ++m_at;
            ++count;
        }
        return {value, count};
    }
    std::string_view rest() const { return m_text.substr(m_at); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

struct Date {
    int year = 0, month = 0, day = 0;
};

// The three numbers of a date and its separator, as they stand; nullopt when the text does not start with one.
struct DateParts {
    int first = 0, second = 0, third = 0;
    int firstDigits = 0, thirdDigits = 0;
    char separator = 0;
};

std::optional<DateParts> dateParts(Scan& s)
{
    const std::size_t start = s.at();
    DateParts p;
    const auto [a, an] = s.digits(4);
    const char sep = s.peek();
    if (an == 0 || (sep != '.' && sep != '/' && sep != '-')) {
        s.reset(start);
        return std::nullopt;
    }
    s.take(sep);
    const auto [b, bn] = s.digits(2);
    if (bn == 0 || !s.take(sep)) {
        s.reset(start);
        return std::nullopt;
    }
    const auto [c, cn] = s.digits(4);
    if (cn == 0 || (an != 4 && cn != 4 && cn != 2) || (an == 4 && cn > 2) || (an != 4 && an > 2)) {
        s.reset(start);
        return std::nullopt;
    }
    p.first = a;
    p.firstDigits = an;
    p.second = b;
    p.third = c;
    p.thirdDigits = cn;
    p.separator = sep;
    return p;
}

bool yearFirst(const DateParts& p)
{
    return p.firstDigits == 4;
}

bool ordered(const DateParts& p)
{
    return yearFirst(p) || p.separator == '.';
}

Date dateOf(const DateParts& p, DateOrder order)
{
    Date d;
    if (yearFirst(p)) {
        d.year = p.first;
        d.month = p.second;
        d.day = p.third;
    } else {
        // A two-digit year is of this century: loggers write the year of the reading.
        d.year = p.thirdDigits == 2 ? 2000 + p.third : p.third;
        const bool dayFirst = p.separator == '.' || order == DateOrder::DayFirst;
        d.day = dayFirst ? p.first : p.second;
        d.month = dayFirst ? p.second : p.first;
    }
    if (d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > static_cast<int>(daysInMonth(d.year, static_cast<unsigned>(d.month))))
        throw TimeTextError("is not a date");
    return d;
}

std::string_view trimmedCell(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "09:26", "9:26:53", "09:26:53.250", with AM or PM and a zone's offset after them; the seconds of
// the day, the offset into `offset`. The whole rest of the text must be the time.
long timeOf(Scan& s, std::optional<long>& offset)
{
    const auto [h, hn] = s.digits(2);
    if (hn == 0 || !s.take(':'))
        throw TimeTextError("is not a time");
    const auto [m, mn] = s.digits(2);
    if (mn != 2)
        throw TimeTextError("is not a time");
    int sec = 0;
    if (s.take(':')) {
        const auto [v, vn] = s.digits(2);
        if (vn != 2)
            throw TimeTextError("is not a time");
        sec = v;
        if (s.take('.') || s.take(',')) { // parts of a second: the reading's second is enough
            if (s.digits(9).second == 0)
                throw TimeTextError("is not a time");
        }
    }
    s.blanks();
    int hour = h;
    const std::size_t beforeHalf = s.at();
    const bool am = s.takeFolded('a'), pm = !am && s.takeFolded('p');
    if (am || pm) {
        s.take('.');
        if (!s.takeFolded('m')) {
            s.reset(beforeHalf);
            throw TimeTextError("is not a time");
        }
        s.take('.');
        if (h < 1 || h > 12)
            throw TimeTextError("is not a time: the hour of a 12-hour clock is 1 to 12");
        hour = h % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || m > 59 || sec > 59)
        throw TimeTextError("is not a time");
    s.blanks();
    if (s.takeFolded('z')) {
        offset = 0;
    } else if (s.peek() == '+' || s.peek() == '-') {
        const long sign = s.take('-') ? -1 : (s.take('+'), 1);
        const auto [oh, ohn] = s.digits(2);
        s.take(':');
        const auto [om, omn] = s.digits(2);
        if (ohn != 2 || omn != 2 || oh > 14 || om > 59)
            throw TimeTextError("is not a time: the offset from UTC is written +01:00");
        offset = sign * (oh * 3600L + om * 60L);
    }
    s.blanks();
    if (!s.atEnd())
        throw TimeTextError("is not a time");
    return hour * 3600L + m * 60L + sec;
}

} // namespace

std::optional<DateOrder> dateOrderOf(std::string_view cell)
{
    Scan s(trimmedCell(cell));
    const auto p = dateParts(s);
    if (!p || ordered(*p))
        return std::nullopt;
    if (p->first > 12 && p->second <= 12)
        return DateOrder::DayFirst;
    if (p->second > 12 && p->first <= 12)
        return DateOrder::MonthFirst;
    return std::nullopt;
}

bool needsDateOrder(std::string_view cell)
{
    Scan s(trimmedCell(cell));
    const auto p = dateParts(s);
    return p && !ordered(*p);
}

WallTime readWallTime(std::string_view dateCell, std::string_view timeCell, DateOrder order)
{
    dateCell = trimmedCell(dateCell);
    timeCell = trimmedCell(timeCell);
    // A time cell that starts with a date is the whole time; else the date cell gives the day.
    Scan timeScan(timeCell);
    const bool timeHoldsDate = dateParts(timeScan).has_value();
    timeScan.reset(0);
    Scan dateScan(timeHoldsDate ? timeCell : dateCell);
    if (dateScan.atEnd())
        throw TimeTextError("has no date");
    const auto parts = dateParts(dateScan);
    if (!parts)
        throw TimeTextError("is not a date");
    const Date date = dateOf(*parts, order);
    WallTime wall;
    long seconds = 0;
    // After the date: the end, or a T or blanks (and a comma) before the time.
    const bool dateHasMore = !dateScan.atEnd();
    if (dateHasMore) {
        if (!dateScan.take('T') && !dateScan.take('t')) {
            dateScan.take(',');
            const std::size_t before = dateScan.at();
            dateScan.blanks();
            if (dateScan.at() == before && !dateScan.atEnd())
                throw TimeTextError("is not a date");
        }
        if (!dateScan.atEnd())
            seconds = timeOf(dateScan, wall.offset);
        if (!timeHoldsDate && !timeCell.empty())
            throw TimeTextError("has a time in the date column and in the time column");
    } else if (!timeHoldsDate && !timeCell.empty()) {
        seconds = timeOf(timeScan, wall.offset);
    }
    wall.seconds =
        daysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day)) * 86400 + seconds;
    return wall;
}

std::string utcTextOf(const WallTime& time, const TimeZone& zone)
{
    std::int64_t instant = 0;
    if (time.offset) {
        instant = time.seconds - *time.offset;
    } else {
        const auto found = zone.instantOf(time.seconds);
        if (!found)
            throw TimeTextError("is a time the clock skipped in " + zone.name() +
                                " (the hour lost to daylight saving)");
        instant = *found;
    }
    return text::utcText(static_cast<std::time_t>(instant));
}

const char* dateOrderText(DateOrder order)
{
    return order == DateOrder::DayFirst ? "day first (dd/mm/yyyy)" : "month first (mm/dd/yyyy)";
}

} // namespace logs
