#include "cli/batch_command.h"
#include "cli/command.h"
#include "cli/store/run_store.h"

#include <algorithm>

namespace cli {

namespace {

const std::vector<std::string> kStoreOptions = {"--database",    "--site",        "--boiler",
                                                "--label",       "--technician",  "--note",
                                                "--date-column", "--time-column", "--time-zone"};

std::vector<std::string> storeOptions(const std::string&)
{
    std::vector<std::string> allowed = kStoreOptions;
    allowed.insert(allowed.end(), kBatchOptions.begin(), kBatchOptions.end());
    allowed.erase(std::find(allowed.begin(), allowed.end(), "-o"));
    return allowed;
}

} // namespace

const Command& storeCommand()
{
    static const Command command{
        {"store"},
        R"help(  veltrix-calc store import LOG --site NAME --boiler NAME [--label L] [--technician T] [--note N]
                     [--date-column C] [--time-column C] [--time-zone Z] [batch options] [--database FILE]
  veltrix-calc store list sites|boilers|readings [--site NAME] [--boiler NAME] [--json]
                     [--database FILE]
  veltrix-calc store export FILE|- [--database FILE]
  veltrix-calc store import-backup FILE [--database FILE]
  veltrix-calc store copy FROM TO
)help",
        "",
        R"help(
STORE (the sites, boilers and readings the calculator window keeps; one SQLite file, by default
in the user's data folder, the window's own; --database FILE names another, made when not there,
and --database postgresql://USER@HOST:PORT/DATABASE?sslmode=require a database on a PostgreSQL
server, its tables made when it has none; the password comes from the server client's password
or service file, or is asked on the terminal once):
  import LOG      reads the log as batch does (its columns and options) and stores every row it
                  computes as a reading of --boiler at --site (both made when not there), all in one
                  transaction; rows that fail are said and not stored. --label (e.g. before, after),
                  --technician and --note go with every reading. Each reading is taken when its row
                  says: the log's date and time columns (Date, Time, Datum, Uhrzeit, Timestamp, or
                  the captions or numbers --date-column and --time-column give; one column may hold
                  both), in ISO, dd.mm.yyyy, mm/dd/yyyy or dd/mm/yyyy form (the order from the log's
                  first rows, else the locale's), 24-hour or AM/PM, on the machine's clock or that of
                  --time-zone (such as Europe/Berlin), stored as UTC. A row whose time cannot be read
                  is not stored; a log without such columns gets the time of the import.
  list WHAT       sites; boilers (of --site, or of all); readings (of --boiler at --site), as CSV,
                  or as JSON with --json.
  export FILE     the whole store as one versioned JSON file (- for standard output).
  import-backup FILE  adds everything in such a file to the store, in one transaction.
  copy FROM TO    copies what the store TO lacks from the store FROM (each a file or a server
                  location), matched by identity: copied twice, nothing doubles; a reading changed
                  in both keeps the later change, and the copy says which; a site or boiler of the
                  same name in TO is merged into it, and said.
)help",
        &storeOptions,
        nullptr,
        &runStoreCommand,
        &storeUnavailable,
    };
    return command;
}

} // namespace cli
