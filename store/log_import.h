#pragma once

// A log imported into the store: every row the logs library computes (logs/log.h) kept as a reading
// with its inputs, its results and the exact efficiency, the rows that could not be computed told and
// not stored. The command line's `store import` and the window's Import Log both import through it.
// Apart from the store itself, so that the store stays storage alone.

#include "store/store.h"

#include "logs/log.h"
#include "logs/options.h"

#include "model/number_format.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace store {

// What every reading of one imported log is given alike.
struct LogReadings {
    std::string label;
    std::string technician;
    std::string note;
    std::string takenAt; // ISO 8601 UTC (text::utcNow); the rows of a log without date or time get it
    std::string logName; // as the user named it, kept as each reading's source
};

// Every row of `log` that could be computed added to `import` as a reading given what `readings`
// says; the caller commits. Throws what Import::add and Log::run throw.
logs::LogCounts importLogRows(Import& import, logs::Log& log, const LogReadings& readings,
                              const model::NumberFormat& format);

// The import was cancelled before it committed: none of its readings were kept.
class ImportCancelled : public std::runtime_error {
public:
    ImportCancelled()
        : std::runtime_error("the import was cancelled")
    {
    }
};

// What an import run for the window tells while it runs, on the thread that runs it.
struct LogImportEvents {
    // The bytes of the log read so far and the log's size (0 when it has none, as a pipe).
    std::function<void(std::uint64_t bytesRead, std::uint64_t totalBytes)> progress;
    // A row that could not be computed: its line and the message that follows "line N: ".
    std::function<void(long long line, const std::string& message)> rowFailed;
    // How the log was read, said once ("line 4: the input is not UTF-8; ...").
    std::function<void(const std::string& message)> notice;
    // Set from any thread to stop the import; it is seen at the next row or progress.
    const std::atomic<bool>* cancel = nullptr;
};

// Imports the log at `logPath` into an existing boiler of `s` as `veltrix-calc store import` does, with the same
// columns read and the same readings stored, each given what `readings` says; the rows that could
// be computed in one transaction, committed only once the whole log is read. Throws ImportCancelled
// when `events.cancel` is set, StoreError, or std::runtime_error naming the log when it cannot
// be opened or read or the batch refuses it; in every case nothing is stored. An exception thrown by
// an event ends the import the same way.
logs::LogCounts importLogFile(Store& s, Id boiler, const std::string& logPath, const LogReadings& readings,
                              const logs::LogOptions& defaults, const model::NumberFormat& format,
                              const LogImportEvents& events);

} // namespace store
