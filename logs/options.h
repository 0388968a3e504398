#pragma once

#include "model/reading.h"

#include "logs/log_time.h"

#include "calc/kinds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace logs {

// What reading a log assumes where the file says nothing: the fuel when there is no fuel column,
// the units when neither the header nor a unit column names them, the basis of the oxygen column;
// and whether the flue gas figures are written too.
struct LogOptions {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::optional<char> delimiter; // decided from the header when not given
    // The decimal sign of the log's numbers ('.' or ','), the other sign then grouping thousands;
    // when not given, the run's number form, and with ';' between the fields a comma as well.
    std::optional<char> decimalSign;
    bool flueGas = false;          // append excess_air, co2_dry, air_free_combustibles_ppm
    // Read the NO, NO2, NOx and SO2 columns (ppm) and append the emissions: the air ratio, the flue
    // gas loss, the net efficiency, and each gas at the reference oxygen, in mg/m³ and in lb/MMBtu.
    bool emissions = false;
    // The combustion air: a temperature for every row, in each row's flue gas temperature unit, or
    // the caption of the column that holds it, in the unit its header gives or else the flue gas's.
    // Neither: air at 60 degrees F, where the efficiency is fitted.
    std::optional<std::string> airTemperature;
    std::optional<std::string> airTemperatureColumn;
    // The columns of the readings when the header's names do not say (or say it twice): a caption
    // as written (without regard to case) or a 1-based column number.
    std::optional<std::string> temperatureColumn;
    std::optional<std::string> oxygenColumn;
    std::optional<std::string> combustiblesColumn;
    std::optional<std::string> fuelColumn;
    // When each row was taken, for a caller that keeps the rows (the batch writes these columns back
    // as they are): the date and the time columns, found by their captions or named here (the time
    // column may hold both); the wall clock's zone, the machine's when not given; and the order of
    // day and month the locale writes, for a log whose first rows do not tell.
    std::optional<std::string> dateColumn;
    std::optional<std::string> timeColumn;
    std::optional<std::string> timeZone;
    DateOrder localeDateOrder = DateOrder::MonthFirst;
    // A longer field makes its row an error (see CsvReader).
    std::size_t maxFieldBytes = std::size_t(1) << 20;
    // Each row is one line: a quote left open costs its own line only (CsvReader::setOneLinePerRecord).
    bool oneLinePerRow = false;
    // Blocks of rows computed at once, written in order: the output is the same for any number.
    unsigned threads = 1;
};

struct LogCounts {
    long long rows = 0;
    long long failed = 0;
};

// Called for each bad row with its message ("line 7: ..."), and with progress now and then.
struct LogListener {
    virtual ~LogListener() = default;
    virtual void rowFailed(const std::string& message) = 0;
    virtual void progress(std::uint64_t bytesRead, long long rows) = 0;
    // Said once per run, not per row: how the input was read (bytes taken as Windows-1252).
    virtual void notice(const std::string& /*message*/) {}
};

// One row of a log as the batch computes it, for a caller that keeps the rows rather than writing
// them (the store's import): the readings as the log gives them, with their units and basis, and the
// efficiency as the calculator shows it with the exact value it was rounded from; or, for a row that
// could not be computed, its message ("line 7: ...") and nothing else.
struct LogRow {
    long long line = 0;
    std::optional<std::string> error;
    std::string takenAt; // ISO 8601 UTC from the log's date and time; empty for a log without them
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    std::string temperature; // the texts of the row's cells, blanks around them taken off
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    std::string oxygen;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::string combustibles; // empty without a combustibles column (then they are 0)
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    std::string airTemperature; // empty when the air is at 60 degrees F, where the efficiency is fitted
    calc::TemperatureUnit airTemperatureUnit = calc::TemperatureUnit::DegreesF;
    std::string efficiency;
    calc::Extended exactEfficiency = 0;
    std::string exactEfficiencyText; // plain decimal text that reads back to exactEfficiency exactly
    model::FlueGasTexts flueGas;     // with LogOptions::flueGas
};

struct RowSink {
    virtual ~RowSink() = default;
    // Every row in the log's order, failed ones too; an exception thrown here ends the run.
    virtual void row(const LogRow& row) = 0;
};

} // namespace logs
