#pragma once

// `veltrix-calc store`: the store of kept readings from the command line. The options are read in
// store_cli.cpp; these run them. Plain C++ in and out: only this folder's
// library links the store (and so Qt Core and Qt SQL), and the rest of the command line stays free
// of Qt.

#include "cli/batch.h"

#include "model/number_format.h"

#include "store/log_import.h"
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

struct ImportRequest : store::LogReadings {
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

// Copies the store at `from` (a file or a server location) into the one at `to`, what `to` lacks by
// identity (store/copy.h), saying each merge and each change kept, then the counts, on `out`.
// Throws store::StoreError.
void copy(const std::string& from, const std::string& to, std::FILE* out);

} // namespace cli::store_command
