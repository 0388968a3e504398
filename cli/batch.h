#pragma once

#include "logs/log.h"
#include "logs/options.h"

#include "model/number_format.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace cli {

// The batch reads a log as every reader of logs does (logs/log.h), and writes each row back with its
// results. Its names for what it shares with them:
using BatchDefaults = logs::LogOptions;
using BatchCounts = logs::LogCounts;
using BatchListener = logs::LogListener;
using BatchRow = logs::LogRow;
using BatchRowSink = logs::RowSink;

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
class Batch : public logs::Log {
public:
    using logs::Log::Log;

    // Throws BatchWriteError when the output cannot be written, CsvReadError when the input fails.
    BatchCounts run(std::FILE* output);
    // The same rows handed to `sink` instead of written; the listener hears what it hears above.
    using logs::Log::run;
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
