#pragma once

// The CSV reader is the logs library's (logs/csv_reader.h); these names stay for the window's tests
// that read back the CSV files the windows write, until they name it there.
#include "logs/csv_reader.h"

namespace cli {

using logs::CsvReadError;
using logs::CsvReader;
using logs::CsvRecord;

} // namespace cli
