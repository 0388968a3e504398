#include "logs/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace logs {

namespace {

constexpr std::int64_t kDay = 86400;

} // namespace

std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

namespace {

std::int64_t yearOf(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool leap(std::int64_t y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

} // namespace

unsigned daysInMonth(std::int64_t y, unsigned m)
{
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

namespace {

// The day (since 1970) a rule's change falls on in year y.
std::int64_t dayOf(const TimeZone::Rule::Change& c, std::int64_t y)
{
    using Kind = TimeZone::Rule::Change::Kind;
    const std::int64_t january1 = daysFromCivil(y, 1, 1);
    if (c.kind == Kind::Julian)
        return january1 + c.day - 1 + (leap(y) && c.day >= 60 ? 1 : 0);
    if (c.kind == Kind::DayOfYear)
        return january1 + c.day;
    const std::int64_t first = daysFromCivil(y, static_cast<unsigned>(c.month), 1);
    const int firstWeekday = static_cast<int>(((first % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    int day = 1 + (c.weekday - firstWeekday + 7) % 7 + (c.week - 1) * 7;
    while (day > static_cast<int>(daysInMonth(y, static_cast<unsigned>(c.month))))
        day -= 7;
    return first + day - 1;
}

std::int64_t bigEndian(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    if (size == 4)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

// A rule's text, read a piece at a time.
class RuleText {
public:
    explicit RuleText(const std::string& text)
        : m_text(text)
    {
    }
    bool atEnd() const { return m_at == m_text.size(); }
    bool take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    // A zone abbreviation: three or more letters, or anything between < and >.
    bool name()
    {
        if (take('<')) {
            const auto close = m_text.find('>', m_at);
            if (close == std::string::npos)
                return false;
            m_at = close + 1;
            return true;
        }
        const std::size_t from = m_at;
        while (m_at < m_text.size() &&
               ((m_text[m_at] >= 'A' && m_text[m_at] <= 'Z') || (m_text[m_at] >= 'a' && m_text[m_at] <= 'z')))
            ++m_at;
        return m_at - from >= 3;
    }

    std::optional<long> number(long most)
    {
        const std::size_t from = m_at;
        long value = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9' && m_at - from < 4)
            value = value * 10 + (m_text[m_at++] - '0');
        if (m_at == from || value > most)
            return std::nullopt;
        return value;
    }

    // [+-]hh[:mm[:ss]] as seconds.
    std::optional<long> time(long mostHours)
    {
        const long sign = take('-') ? -1 : (take('+'), 1);
        const auto h = number(mostHours);
        if (!h)
            return std::nullopt;
        long seconds = *h * 3600;
        if (take(':')) {
            const auto m = number(59);
            if (!m)
                return std::nullopt;
            seconds += *m * 60;
            if (take(':')) {
                const auto s = number(59);
                if (!s)
                    return std::nullopt;
                seconds += *s;
            }
        }
        return sign * seconds;
    }

    std::optional<TimeZone::Rule::Change> change()
    {
        using Kind = TimeZone::Rule::Change::Kind;
        TimeZone::Rule::Change c;
        if (take('M')) {
            const auto m = number(12);
            if (!m || *m < 1 || !take('.'))
                return std::nullopt;
            const auto w = number(5);
            if (!w || *w < 1 || !take('.'))
                return std::nullopt;
            const auto d = number(6);
            if (!d)
                return std::nullopt;
            c.month = static_cast<int>(*m);
            c.week = static_cast<int>(*w);
            c.weekday = static_cast<int>(*d);
        } else {
            const bool julian = take('J');
            const auto day = number(365);
            if (!day || (julian && *day < 1))
                return std::nullopt;
            c.kind = julian ? Kind::Julian : Kind::DayOfYear;
            c.day = static_cast<int>(*day);
        }
        if (take('/')) {
            const auto at = time(167);
            if (!at)
                return std::nullopt;
            c.second = *at;
        }
        return c;
    }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
};

// Names a user gives stay inside the zone folder.
bool safeZoneName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
        return false;
    std::size_t from = 0;
    while (from <= name.size()) {
        const std::size_t slash = std::min(name.find('/', from), name.size());
        const std::string part = name.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..")
            return false;
        from = slash + 1;
    }
    return true;
}

const char* zoneFolder()
{
    return "/usr/share/zoneinfo/";
}

} // namespace

TimeZone TimeZone::utc()
{
    return TimeZone();
}

std::optional<TimeZone::Rule> TimeZone::parseRule(const std::string& text)
{
    RuleText t(text);
    Rule rule;
    if (!t.name())
        return std::nullopt;
    const auto standard = t.time(24);
    if (!standard)
        return std::nullopt;
    rule.standardOffset = -*standard; // the rule counts west of UTC
    if (t.atEnd())
        return rule;
    if (!t.name())
        return std::nullopt;
    rule.daylight = true;
    rule.daylightOffset = rule.standardOffset + 3600;
    if (t.peek() != ',' && !t.atEnd()) {
        const auto daylight = t.time(24);
        if (!daylight)
            return std::nullopt;
        rule.daylightOffset = -*daylight;
    }
    if (t.atEnd()) { // no dates given: the rule POSIX systems take then
        rule.start = {Rule::Change::Kind::MonthWeekDay, 3, 2, 0, 0, 7200};
        rule.end = {Rule::Change::Kind::MonthWeekDay, 11, 1, 0, 0, 7200};
        return rule;
    }
    if (!t.take(','))
        return std::nullopt;
    const auto start = t.change();
    if (!start || !t.take(','))
        return std::nullopt;
    const auto end = t.change();
    if (!end || !t.atEnd())
        return std::nullopt;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

std::optional<TimeZone> TimeZone::fromFile(const std::string& path, const std::string& name)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kHeader = 44;
    if (bytes.size() < kHeader || bytes.compare(0, 4, "TZif") != 0)
        return std::nullopt;

    struct Counts {
        std::int64_t isut, isstd, leap, time, type, chars;
    };
    const auto countsAt = [&bytes](std::size_t at) {
        return Counts{bigEndian(bytes, at + 20, 4), bigEndian(bytes, at + 24, 4), bigEndian(bytes, at + 28, 4),
                      bigEndian(bytes, at + 32, 4), bigEndian(bytes, at + 36, 4), bigEndian(bytes, at + 40, 4)};
    };
    const auto dataSize = [](const Counts& c, std::int64_t timeSize) {
        return c.time * timeSize + c.time + c.type * 6 + c.chars + c.leap * (timeSize + 4) + c.isstd + c.isut;
    };
    Counts counts = countsAt(0);
    if (counts.time < 0 || counts.type < 1 || counts.chars < 0 || counts.leap < 0 || counts.isstd < 0 ||
        counts.isut < 0)
        return std::nullopt;
    std::size_t at = kHeader;
    std::int64_t timeSize = 4;
    const bool version2 = bytes[4] >= '2';
    if (version2) { // the 64-bit block follows the 32-bit one
        at += static_cast<std::size_t>(dataSize(counts, 4));
        if (bytes.size() < at + kHeader || bytes.compare(at, 4, "TZif") != 0)
            return std::nullopt;
        counts = countsAt(at);
        if (counts.time < 0 || counts.type < 1 || counts.chars < 0 || counts.leap < 0 || counts.isstd < 0 ||
            counts.isut < 0)
            return std::nullopt;
        at += kHeader;
        timeSize = 8;
    }
    if (bytes.size() < at + static_cast<std::size_t>(dataSize(counts, timeSize)))
        return std::nullopt;

    TimeZone zone;
    zone.m_name = name;
    const auto times = at;
    const auto indices = times + static_cast<std::size_t>(counts.time * timeSize);
    const auto types = indices + static_cast<std::size_t>(counts.time);
    const auto offsetOfType = [&](std::size_t type) {
        return static_cast<long>(bigEndian(bytes, types + type * 6, 4));
    };
    zone.m_firstOffset = offsetOfType(0);
    for (std::int64_t i = 0; i < counts.time; ++i) {
        const auto type = static_cast<unsigned char>(bytes[indices + static_cast<std::size_t>(i)]);
        if (type >= counts.type)
            return std::nullopt;
        zone.m_transitions.push_back(
            bigEndian(bytes, times + static_cast<std::size_t>(i * timeSize), static_cast<std::size_t>(timeSize)));
        zone.m_offsets.push_back(offsetOfType(type));
    }
    if (version2) {
        const std::size_t footer = at + static_cast<std::size_t>(dataSize(counts, timeSize));
        if (footer < bytes.size() && bytes[footer] == '\n') {
            const auto close = bytes.find('\n', footer + 1);
            if (close != std::string::npos && close > footer + 1)
                zone.m_rule = parseRule(bytes.substr(footer + 1, close - footer - 1));
        }
    }
    return zone;
}

TimeZone TimeZone::named(const std::string& name)
{
    if (safeZoneName(name)) {
        if (auto zone = fromFile(zoneFolder() + name, name))
            return *zone;
    }
    if (auto rule = parseRule(name)) {
        TimeZone zone;
        zone.m_name = name;
        zone.m_firstOffset = rule->standardOffset;
        zone.m_rule = rule;
        return zone;
    }
    throw std::runtime_error(
        "unknown time zone '" + name +
        "': give a zone's name (such as Europe/Berlin) or a rule (such as CET-1CEST,M3.5.0,M10.5.0/3)");
}

TimeZone TimeZone::local()
{
    if (const char* tz = std::getenv("TZ")) {
        std::string name = tz;
        if (!name.empty() && name.front() == ':')
            name.erase(0, 1);
        if (!name.empty() && name.front() == '/') {
            if (auto zone = fromFile(name, name))
                return *zone;
        } else if (!name.empty()) {
            try {
                return named(name);
            } catch (const std::runtime_error&) {
            }
        }
        return utc(); // as the C library takes a TZ it cannot read
    }
    if (auto zone = fromFile("/etc/localtime", "the machine's time zone"))
        return *zone;
    return utc();
}

long TimeZone::offsetByRule(std::int64_t utc) const
{
    const Rule& r = *m_rule;
    if (!r.daylight)
        return r.standardOffset;
    const std::int64_t year = yearOf((utc + r.standardOffset) / kDay - ((utc + r.standardOffset) % kDay < 0));
    const std::int64_t start = dayOf(r.start, year) * kDay + r.start.second - r.standardOffset;
    const std::int64_t end = dayOf(r.end, year) * kDay + r.end.second - r.daylightOffset;
    const bool daylight = start < end ? (utc >= start && utc < end) : !(utc >= end && utc < start);
    return daylight ? r.daylightOffset : r.standardOffset;
}

long TimeZone::offsetAt(std::int64_t utc) const
{
    if (m_transitions.empty() || utc >= m_transitions.back()) {
        if (m_rule)
            return offsetByRule(utc);
        return m_transitions.empty() ? m_firstOffset : m_offsets.back();
    }
    const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), utc);
    if (after == m_transitions.begin())
        return m_firstOffset;
    return m_offsets[static_cast<std::size_t>(after - m_transitions.begin() - 1)];
}

std::optional<std::int64_t> TimeZone::instantOf(std::int64_t wallClock) const
{
    // The offsets in force around the time: a clock is never changed twice within two days.
    std::optional<std::int64_t> earliest;
    for (const std::int64_t around : {-2 * kDay, std::int64_t(0), 2 * kDay}) {
        const long offset = offsetAt(wallClock + around);
        const std::int64_t instant = wallClock - offset;
        if (offsetAt(instant) == offset && (!earliest || instant < *earliest))
            earliest = instant;
    }
    return earliest;
}

} // namespace logs
