#pragma once

// A reading's inputs and results as the one text the store keeps them in: a JSON array of
// [key, kind, shown, unit, plain, exact] arrays, kind "input" or "result", empty texts at the end of
// an array left out (it has at least key, kind and shown). JSON, so that the text is
// readable in any database tool and any server database can take it apart.

#include "store/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Appends the values' text to `out`.
void encodeValues(const std::vector<ReadingValue>& values, std::string& out);
// The values of a text encodeValues wrote; false for any other text.
bool decodeValues(std::string_view text, std::vector<ReadingValue>& values);

// The numbers of a reading that the trend columns keep beside its encoded values, so that SQL can
// group and compare them: its time in seconds since 1970 UTC (empty for a time that is no ISO 8601
// time), the figures of its values a trend plots and the mark of its label (model::trendValuesOf and
// model::markOf).
struct TrendFigures {
    std::optional<std::int64_t> takenUnix;
    std::optional<double> efficiency;
    std::optional<double> oxygen;
    std::optional<bool> oxygenDry;
    std::optional<double> flueTemperatureF;
    std::optional<std::string> mark;
};
TrendFigures trendFiguresOf(std::string_view takenAt, std::string_view label, const std::vector<ReadingValue>& values);

// Appends `text` as a JSON string (quoted, escaped; invalid UTF-8 bytes become U+FFFD).
void appendJsonString(std::string& out, std::string_view text);

} // namespace store
