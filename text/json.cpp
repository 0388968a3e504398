#include "text/json.h"

#include "text/utf8.h"

namespace text {

namespace {

constexpr const char* kHex = "0123456789abcdef";

} // namespace

std::string hexEscape(unsigned char c)
{
    return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    // Runs of bytes that go out as they are are copied whole: a store's export writes millions.
    std::size_t plainFrom = 0;
    const auto flush = [&](std::size_t to) { out.append(text.substr(plainFrom, to - plainFrom)); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t length = utf8SequenceLength(text.substr(i))) {
                i += length;
                continue;
            }
        }
        flush(i);
        if (c >= 0x80) {
            out += '\\';
            out += hexEscape(c);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        plainFrom = ++i;
    }
    flush(text.size());
    out += '"';
}

std::string jsonString(std::string_view text)
{
    std::string out;
    appendJsonString(out, text);
    return out;
}

} // namespace text
