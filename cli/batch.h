#pragma once

#include "model/number_format.h"
#include "model/reading.h"

#include "calc/kinds.h"

#include <cstdint>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace cli {

// What a batch run assumes where the file says nothing: the fuel when there is no fuel column,
// the units when neither the header nor a unit column names them, the basis of the oxygen column;
// and whether the flue gas figures are written too.
struct BatchDefaults {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::optional<char> delimiter; // decided from the header when not given
    bool flueGas = false;          // append excess_air, co2_dry, air_free_combustibles_ppm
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
    // A longer field makes its row an error (see CsvReader).
    std::size_t maxFieldBytes = std::size_t(1) << 20;
    // Blocks of rows computed at once, written in order: the output is the same for any number.
    unsigned threads = 1;
};

struct BatchCounts {
    long long rows = 0;
    long long failed = 0;
};

// Called for each bad row with its message ("line 7: ..."), and with progress now and then.
struct BatchListener {
    virtual ~BatchListener() = default;
    virtual void rowFailed(const std::string& message) = 0;
    virtual void progress(std::uint64_t bytesRead, long long rows) = 0;
    // Said once per run, not per row: how the input was read (bytes taken as Windows-1252).
    virtual void notice(const std::string& /*message*/) {}
};

// One row of a log as the batch computed it, for a caller that keeps the rows rather than writing
// them (the store's import): the readings as the log gives them, with their units and basis, and the
// efficiency as the calculator shows it with the exact value it was rounded from; or, for a row that
// could not be computed, its message ("line 7: ...") and nothing else.
struct BatchRow {
    long long line = 0;
    std::optional<std::string> error;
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
    model::FlueGasTexts flueGas; // with BatchDefaults::flueGas
};

struct BatchRowSink {
    virtual ~BatchRowSink() = default;
    // Every row in the log's order, failed ones too; an exception thrown here ends the run.
    virtual void row(const BatchRow& row) = 0;
};

// Writing the output failed; what() names the system's reason ("No space left on device").
class BatchWriteError : public std::runtime_error {
public:
    explicit BatchWriteError(int error)
        : std::runtime_error(std::strerror(error))
        , error(error)
    {
    }
    int error; // errno
};

// A batch in two steps, so that everything that can refuse a run is known before the first byte
// of output: the constructor reads and checks the header (throwing std::runtime_error as runBatch
// does, or CsvReadError), run() writes the header and every row.
class Batch {
public:
    Batch(std::FILE* input, const BatchDefaults& defaults, const model::NumberFormat& format,
          BatchListener* listener);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Throws BatchWriteError when the output cannot be written, CsvReadError when the input fails.
    BatchCounts run(std::FILE* output);
    // The same rows handed to `sink` instead of written; the listener hears what it hears above.
    BatchCounts run(BatchRowSink& sink);

private:
    BatchCounts runTo(std::FILE* output, BatchRowSink* sink);

    struct State;
    std::unique_ptr<State> m_state;
};

// Reads a CSV of readings with a header row and writes it back, every row in order with its input
// fields as read, followed by the efficiency as the calculator shows it and an error column, and
// with flueGas the excess air, dry CO2 and air-free combustibles after them. A row that cannot be
// computed gets its line number and message in the error column and goes on.
// Throws std::runtime_error when the input has no header, no columns for the temperature or the
// oxygen, two columns that could both be one reading, not a column asked for, or is UTF-16 or
// UTF-32: then nothing can be computed at all. A row with more fields than the header is an error
// row whose extra fields follow the appended columns, so that every column stays under its name.
BatchCounts runBatch(std::FILE* input, std::FILE* output, const BatchDefaults& defaults,
                     const model::NumberFormat& format, BatchListener* listener);

// The column names the batch understands, for --help.
const char* batchColumnsHelp();

} // namespace cli
