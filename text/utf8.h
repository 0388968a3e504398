#pragma once

// text/ holds the small text helpers of the program, one of each, standard C++ alone:
//   text/utf8.h       which bytes are UTF-8, a code point written as UTF-8 (this file)
//   text/json.h       a JSON string, and a byte as the \xNN text the command line shows it in
//   text/csv_field.h  a field of a CSV line, quoted where it must be
//   text/utc_time.h   a time as UTC text: ISO 8601, and the stamp of a file name
//   text/bidi.h       the bidirectional controls, one set for every text shown

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The length of the UTF-8 character at the start of `text`, or 0 when it starts with none: no
// overlong forms, no surrogates, nothing past U+10FFFF, nothing cut short. An ASCII byte is 1.
std::size_t utf8SequenceLength(std::string_view text);

// Whether every byte of `text` belongs to a UTF-8 character.
bool isUtf8(std::string_view text);

// Appends a code point (up to U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace text
