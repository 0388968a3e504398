// `veltrix-calc store`: its verbs read from the command line and run through store_command.h.
#include "cli/batch_command.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/progress.h"
#include "cli/store/run_store.h"
#include "cli/store/store_command.h"

#include "store/location.h"

#include "text/utc_time.h"

#include "model/items.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

const std::string& requiredText(const Arguments& args, const std::string& name, const std::string& verb)
{
    const auto found = args.values.find(name);
    if (found == args.values.end() || found->second.empty())
        throw UsageError("store " + verb + " needs " + name);
    return found->second;
}

// The order of day and month the locale writes its short dates in: the month first in the United
// States' English and in the C locale, the day first in the others the command line knows.
logs::DateOrder dateOrderOfLocale(const std::string& locale)
{
    const bool monthFirst = locale == "C" || locale == "POSIX" || locale.rfind("en_US", 0) == 0;
    return monthFirst ? logs::DateOrder::MonthFirst : logs::DateOrder::DayFirst;
}

int runStoreImport(const Arguments& args, const model::NumberFormat& format, const std::string& database)
{
    namespace command = store_command;
    if (args.positional.size() != 2)
        throw UsageError("store import needs one log: a CSV file, or - for standard input");
    command::ImportRequest request;
    request.database = database;
    request.site = requiredText(args, "--site", "import");
    request.boiler = requiredText(args, "--boiler", "import");
    request.label = textOption(args, "--label", "");
    request.technician = textOption(args, "--technician", "");
    request.note = textOption(args, "--note", "");
    request.takenAt = text::utcNow();
    request.logName = args.positional[1];
    BatchDefaults defaults = batchDefaultsOf(args, format);
    defaults.dateColumn = givenText(args, "--date-column");
    defaults.timeColumn = givenText(args, "--time-column");
    defaults.timeZone = givenText(args, "--time-zone");
    defaults.localeDateOrder = dateOrderOfLocale(textOption(args, "--locale", "C"));
    request.boilerFuel = model::items::fuelText(defaults.fuel);

    const std::string& inputName = request.logName;
    std::FILE* input = inputName == "-" ? stdin : std::fopen(inputName.c_str(), "rb");
    if (!input)
        throw UsageError("cannot open " + inputName + ": " + std::strerror(errno));
    static char inputBuffer[1 << 16];
    std::setvbuf(input, inputBuffer, _IOFBF, sizeof inputBuffer);
    std::signal(SIGXFSZ, SIG_IGN); // a store grown past the size limit is a write error to report
    struct stat info {};
    const std::uint64_t total =
        fstat(fileno(input), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    Progress progress(!args.flag("--no-progress") && isatty(fileno(stderr)), total);
    const std::unique_ptr<Batch> batch = openBatch(input, inputName, defaults, format, progress);
    const logs::Columns& columns = batch->columns();
    if (columns.date == logs::Columns::kNone && columns.time == logs::Columns::kNone)
        say("note: the log has no date or time column: every reading is given the time of the import");
    BatchCounts counts;
    try {
        counts = command::importLog(request, *batch, format);
    } catch (const logs::CsvReadError& error) {
        progress.clear();
        throw readFailure(inputName, error);
    }
    progress.clear();
    if (input != stdin)
        std::fclose(input);
    const long long stored = counts.rows - counts.failed;
    std::printf("%lld readings stored\n", stored);
    if (counts.failed > 0) {
        say(std::to_string(counts.failed) + " of " + std::to_string(counts.rows) +
            " rows could not be computed and were not stored");
        return kCalculationError;
    }
    return kSuccess;
}

// A server's password, asked on the terminal without echo when the server wants one that libpq's
// files do not hold: never an argument, never written anywhere; the store keeps it for the run.
std::optional<std::string> askPasswordOnTerminal(const std::string& location, const std::string& user)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    const std::string question =
        "Password for " + (user.empty() ? std::string("the user") : user) + " on " + location + ": ";
    [[maybe_unused]] const ssize_t shown = ::write(tty, question.data(), question.size());
    termios saved{};
    const bool terminal = ::tcgetattr(tty, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &silent);
    }
    std::string password;
    char c = 0;
    bool answered = false;
    while (::read(tty, &c, 1) == 1) {
        answered = true;
        if (c == '\n')
            break;
        password += c;
    }
    if (terminal)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    [[maybe_unused]] const ssize_t newline = ::write(tty, "\n", 1);
    ::close(tty);
    if (!answered)
        return std::nullopt;
    return password;
}

} // namespace

int runStoreCommand(const Arguments& args, const model::NumberFormat& format)
{
    store::setPasswordPrompt(&askPasswordOnTerminal);
    namespace command = store_command;
    if (args.positional.empty())
        throw UsageError("store needs what to do: import, list, export, import-backup or copy");
    const std::string& verb = args.positional.front();
    const std::string database = args.has("--database") ? args.values.at("--database") : command::defaultDatabase();
    if (database.empty())
        throw UsageError("--database needs a file name or a server location");
    if (verb == "import")
        return runStoreImport(args, format, database);
    if (verb == "copy") {
        for (const auto& [name, value] : args.values)
            if (name != "--locale")
                throw UsageError("option " + name + " does not belong to store copy");
        if (args.positional.size() != 3)
            throw UsageError("store copy needs the store to copy from and the store to copy to");
        if (args.positional[1] == args.positional[2])
            throw UsageError("store copy needs two stores: " + args.positional[1] + " is both");
        command::copy(args.positional[1], args.positional[2], stdout);
        if (std::fflush(stdout) != 0)
            throw WriteFailure("standard output", errno);
        return kSuccess;
    }
    for (const auto& [name, value] : args.values)
        if (name != "--database" && name != "--locale" && !(verb == "list" && (name == "--site" || name == "--boiler")))
            throw UsageError("option " + name + " does not belong to store " + verb);
    if (args.flag("--json") && verb != "list")
        throw UsageError("--json does not belong to store " + verb);
    if (verb == "list") {
        const std::string what = args.positional.size() == 2 ? args.positional[1] : std::string();
        command::ListWhat list = command::ListWhat::Sites;
        if (what == "boilers")
            list = command::ListWhat::Boilers;
        else if (what == "readings")
            list = command::ListWhat::Readings;
        else if (what != "sites")
            throw UsageError("store list needs one of sites, boilers or readings");
        const std::optional<std::string> site = givenText(args, "--site");
        const std::optional<std::string> boiler = givenText(args, "--boiler");
        if (list == command::ListWhat::Readings && (!site || !boiler))
            throw UsageError("store list readings needs --site and --boiler");
        if ((list == command::ListWhat::Sites && (site || boiler)) || (list == command::ListWhat::Boilers && boiler))
            throw UsageError("store list " + what + " takes no " + (boiler ? "--boiler" : "--site"));
        command::list(database, list, args.flag("--json") ? command::ListForm::Json : command::ListForm::Csv, site,
                      boiler, format, stdout);
        if (std::fflush(stdout) != 0)
            throw WriteFailure("standard output", errno);
        return kSuccess;
    }
    if (verb == "export") {
        if (args.positional.size() != 2)
            throw UsageError("store export needs one output: a file, or - for standard output");
        const std::string& name = args.positional[1];
        // The batch refuses to write over its input; an export refuses to write over its store.
        if (command::isTheStore(database, name == "-" ? "/dev/stdout" : name))
            throw UsageError("the output " + (name == "-" ? std::string("(standard output)") : name) +
                             " is the store " + database + ": it would be overwritten");
        std::optional<OutputFile> file;
        if (name != "-")
            file.emplace(name);
        try {
            command::exportBackup(database, file ? file->file() : stdout);
        } catch (const BatchWriteError& failure) {
            throw WriteFailure(name == "-" ? std::string("standard output") : name, failure.error);
        }
        if (file)
            file->commit();
        else if (std::fflush(stdout) != 0)
            throw WriteFailure("standard output", errno);
        return kSuccess;
    }
    if (verb == "import-backup") {
        if (args.positional.size() != 2)
            throw UsageError("store import-backup needs one backup file");
        command::importBackup(database, args.positional[1]);
        return kSuccess;
    }
    throw UsageError("unknown store command '" + verb + "' (import, list, export, import-backup or copy)");
}

const char* storeUnavailable()
{
    return nullptr;
}

} // namespace cli
