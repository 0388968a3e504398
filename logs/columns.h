#pragma once

#include "logs/csv_reader.h"
#include "logs/options.h"

#include "calc/kinds.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

// Where each reading is in a row, and the units the header gives.
struct Columns {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t fuel = kNone, temperature = kNone, temperatureUnit = kNone, oxygen = kNone, combustibles = kNone,
                combustiblesUnit = kNone, airTemperature = kNone;
    // The gases of the emissions, in ppm, mapped only when the emissions are asked for (the
    // combustibles column is the CO).
    std::size_t nitricOxide = kNone, nitrogenDioxide = kNone, nitrogenOxides = kNone, sulfurDioxide = kNone;
    // When the row was taken: a date column, and a time column that may hold the date as well.
    std::size_t date = kNone, time = kNone;
    std::optional<calc::TemperatureUnit> headerTemperatureUnit;
    std::optional<calc::TemperatureUnit> headerAirTemperatureUnit;
    std::optional<calc::CombustiblesUnit> headerCombustiblesUnit;
    std::optional<calc::OxygenBasis> headerOxygenBasis; // "O2 trocken", "O2 dry (%)"
    // A column the header names as the combustion air's temperature, used only when chosen
    // (LogOptions::airTemperatureColumn): the first such.
    std::size_t airTemperatureFound = kNone;
    std::vector<std::string> captions; // the header as written, for messages
};

// The header's columns: each reading's by the names analyzers' exports give it (or by the column the
// options choose), with the units the captions carry. Throws std::runtime_error when the header has
// no column for the temperature or the oxygen, two columns that could both be one reading, or not a
// column asked for. Of two date or time columns the first counts.
Columns mapHeader(const CsvRecord& header, const LogOptions& options);

// Fields beyond the header's that hold something (a trailing delimiter leaves only empty ones).
bool hasExtraFields(const CsvRecord& row, std::size_t width);

// A cell without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

} // namespace logs
