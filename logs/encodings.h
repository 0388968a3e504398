#pragma once

#include "logs/csv_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace logs {

// The wide encodings a log must not be taken for bytes in: by byte-order mark, else by the NULs
// that ASCII text has in them ("UTF-16 (little-endian)"). Empty when the start is none of them.
std::string wideEncoding(std::string_view start);

// Windows-1252 text in UTF-8. The five bytes it leaves unassigned keep their own code points, as
// the system's converter does.
std::string fromWindows1252(std::string_view text);

// Fields that are not UTF-8 are Windows-1252, as German exports write the degree sign.
class Utf8Fields {
public:
    // Makes every field of the record UTF-8. The first record of a log that has such a field gets
    // the notice to say, once: "line 4: the input is not UTF-8; ...".
    std::optional<std::string> convert(CsvRecord& record);

private:
    bool m_said = false;
};

} // namespace logs
