#pragma once

// A command of veltrix-calc: its words, its options, its part of --help, and what runs it. The
// dispatcher (main.cpp) reads the command line, checks the options against the command's and runs it.
//   cli/flows.cpp              efficiency, fuel-cost, what-if: the calculator's three flows (run.h)
//   cli/batch_command.h        batch: a whole analyzer log (batch.h), through a temporary output file
//   cli/store/                 store: the store of kept readings; run only where the store is built
//   cli/arguments.h            the words of the command line and the options the commands share
//   cli/output.h               messages on standard error, a flow's result as text or JSON
//   cli/progress.h             the progress bar of a batch or an import
//   cli/output_file.h          an output file that takes its name only once it is whole

#include "cli/arguments.h"

#include "model/number_format.h"

#include <string>
#include <vector>

namespace cli {

constexpr int kSuccess = 0;
constexpr int kCalculationError = 1;
constexpr int kUsageError = 2;

struct Command {
    std::vector<std::string> names; // the words that choose it (the flows share their options and help)
    const char* synopsis;           // its lines under "Usage:"
    const char* options;            // its options in --help
    const char* notes;              // a paragraph of its own after every command's options, or ""
    // The options with a value that `name` takes, besides --locale, which every command takes.
    std::vector<std::string> (*optionsOf)(const std::string& name);
    // Refuses a flag it does not take (a usage error); nullptr when it takes them all.
    void (*checkFlags)(const Arguments& args);
    int (*run)(const Arguments& args, const model::NumberFormat& format);
    // Why this build of veltrix-calc cannot run it, or nullptr when it can.
    const char* (*unavailable)();
};

// Every command, in the order --help shows them.
const Command& flowCommands();
const Command& batchCommand();
const Command& storeCommand();

} // namespace cli
