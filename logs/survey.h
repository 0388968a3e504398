#pragma once

// What a log's header says, before it is imported: the options that read it as its header gives
// them, and its first rows as they will be read, for a dialog that shows both before it starts.

#include "logs/options.h"

#include "model/number_format.h"

#include <cstdio>
#include <string>
#include <vector>

namespace logs {

struct LogSurvey {
    std::vector<std::string> captions; // the header as written
    // `base` with what the header says in its place: the delimiter, the units its captions carry,
    // the oxygen's basis ("O2 trocken"), its combustion air column, and the decimal sign that goes
    // with the delimiter.
    LogOptions options;
    // Which of those the header gave (the others are `base`'s).
    bool temperatureUnitFromHeader = false;
    bool combustiblesUnitFromHeader = false;
    bool oxygenBasisFromHeader = false;
    bool hasFuelColumn = false;
    bool hasTimeColumn = false;
};

// The decimal sign of a log's numbers by its delimiter: a point between commas (a decimal comma
// there would split the number), a comma between semicolons (as German exports write them), the
// locale's between tabs.
char decimalSignFor(char delimiter, const model::NumberFormat& locale);

// Reads the header of `input` (see Log: throws std::runtime_error or CsvReadError as it does).
LogSurvey surveyLog(std::FILE* input, const LogOptions& base, const model::NumberFormat& format);

// The first `count` rows of `input` as a Log with `options` reads and computes them (at most the
// rows of its first block), failed ones with their message.
std::vector<LogRow> previewLog(std::FILE* input, const LogOptions& options, const model::NumberFormat& format,
                               std::size_t count);

} // namespace logs
