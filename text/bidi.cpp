#include "text/bidi.h"

#include "text/utf8.h"

namespace text {

bool startsWithBidiControl(std::string_view text)
{
    const std::size_t length = utf8SequenceLength(text);
    if (length < 2)
        return false;
    const auto byte = [&text](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    const char32_t c = length == 2   ? ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F)
                       : length == 3 ? ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F)
                                     : ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                                           (byte(3) & 0x3F);
    return isBidiControl(c);
}

} // namespace text
