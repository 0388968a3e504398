#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The bidirectional controls: the Arabic letter mark, the left-to-right and right-to-left marks,
// the embeddings and overrides with their pop, and the isolates with theirs. A text that holds one
// can reorder what is shown around it, so the windows isolate or drop them.
constexpr bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether UTF-8 `text` starts with a bidirectional control.
bool startsWithBidiControl(std::string_view text);

} // namespace text
