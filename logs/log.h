#pragma once

// logs/ reads analyzer logs, standard C++ on the calculator model alone:
//   logs/csv_reader.h  the CSV reader: any source of bytes, a record at a time, in constant memory
//   logs/encodings.h   the encodings a log comes in: UTF-8, Windows-1252, UTF-16 and UTF-32 refused
//   logs/columns.h     the header's columns and the reading each holds, with the units it names
//   logs/row.h         a row to a reading, and to the efficiency and flue gas figures it gives
//   logs/options.h     what a read assumes where the log says nothing; a row as a caller keeps it
//   logs/log_time.h    a row's date and time cells read as a time, the order of day and month
//   logs/time_zone.h   a wall clock's zone from the system's zone files or a TZ rule, to UTC
//   logs/survey.h      a log's header as the options that read it, and its first rows, before an import
//   logs/log.h         a log read and computed block by block on several threads, in order (this file)
// The batch (cli/batch.h) writes a log's rows back with their results; the store's import
// (store/log_import.h) keeps them as readings.

#include "logs/csv_reader.h"
#include "logs/options.h"
#include "logs/row.h"

#include "model/number_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace logs {

// A block of rows read in order, and what computing it gave: its output text, and its messages with
// the rows they belong to, said in order when the block is written.
struct Block {
    std::vector<CsvRecord> rows;
    std::size_t count = 0;
    std::uint64_t bytesConsumed = 0;                           // of the input, after the block's last row
    std::optional<std::pair<std::size_t, std::string>> notice; // (row, message)

    std::string out;
    std::vector<std::pair<std::size_t, std::string>> failures; // (row, message)
    std::vector<LogRow> kept;                                  // instead of out, for a run into a RowSink
};

// A log in two steps, so that everything that can refuse it is known before the first row is
// computed: the constructor reads and checks the header (throwing std::runtime_error when the
// input is empty, UTF-16 or UTF-32, or its columns are not right (see mapHeader), or CsvReadError),
// run() computes every row.
class Log {
public:
    Log(std::FILE* input, const LogOptions& options, const model::NumberFormat& format, LogListener* listener);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Every row handed to `sink` in the log's order, failed ones too; the listener hears the failed
    // rows, the notices and the progress. Throws CsvReadError when the input fails.
    LogCounts run(RowSink& sink);

    const CsvRecord& header() const;
    const Columns& columns() const;
    char delimiter() const; // as given, or as decided from the header
    const LogOptions& options() const;

protected:
    // Computes a block's rows, on a thread of the run, with a processor of that thread's own.
    using ComputeBlock = std::function<void(Block& block, const RowProcessor& processor)>;
    // Takes a computed block, in the log's order, on the calling thread, after its messages are said.
    using DeliverBlock = std::function<void(Block& block)>;
    // Reads the log in blocks, computes up to options().threads blocks at once and delivers them in
    // the order they were read. An exception from either ends the run once no thread works on a block.
    LogCounts runBlocks(const ComputeBlock& compute, const DeliverBlock& deliver);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace logs
