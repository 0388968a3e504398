#include "text/csv_field.h"

namespace text {

void appendCsvField(std::string& line, std::string_view field, char delimiter)
{
    bool quote = false;
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace text
