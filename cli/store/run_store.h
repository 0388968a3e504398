#pragma once

// What runs `veltrix-calc store`: store_cli.cpp where the store is built (with the windows), else
// without_store.cpp, which says why there is none. Its options and help (usage.cpp) are the same in
// every build.

#include "cli/arguments.h"

#include "model/number_format.h"

namespace cli {

int runStoreCommand(const Arguments& args, const model::NumberFormat& format);

// Why this build has no store command, or nullptr when it has one.
const char* storeUnavailable();

} // namespace cli
