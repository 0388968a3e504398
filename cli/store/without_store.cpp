// veltrix-calc built without the windows has no store: the command is known, and refused.
#include "cli/arguments.h"
#include "cli/store/run_store.h"

namespace cli {

const char* storeUnavailable()
{
    return "this veltrix-calc is built without the store (it comes with the windows)";
}

int runStoreCommand(const Arguments&, const model::NumberFormat&)
{
    throw UsageError(storeUnavailable());
}

} // namespace cli
