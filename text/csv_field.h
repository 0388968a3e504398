#pragma once

#include <string>
#include <string_view>

namespace text {

// Appends one field to a CSV line as RFC 4180 writes it: quoted, its quotes doubled, when it holds
// the delimiter, a quote or a line end; else as it is.
void appendCsvField(std::string& line, std::string_view field, char delimiter = ',');

} // namespace text
