#pragma once

// `veltrix-calc store`: the store of kept readings from the command line. The options are read in
// cli/main.cpp, as every command's are; these run them. Plain C++ in and out: only this folder's
// library links the store (and so Qt Core and Qt SQL), and the rest of the command line stays free
// of Qt.

#include "cli/batch.h"

#include "model/number_format.h"

#include "store/store.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace cli::store_command {

// The store's file when --database names none: the window's, in the user's data folder.
std::string defaultDatabase();

// What every reading of one imported log is given alike.
struct LogReadings {
    std::string label;
    std::string technician;
    std::string note;
    std::string takenAt; // ISO 8601 UTC; every row of the log gets it
    std::string logName; // as the user named it, kept as each reading's source
};

struct ImportRequest : LogReadings {
    std::string database;
    std::string site;
    std::string boiler;
    std::string boilerFuel; // the fuel of a boiler the import makes
};

// Imports a log through the batch reader into the boiler (made, with its site, when there is none),
// all rows that could be computed in one transaction; failed rows are told to `listener` and not
// stored. Throws store::StoreError, std::runtime_error (a refused log, as the batch refuses it) or
// CsvReadError.
BatchCounts importLog(const ImportRequest& request, Batch& batch, const model::NumberFormat& format);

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

// Imports the log at `logPath` into an existing boiler of `s` as importLog does, with the same
// columns read and the same readings stored, each given what `readings` says; the rows that could
// be computed in one transaction, committed only once the whole log is read. Throws ImportCancelled
// when `events.cancel` is set, store::StoreError, or std::runtime_error naming the log when it cannot
// be opened or read or the batch refuses it; in every case nothing is stored. An exception thrown by
// an event ends the import the same way.
BatchCounts importLogFile(store::Store& s, store::Id boiler, const std::string& logPath, const LogReadings& readings,
                          const BatchDefaults& defaults, const model::NumberFormat& format,
                          const LogImportEvents& events);

enum class ListWhat { Sites, Boilers, Readings };
enum class ListForm { Csv, Json };
// Writes the list to `out`: every site, the boilers of one site (or all), the readings of one boiler.
// CSV cells that a spreadsheet would run as a formula are made inert as Copy Results makes them
// (a number of `format` or a plain one is left as it is), control characters written as \x00.
// Throws store::StoreError, or std::runtime_error naming a site or boiler that is not there.
void list(const std::string& database, ListWhat what, ListForm form, const std::optional<std::string>& site,
          const std::optional<std::string>& boiler, const model::NumberFormat& format, std::FILE* out);

// Whether `output` is the store at `database` or one of its side files, however either is named.
bool isTheStore(const std::string& database, const std::string& output);

// The whole store as one JSON file, and a file of that form added to the store.
void exportBackup(const std::string& database, std::FILE* out);
void importBackup(const std::string& database, const std::string& backupFile);

} // namespace cli::store_command
