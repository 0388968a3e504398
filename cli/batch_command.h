#pragma once

// `veltrix-calc batch`, and what `store import` takes from it: the batch's options and its log opened.

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/progress.h"

#include "logs/csv_reader.h"

#include "model/number_format.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace cli {

// The options with a value that batch takes; store import takes them too, but -o.
extern const std::vector<std::string> kBatchOptions;

// The batch's options, as batch and store import take them.
BatchDefaults batchDefaultsOf(const Arguments& args, const model::NumberFormat& format);

// A read that failed, naming the input and the system's reason.
UsageError readFailure(const std::string& inputName, const logs::CsvReadError& error);

// The batch on its input, or the reason it refuses the input (header, encoding, options).
std::unique_ptr<Batch> openBatch(std::FILE* input, const std::string& inputName, const BatchDefaults& defaults,
                                 const model::NumberFormat& format, Progress& progress);

} // namespace cli
