#pragma once

#include <string>
#include <string_view>

namespace text {

// A byte as the text the command line shows it in where it may not go as it is: "\x1b".
std::string hexEscape(unsigned char c);

// Appends `text` as a JSON string, valid UTF-8 whatever the bytes: the quote and the backslash
// escaped, control characters as \u0000, and a byte that is no part of a UTF-8 character as the
// text \xNN (its backslash escaped), as standard error shows it. Every other byte goes as it is.
void appendJsonString(std::string& out, std::string_view text);
std::string jsonString(std::string_view text);

} // namespace text
