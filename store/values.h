#pragma once

// A reading's inputs and results as the one text the store keeps them in: a JSON array of
// [key, kind, shown, unit, plain, exact] arrays, kind "input" or "result", empty texts at the end of
// an array left out (it has at least key, kind and shown). JSON, so that the text is
// readable in any database tool and any server database can take it apart.

#include "store/store.h"

#include <string>
#include <string_view>
#include <vector>

namespace store {

// Appends the values' text to `out`.
void encodeValues(const std::vector<ReadingValue>& values, std::string& out);
// The values of a text encodeValues wrote; false for any other text.
bool decodeValues(std::string_view text, std::vector<ReadingValue>& values);

// Appends `text` as a JSON string (quoted, escaped; invalid UTF-8 bytes become U+FFFD).
void appendJsonString(std::string& out, std::string_view text);

} // namespace store
