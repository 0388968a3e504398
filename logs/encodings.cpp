#include "logs/encodings.h"

#include "text/utf8.h"

namespace logs {

namespace {

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

std::string wideEncoding(std::string_view start)
{
    const auto at = [&start](std::size_t i) { return i < start.size() ? start[i] : '\x01'; };
    if (start.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
        (start.size() >= 4 && at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0))
        return "UTF-32 (little-endian)";
    if (start.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4) ||
        (start.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0))
        return "UTF-32 (big-endian)";
    if (start.substr(0, 2) == "\xFF\xFE" || (start.size() >= 4 && at(0) != 0 && at(1) == 0 && at(3) == 0))
        return "UTF-16 (little-endian)";
    if (start.substr(0, 2) == "\xFE\xFF" || (start.size() >= 4 && at(0) == 0 && at(1) != 0 && at(2) == 0))
        return "UTF-16 (big-endian)";
    return {};
}

std::string fromWindows1252(std::string_view text)
{
    static constexpr unsigned kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        text::appendUtf8(out, u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : u);
    }
    return out;
}

std::optional<std::string> Utf8Fields::convert(CsvRecord& record)
{
    std::optional<std::string> notice;
    if (record.ascii)
        return notice;
    for (std::size_t i = 0; i < record.fieldCount; ++i) {
        std::string& field = record.fields[i];
        if (isAscii(field) || text::isUtf8(field))
            continue;
        field = fromWindows1252(field);
        if (!m_said) {
            m_said = true;
            notice = "line " + std::to_string(record.line) +
                     ": the input is not UTF-8; its bytes are read as Windows-1252 and written as UTF-8";
        }
    }
    return notice;
}

} // namespace logs
