#include "text/utc_time.h"

namespace text {

namespace {

void appendDigits(std::string& out, int value, int digits)
{
    std::string piece(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && value > 0; --i, value /= 10)
        piece[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    out += piece;
}

} // namespace

std::string utcText(std::time_t time, UtcForm form)
{
    std::tm utc{};
    gmtime_r(&time, &utc);
    const bool iso = form == UtcForm::Iso;
    std::string out;
    appendDigits(out, utc.tm_year + 1900, 4);
    if (iso)
        out += '-';
    appendDigits(out, utc.tm_mon + 1, 2);
    if (iso)
        out += '-';
    appendDigits(out, utc.tm_mday, 2);
    out += iso ? 'T' : '-';
    appendDigits(out, utc.tm_hour, 2);
    if (iso)
        out += ':';
    appendDigits(out, utc.tm_min, 2);
    if (iso)
        out += ':';
    appendDigits(out, utc.tm_sec, 2);
    if (iso)
        out += 'Z';
    return out;
}

std::string utcNow(UtcForm form)
{
    return utcText(std::time(nullptr), form);
}

} // namespace text
