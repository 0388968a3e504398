// veltrix-calc: the calculator's efficiency, fuel cost and what-if flows on the command line, and
// the efficiency of a whole analyzer log in batch. Standard C++ on the calculation core alone.
#include "cli/batch.h"
#ifdef VELTRIX_WITH_STORE
#include "cli/store/store_command.h"
#endif
#include "cli/run.h"

#include "text/json.h"
#include "text/utc_time.h"

#include "model/items.h"
#include "model/number_format.h"
#include "model/units.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef VELTRIX_VERSION
#define VELTRIX_VERSION "unknown"
#endif

namespace {

constexpr int kSuccess = 0;
constexpr int kCalculationError = 1;
constexpr int kUsageError = 2;

const char* const kProgram = "veltrix-calc";

// What --version says after the version: the command line is built on the calculator model alone,
// so no Qt library and no font of the window program comes with it.
const char* const kLicences = R"text(Copyright 2026 Korvex. All rights reserved.

veltrix-calc uses no Qt library and no font: it is built on the C and C++
standard libraries of the system alone (the GNU C Library, LGPL-2.1-or-later;
the GNU C++ Library, GPL-3.0-or-later with the GCC Runtime Library Exception).
The Qt libraries and fonts of the window program, with their licences, are
listed by veltrix-efficiency --version.
)text";

const char* const kUsage = R"help(Usage:
  veltrix-calc efficiency [READINGS] [--json] [--locale NAME] [SETTINGS]
  veltrix-calc fuel-cost  [READINGS | --efficiency E] BOILER [--json] [--locale NAME] [SETTINGS]
  veltrix-calc what-if    [READINGS] BOILER [DESIRED] [--json] [--locale NAME] [SETTINGS]
  veltrix-calc batch FILE|- [-o FILE] [--fuel F] [--temperature-unit U] [--combustibles-unit U]
                     [--oxygen-basis B] [--air-temperature T | --air-temperature-column NAME]
                     [--flue-gas] [--delimiter C] [--no-progress] [--locale NAME]
                     [--temperature-column C] [--oxygen-column C] [--combustibles-column C]
                     [--fuel-column C] [--max-field-bytes N] [--threads N] [SETTINGS]
  veltrix-calc store import LOG --site NAME --boiler NAME [--label L] [--technician T] [--note N]
                     [batch options] [--database FILE]
  veltrix-calc store list sites|boilers|readings [--site NAME] [--boiler NAME] [--json]
                     [--database FILE]
  veltrix-calc store export FILE|- [--database FILE]
  veltrix-calc store import-backup FILE [--database FILE]
  veltrix-calc --help | --version

Each command prints the texts the calculator window shows for the same inputs, with the same
rounding and messages. Every reading is bounded as the window bounds a field when it is left; a
bounded value is said on standard error.

READINGS (the Efficiency page; defaults are those of a fresh window):
  --fuel F                    Natural Gas (default), Light Oil, Heavy Oil, Coal; or gas, light-oil, ...
  --flue-temperature T        flue gas temperature (default 600; 315.6 under metric units); kept
                              within 149-1000, and within 300-1000 Degrees F or 149-538 Degrees C
  --temperature-unit U        Degrees F (default) or Degrees C (the default under metric units); also
                              F, C
  --oxygen O                  percent oxygen (default 10.00); kept within 0.2 (0.4 for heavy oil and
                              coal) and 14
  --oxygen-basis B            Wet (default) or Dry: how the analyzer read the oxygen
  --combustibles K            combustibles (default 200); kept within 0-5 % or 0-50000 ppm
  --combustibles-unit U       PPM (default) or Percent; also %
  --air-temperature T         combustion air temperature, in the unit of --temperature-unit (default
                              60 Degrees F, 15.6 Degrees C: the air the efficiency is fitted for); kept
                              within -40 and 400 Degrees F or 204 Degrees C
BOILER (the Fuel Cost page; no defaults, no bounds):
  --rating R                  boiler rating
  --rating-unit U             Horsepower (default), lbs. of Steam per Hour, BTU Output per Hour; or hp,
                              steam, btu. Under metric units: kW (default), MW, kg of Steam per Hour,
                              t of Steam per Hour; or kg/h, t/h
  --hours H                   hours of operation
  --period P                  per Year (default), per Month, per Day; or year, month, day
  --firing-rate F             average firing rate in percent
  --price P                   fuel price: per 1000 cu. ft. (natural gas), per gallon (oils), per ton (coal);
                              under metric units per m³ (per kWh with metric-kwh), per Litre, per Tonne
  --efficiency E              fuel-cost only: the efficiency in percent instead of the readings
DESIRED (the What If page; defaults are the current readings):
  --desired-oxygen O          kept within the same bounds as --oxygen
  --desired-oxygen-basis B    Wet or Dry (default: --oxygen-basis)
  --desired-combustibles K    kept within the same bounds as --combustibles
  --desired-combustibles-unit U   PPM or Percent (default: --combustibles-unit)
Output:
  --json                      print the texts as one JSON object (strings as shown; an "error" member
                              when the calculation failed)
  --locale NAME               read and write numbers as the window does under NAME: C (default; the
                              same texts as en_US), en_US, en_GB, de_DE, fr_FR
SETTINGS (as the window's Settings menu; the command starts in them, nothing is converted):
  --units U                   us (default: rating in hp, steam in lb, gas in cu. ft.), metric (kW,
                              MW, steam in kg or t, gas in m³, oil in litres, coal in tonnes, Degrees
                              C) or metric-kwh (the same, with gas counted and priced in kWh). A
                              "Units" row says them when they are metric. In batch: the temperature
                              unit of a log whose header and options name none
  --currency CODE             the currency of the price and the costs, by its ISO 4217 code (USD,
                              EUR, GBP, CHF, PLN, ...; default the locale's own): its symbol where
                              the locale writes its own, a "Currency" row, the price captioned
                              "Fuel Cost (€)"; amounts are taken as typed, nothing is exchanged.
                              In batch, which writes no amounts, it is only checked
Batch:
  FILE or -                   a CSV of readings with a header row (- reads standard input)
  -o FILE                     write the result there instead of to standard output
  --oxygen-basis B            Wet (default) or Dry: how the log's oxygen column was read
  --air-temperature T         the combustion air temperature of every row, in the temperature unit
  --air-temperature-column NAME   the column that holds each row's combustion air temperature
  --flue-gas                  append excess_air, co2_dry and air_free_combustibles_ppm to each row
  --delimiter C               the field delimiter: , ; or tab (default: decided from the header);
                              with ; a decimal comma is read in any locale
  --temperature-column C      the flue gas temperature's column: its caption or its number (1 is
                              the first); also --oxygen-column, --combustibles-column, --fuel-column
  --max-field-bytes N         a longer field makes its row an error (default 1048576)
  --threads N                 compute blocks of rows on N threads (default: the machine's cores); the
                              output is the same for any N
  --no-progress               no progress bar (it is shown only when standard error is a terminal,
                              the output is not a pipe or terminal, and the run lasts over a second)

Beside the efficiency each command prints the excess air, the CO2 (dry) and, with the combustibles
in PPM, the air-free combustibles of the same flue gas. A dry reading of natural gas, 3.00 % oxygen
dry (about 2.53 % wet):
  veltrix-calc efficiency --fuel gas --oxygen 3.00 --oxygen-basis dry

STORE (the sites, boilers and readings the calculator window keeps; one SQLite file, by default
in the user's data folder, the window's own; --database FILE names another, made when not there):
  import LOG      reads the log as batch does (its columns and options) and stores every row it
                  computes as a reading of --boiler at --site (both made when not there), all in one
                  transaction; rows that fail are said and not stored. --label (e.g. before, after),
                  --technician and --note go with every reading.
  list WHAT       sites; boilers (of --site, or of all); readings (of --boiler at --site), as CSV,
                  or as JSON with --json.
  export FILE     the whole store as one versioned JSON file (- for standard output).
  import-backup FILE  adds everything in such a file to the store, in one transaction.

Exit status: 0 success; 1 a calculation error (in batch: at least one row failed; in store: a row
failed or the store could not be used); 2 a usage error.
)help";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of a command line: --name value, --name=value, flags and positional arguments.
struct Arguments {
    std::string command;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;

    bool has(const std::string& name) const { return values.count(name) > 0; }
    bool flag(const std::string& name) const
    {
        for (const auto& f : flags)
            if (f == name)
                return true;
        return false;
    }
};

const std::vector<std::string> kFlagNames = {"--json", "--no-progress", "--flue-gas", "--help", "--version"};
const std::vector<std::string> kReadingOptions = {
    "--fuel",         "--flue-temperature", "--temperature-unit",  "--oxygen",
    "--oxygen-basis", "--combustibles",     "--combustibles-unit", "--air-temperature"};
const std::vector<std::string> kBoilerOptions = {"--rating", "--rating-unit", "--hours",
                                                 "--period", "--firing-rate", "--price"};
const std::vector<std::string> kDesiredOptions = {"--desired-oxygen", "--desired-oxygen-basis",
                                                  "--desired-combustibles", "--desired-combustibles-unit"};
const std::vector<std::string> kBatchOptions = {"-o",
                                                "--fuel",
                                                "--temperature-unit",
                                                "--combustibles-unit",
                                                "--oxygen-basis",
                                                "--delimiter",
                                                "--air-temperature",
                                                "--air-temperature-column",
                                                "--temperature-column",
                                                "--oxygen-column",
                                                "--combustibles-column",
                                                "--fuel-column",
                                                "--max-field-bytes",
                                                "--threads"};

const std::vector<std::string> kSettingOptions = {"--units", "--currency"};

const std::vector<std::string> kStoreOptions = {"--database", "--site", "--boiler", "--label", "--technician", "--note"};

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const auto& n : names)
        if (n == name)
            return true;
    return false;
}

std::vector<std::string> optionsOf(const std::string& command)
{
    std::vector<std::string> allowed = {"--locale"};
    const auto add = [&allowed](const std::vector<std::string>& more) {
        allowed.insert(allowed.end(), more.begin(), more.end());
    };
    if (command == "efficiency" || command == "fuel-cost" || command == "what-if" || command == "batch")
        add(kSettingOptions);
    if (command == "efficiency") {
        add(kReadingOptions);
    } else if (command == "fuel-cost") {
        add(kReadingOptions);
        add(kBoilerOptions);
        allowed.push_back("--efficiency");
    } else if (command == "what-if") {
        add(kReadingOptions);
        add(kBoilerOptions);
        add(kDesiredOptions);
    } else if (command == "batch") {
        add(kBatchOptions);
    } else if (command == "store") {
        add(kStoreOptions);
        add(kBatchOptions);
        allowed.erase(std::find(allowed.begin(), allowed.end(), "-o"));
    }
    return allowed;
}

Arguments parseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--") {
            for (++i; i < argc; ++i)
                args.positional.emplace_back(argv[i]);
            break;
        }
        if (word.size() > 1 && word[0] == '-' && word != "-") {
            if (contains(kFlagNames, word)) {
                args.flags.push_back(word);
                continue;
            }
            std::string value;
            const auto equals = word.find('=');
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
                word.resize(equals);
            } else {
                if (i + 1 >= argc)
                    throw UsageError("option " + word + " needs a value");
                value = argv[++i];
            }
            if (args.values.count(word))
                throw UsageError("option " + word + " is given twice");
            args.values[word] = value;
            continue;
        }
        if (args.command.empty())
            args.command = word;
        else
            args.positional.push_back(word);
    }
    return args;
}

template <typename Kind>
Kind kindOption(const Arguments& args, const std::string& name, std::optional<Kind> (*parse)(std::string_view),
                Kind fallback, const char* choices)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return fallback;
    if (const auto kind = parse(found->second))
        return *kind;
    throw UsageError("'" + found->second + "' is not a choice of " + name + " (" + choices + ")");
}

std::string textOption(const Arguments& args, const std::string& name, const std::string& fallback)
{
    const auto found = args.values.find(name);
    return found == args.values.end() ? fallback : found->second;
}

std::string requiredOption(const Arguments& args, const std::string& name)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        throw UsageError(args.command + " needs " + name);
    return found->second;
}

const char* const kFuelChoices = "Natural Gas, Light Oil, Heavy Oil, Coal";
const char* const kTemperatureChoices = "Degrees F, Degrees C";
const char* const kCombustiblesChoices = "Percent, PPM";
const char* const kOxygenBasisChoices = "Wet, Dry";

// A text option, or nothing: the field keeps a fresh window's text.
std::optional<std::string> givenText(const Arguments& args, const std::string& name)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return std::nullopt;
    return found->second;
}

// --units and --currency, each the default when left out.
cli::Settings settingsOf(const Arguments& args)
{
    cli::Settings settings;
    if (const auto units = givenText(args, "--units")) {
        const auto parsed = model::parseUnits(*units);
        if (!parsed)
            throw UsageError("'" + *units + "' is not a choice of --units (" + model::unitsNames() + ")");
        settings.units = *parsed;
    }
    if (const auto code = givenText(args, "--currency")) {
        settings.currency = model::findCurrency(*code);
        if (!settings.currency)
            throw UsageError("'" + *code + "' is not a choice of --currency (" + model::currencyCodes() + ")");
    }
    return settings;
}

// The temperature unit a fresh window of the units starts in: Degrees C under metric ones.
cli::Readings readingsOf(const Arguments& args, const model::Units& units)
{
    cli::Readings r;
    r.fuel = kindOption(args, "--fuel", &model::items::parseFuel, r.fuel, kFuelChoices);
    r.temperature = givenText(args, "--flue-temperature");
    r.temperatureUnit = kindOption(args, "--temperature-unit", &model::items::parseTemperatureUnit,
                                   units.temperatureUnit(), kTemperatureChoices);
    r.oxygen = givenText(args, "--oxygen");
    r.oxygenBasis =
        kindOption(args, "--oxygen-basis", &model::items::parseOxygenBasis, r.oxygenBasis, kOxygenBasisChoices);
    r.combustibles = givenText(args, "--combustibles");
    r.combustiblesUnit = kindOption(args, "--combustibles-unit", &model::items::parseCombustiblesUnit,
                                    r.combustiblesUnit, kCombustiblesChoices);
    r.airTemperature = givenText(args, "--air-temperature");
    return r;
}

const char* const kRatingChoices = "Horsepower, lbs. of Steam per Hour, BTU Output per Hour";
const char* const kMetricRatingChoices = "kW, MW, kg of Steam per Hour, t of Steam per Hour; also kg/h, t/h";

// The rating unit among the items of the run's units. A unit of the other system is a usage error
// of its own: its rating would be read as a number of the wrong unit.
void takeRatingUnit(const Arguments& args, const model::Units& units, cli::BoilerData& b)
{
    const auto found = args.values.find("--rating-unit");
    if (found == args.values.end())
        return;
    const std::string& name = found->second;
    if (units.metric()) {
        if (const auto unit = model::items::parseMetricRatingUnit(name)) {
            b.metricRatingUnit = *unit;
            return;
        }
        if (model::items::parseRatingUnit(name))
            throw UsageError("'" + name + "' is a US rating unit; under --units " + model::unitsName(units) +
                             " --rating-unit is one of " + kMetricRatingChoices);
        throw UsageError("'" + name + "' is not a choice of --rating-unit under --units " + model::unitsName(units) +
                         " (" + kMetricRatingChoices + ")");
    }
    if (const auto unit = model::items::parseRatingUnit(name)) {
        b.ratingUnit = *unit;
        return;
    }
    if (model::items::parseMetricRatingUnit(name))
        throw UsageError("'" + name + "' is a metric rating unit: it needs --units metric or metric-kwh; under US " +
                         "units --rating-unit is one of " + kRatingChoices);
    throw UsageError("'" + name + "' is not a choice of --rating-unit (" + kRatingChoices + ")");
}

cli::BoilerData boilerOf(const Arguments& args, const model::Units& units)
{
    cli::BoilerData b;
    b.rating = requiredOption(args, "--rating");
    takeRatingUnit(args, units, b);
    b.hours = requiredOption(args, "--hours");
    b.period = kindOption(args, "--period", &model::items::parsePeriod, b.period, "per Year, per Month, per Day");
    b.firingRate = requiredOption(args, "--firing-rate");
    b.price = requiredOption(args, "--price");
    return b;
}

cli::DesiredReadings desiredOf(const Arguments& args)
{
    cli::DesiredReadings d;
    d.oxygen = givenText(args, "--desired-oxygen");
    if (args.has("--desired-oxygen-basis"))
        d.oxygenBasis = kindOption(args, "--desired-oxygen-basis", &model::items::parseOxygenBasis,
                                   calc::OxygenBasis::Wet, kOxygenBasisChoices);
    d.combustibles = givenText(args, "--desired-combustibles");
    if (args.has("--desired-combustibles-unit"))
        d.combustiblesUnit = kindOption(args, "--desired-combustibles-unit", &model::items::parseCombustiblesUnit,
                                        calc::CombustiblesUnit::Ppm, kCombustiblesChoices);
    return d;
}

// A message fit for a terminal: control characters from a log (an escape sequence, a NUL) shown as
// \x1b and the like, so that they neither act on the terminal nor cut the message.
std::string forTerminal(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += text::hexEscape(u);
        else
            out += c;
    }
    return out;
}

// "veltrix-calc: " and the message on standard error, on a line of its own.
void say(std::string_view message)
{
    const std::string line = std::string(kProgram) + ": " + forTerminal(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The columns a caption takes on a terminal: its characters, so that "Fuel Cost (€)" lines up.
std::size_t columnsOf(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void printResult(const cli::Printout& result, bool json)
{
    if (json) {
        std::string out = "{";
        bool first = true;
        const auto member = [&](const std::string& key, const std::string& value) {
            out += first ? "\n  " : ",\n  ";
            first = false;
            out += text::jsonString(key) + ": " + text::jsonString(value);
        };
        for (const model::TableRow& row : result.rows) {
            member(row.key, row.value);
            if (!row.unit.empty())
                member(std::string(row.key) + "Unit", row.unit);
        }
        if (result.error)
            member("error", *result.error);
        out += "\n}\n";
        std::fputs(out.c_str(), stdout);
        return;
    }
    std::size_t width = 0;
    for (const model::TableRow& row : result.rows)
        width = std::max(width, columnsOf(row.item));
    for (const model::TableRow& row : result.rows) {
        const std::string caption = row.item;
        std::string line = caption + ":" + std::string(width + 2 - columnsOf(caption), ' ') + row.value;
        if (!row.unit.empty())
            line += " " + row.unit;
        std::puts(line.c_str());
    }
}

void printNotes(const cli::Printout& result)
{
    for (const model::CheckNote& note : result.notes) {
        const char* why = note.outcome == model::CheckOutcome::Defaulted       ? "the default for an empty field"
                          : note.outcome == model::CheckOutcome::RaisedToLower ? "the lower bound"
                          : note.outcome == model::CheckOutcome::Converted     ? "converted"
                                                                               : "the upper bound";
        say("note: " + note.caption + " '" + note.typed + "' replaced by " + note.now + ", " + why);
    }
}

int runFlow(const Arguments& args, const model::NumberFormat& format)
{
    if (!args.positional.empty())
        throw UsageError("unexpected argument '" + args.positional.front() + "'");
    const cli::Settings settings = settingsOf(args);
    cli::Printout result;
    if (args.command == "efficiency") {
        result = cli::runEfficiency(readingsOf(args, settings.units), format, settings);
    } else if (args.command == "fuel-cost") {
        std::optional<std::string> efficiency;
        if (args.has("--efficiency")) {
            for (const auto& name : kReadingOptions)
                if (name != "--fuel" && args.has(name))
                    throw UsageError("--efficiency stands in for the readings: " + name + " cannot go with it");
            efficiency = args.values.at("--efficiency");
        }
        result = cli::runFuelCost(readingsOf(args, settings.units), efficiency, boilerOf(args, settings.units), format,
                                  settings);
    } else {
        result = cli::runWhatIf(readingsOf(args, settings.units), boilerOf(args, settings.units), desiredOf(args),
                                format, settings);
    }
    printNotes(result);
    printResult(result, args.flag("--json"));
    if (result.error) {
        std::fflush(stdout);
        say(*result.error);
        return kCalculationError;
    }
    return kSuccess;
}

// Shows a progress bar on standard error, once the run has lasted a second, at most ten times a
// second; error lines are written above it.
class Progress : public cli::BatchListener {
public:
    Progress(bool show, std::uint64_t totalBytes)
        : m_show(show)
        , m_total(totalBytes)
        , m_start(std::chrono::steady_clock::now())
    {
    }
    ~Progress() override { clear(); }

    void rowFailed(const std::string& message) override
    {
        clear();
        say(message);
    }

    void notice(const std::string& message) override
    {
        clear();
        say("note: " + message);
    }

    void progress(std::uint64_t bytesRead, long long rows) override
    {
        if (!m_show)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_start < std::chrono::seconds(1) || now - m_last < std::chrono::milliseconds(100))
            return;
        m_last = now;
        std::string bar = "\r";
        if (m_total > 0) {
            const int percent = static_cast<int>(std::min<std::uint64_t>(100, bytesRead * 100 / m_total));
            constexpr int kWidth = 30;
            bar += '[' + std::string(static_cast<size_t>(percent * kWidth / 100), '#') +
                   std::string(static_cast<size_t>(kWidth - percent * kWidth / 100), ' ') + "] " +
                   std::to_string(percent) + "%  ";
        }
        bar += std::to_string(rows) + " rows";
        std::fputs(bar.c_str(), stderr);
        std::fflush(stderr);
        m_drawn = true;
    }

    void clear()
    {
        if (!m_drawn)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_drawn = false;
    }

private:
    bool m_show;
    std::uint64_t m_total;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last{};
    bool m_drawn = false;
};

bool isPipeOrTerminal(int fd)
{
    struct stat info {};
    return isatty(fd) || (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode));
}

// The batch's output file: written under a temporary name beside its target, which it takes only
// once every byte is flushed to the disk; until then an existing target is untouched. A failure, an
// exception or a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes the temporary file.
char g_temporaryPath[PATH_MAX + 64];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void removeTemporaryAndStop(int signal)
{
    if (g_haveTemporary)
        unlink(g_temporaryPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A write that failed, with the file's name and the system's reason.
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(const std::string& name, int error)
        : std::runtime_error("cannot write " + name + ": " + std::strerror(error))
        , brokenPipe(error == EPIPE)
    {
    }
    bool brokenPipe;
};

// The temporary files of outputs to `hidden` (".<name>") that programs killed before they could
// remove them left behind: named ".<name>.part-<pid>-XXXXXX" by a process that is gone.
void removeLeftOvers(const std::string& hidden)
{
    const auto slash = hidden.rfind('/');
    const std::string folder = hidden.substr(0, slash);
    const std::string prefix = hidden.substr(slash + 1) + ".part-";
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6 || dash > 10 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink((folder + "/" + name).c_str());
    }
    closedir(entries);
}

class OutputFile {
public:
    explicit OutputFile(const std::string& name)
        : m_name(name)
    {
        // A device or a pipe named as the output (/dev/null, /dev/stdout) is written as it is: a
        // file renamed over it would take its place.
        struct stat info {};
        if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            m_file = std::fopen(name.c_str(), "wb");
            if (!m_file)
                throw UsageError("cannot write " + name + ": " + std::strerror(errno));
            return;
        }
        // A target that is a link is replaced where it points, so the link stays.
        char resolved[PATH_MAX];
        m_target = realpath(name.c_str(), resolved) ? std::string(resolved) : name;
        const auto slash = m_target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
        const std::string hidden = folder + (slash == std::string::npos ? "/." : ".") + base;
        removeLeftOvers(hidden);
        const std::string pattern = hidden + ".part-" + std::to_string(getpid()) + "-XXXXXX";
        if (pattern.size() >= sizeof g_temporaryPath)
            throw UsageError("cannot write " + name + ": " + std::strerror(ENAMETOOLONG));
        std::memcpy(g_temporaryPath, pattern.c_str(), pattern.size() + 1);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signal, &removeTemporaryAndStop);
        const int fd = mkstemp(g_temporaryPath);
        if (fd < 0)
            throw UsageError("cannot write " + name + ": " + std::strerror(errno));
        g_haveTemporary = 1;
        m_path = g_temporaryPath;
        // The result gets the target's permissions, or a new file's.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, stat(m_target.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0666 & ~mask));
        m_file = fdopen(fd, "wb");
        if (!m_file) {
            const int error = errno;
            close(fd);
            discard();
            throw UsageError("cannot write " + name + ": " + std::strerror(error));
        }
    }
    ~OutputFile() { discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() const { return m_file; }

    // Flushed, synced and closed, each checked, and only then under the target's name.
    void commit()
    {
        std::FILE* file = std::exchange(m_file, nullptr);
        const bool temporary = !m_path.empty();
        const bool flushed = std::fflush(file) == 0 && (!temporary || fsync(fileno(file)) == 0);
        const int error = errno;
        const bool closed = std::fclose(file) == 0;
        if (!flushed || !closed)
            throw WriteFailure(m_name, flushed ? errno : error);
        if (temporary && std::rename(m_path.c_str(), m_target.c_str()) != 0)
            throw WriteFailure(m_name, errno);
        g_haveTemporary = 0;
        m_path.clear();
    }

private:
    void discard()
    {
        if (m_file)
            std::fclose(std::exchange(m_file, nullptr));
        if (!m_path.empty()) {
            g_haveTemporary = 0;
            unlink(m_path.c_str());
            m_path.clear();
        }
    }

    std::string m_name;   // as the user gave it, for messages
    std::string m_target; // where the temporary file is renamed to
    std::string m_path;   // the temporary file; empty when the output is written in place
    std::FILE* m_file = nullptr;
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Refuses an output that is the input, however either is named or redirected (a link, another
// path, standard input or output), before anything is read or written.
void refuseOutputOverInput(std::FILE* input, const std::optional<std::string>& outputName)
{
    struct stat in {}, out {};
    if (fstat(fileno(input), &in) != 0 || !S_ISREG(in.st_mode))
        return;
    const bool same = outputName ? stat(outputName->c_str(), &out) == 0 && sameFile(in, out)
                                 : fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && sameFile(in, out);
    if (same)
        throw UsageError("the output " + (outputName ? *outputName : std::string("(standard output)")) +
                         " is the input: it would be overwritten");
}

std::size_t positiveCount(const Arguments& args, const std::string& name, std::size_t fallback)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return fallback;
    const std::string& text = found->second;
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(text) == 0)
        throw UsageError(name + " needs a whole number above 0, not '" + text + "'");
    return static_cast<std::size_t>(std::stoull(text));
}

// The batch's options, as batch and store import take them.
cli::BatchDefaults batchDefaultsOf(const Arguments& args, const model::NumberFormat& format)
{
    cli::BatchDefaults defaults;
    // A log under metric units is in Degrees C where neither its header nor the options say. The
    // batch writes no boiler data and no amounts, so that is all the units and the currency change.
    const cli::Settings settings = settingsOf(args);
    if (settings.units.metric())
        defaults.temperatureUnit = settings.units.temperatureUnit();
    defaults.fuel = kindOption(args, "--fuel", &model::items::parseFuel, defaults.fuel, kFuelChoices);
    defaults.temperatureUnit = kindOption(args, "--temperature-unit", &model::items::parseTemperatureUnit,
                                          defaults.temperatureUnit, kTemperatureChoices);
    defaults.combustiblesUnit = kindOption(args, "--combustibles-unit", &model::items::parseCombustiblesUnit,
                                           defaults.combustiblesUnit, kCombustiblesChoices);
    defaults.oxygenBasis =
        kindOption(args, "--oxygen-basis", &model::items::parseOxygenBasis, defaults.oxygenBasis, kOxygenBasisChoices);
    defaults.flueGas = args.flag("--flue-gas");
    if (args.has("--air-temperature") && args.has("--air-temperature-column"))
        throw UsageError("give --air-temperature or --air-temperature-column, not both");
    defaults.airTemperature = givenText(args, "--air-temperature");
    defaults.airTemperatureColumn = givenText(args, "--air-temperature-column");
    defaults.temperatureColumn = givenText(args, "--temperature-column");
    defaults.oxygenColumn = givenText(args, "--oxygen-column");
    defaults.combustiblesColumn = givenText(args, "--combustibles-column");
    defaults.fuelColumn = givenText(args, "--fuel-column");
    defaults.maxFieldBytes = positiveCount(args, "--max-field-bytes", defaults.maxFieldBytes);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    defaults.threads = static_cast<unsigned>(std::min<std::size_t>(64, positiveCount(args, "--threads", cores)));
    if (defaults.airTemperature) {
        try {
            format.read(*defaults.airTemperature);
        } catch (const model::NumberTextError& error) {
            throw UsageError(std::string("--air-temperature: ") + error.what());
        }
    }
    if (args.has("--delimiter")) {
        const std::string d = args.values.at("--delimiter");
        if (d == "," || d == ";")
            defaults.delimiter = d[0];
        else if (d == "tab" || d == "\t" || d == "\\t")
            defaults.delimiter = '\t';
        else
            throw UsageError("the delimiter must be , ; or tab");
    }
    return defaults;
}

UsageError readFailure(const std::string& inputName, const logs::CsvReadError& error)
{
    return UsageError("cannot read " + (inputName == "-" ? std::string("standard input") : inputName) + ": " +
                      error.what());
}

// The batch on its input, or the reason it refuses the input (header, encoding, options).
std::unique_ptr<cli::Batch> openBatch(std::FILE* input, const std::string& inputName,
                                      const cli::BatchDefaults& defaults, const model::NumberFormat& format,
                                      Progress& progress)
{
    try {
        return std::make_unique<cli::Batch>(input, defaults, format, &progress);
    } catch (const logs::CsvReadError& error) {
        throw readFailure(inputName, error);
    } catch (const std::runtime_error& error) {
        throw UsageError(inputName + ": " + error.what());
    }
}

int runBatchCommand(const Arguments& args, const model::NumberFormat& format)
{
    if (args.positional.size() != 1)
        throw UsageError("batch needs one input: a CSV file, or - for standard input");
    const cli::BatchDefaults defaults = batchDefaultsOf(args, format);

    const std::string& inputName = args.positional.front();
    std::FILE* input = inputName == "-" ? stdin : std::fopen(inputName.c_str(), "rb");
    if (!input)
        throw UsageError("cannot open " + inputName + ": " + std::strerror(errno));
    const bool toFile = args.has("-o") && args.values.at("-o") != "-";
    const std::optional<std::string> outputName = toFile ? std::optional(args.values.at("-o")) : std::nullopt;
    refuseOutputOverInput(input, outputName);
    static char inputBuffer[1 << 16];
    std::setvbuf(input, inputBuffer, _IOFBF, sizeof inputBuffer);
    // A file grown past the process's size limit is a write error to report, not a silent end.
    std::signal(SIGXFSZ, SIG_IGN);

    struct stat info {};
    const std::uint64_t total =
        fstat(fileno(input), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    const bool show =
        !args.flag("--no-progress") && isatty(fileno(stderr)) && (toFile || !isPipeOrTerminal(fileno(stdout)));
    Progress progress(show, total);

    // Everything that can refuse the run does so here, before the output is created.
    const std::unique_ptr<cli::Batch> batch = openBatch(input, inputName, defaults, format, progress);

    std::optional<OutputFile> temporary;
    if (toFile)
        temporary.emplace(*outputName);
    std::FILE* output = toFile ? temporary->file() : stdout;
    const std::string shownName = toFile ? *outputName : std::string("standard output");
    cli::BatchCounts counts;
    try {
        try {
            counts = batch->run(output);
        } catch (const cli::BatchWriteError& failure) {
            throw WriteFailure(shownName, failure.error);
        }
        progress.clear();
        if (temporary)
            temporary->commit();
        else if (std::fflush(stdout) != 0)
            throw WriteFailure(shownName, errno);
    } catch (const logs::CsvReadError& error) {
        progress.clear();
        throw readFailure(inputName, error);
    } catch (const WriteFailure& failure) {
        progress.clear();
        if (failure.brokenPipe) // the reader has gone: nothing more to say, as when SIGPIPE ends the run
            return kCalculationError;
        throw;
    }
    if (input != stdin)
        std::fclose(input);
    if (counts.failed > 0) {
        say(std::to_string(counts.failed) + " of " + std::to_string(counts.rows) + " rows could not be computed");
        return kCalculationError;
    }
    return kSuccess;
}

#ifdef VELTRIX_WITH_STORE
const std::string& requiredText(const Arguments& args, const std::string& name, const std::string& verb)
{
    const auto found = args.values.find(name);
    if (found == args.values.end() || found->second.empty())
        throw UsageError("store " + verb + " needs " + name);
    return found->second;
}

int runStoreImport(const Arguments& args, const model::NumberFormat& format, const std::string& database)
{
    namespace command = cli::store_command;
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
    const cli::BatchDefaults defaults = batchDefaultsOf(args, format);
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
    const std::unique_ptr<cli::Batch> batch = openBatch(input, inputName, defaults, format, progress);
    cli::BatchCounts counts;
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

int runStoreCommand(const Arguments& args, const model::NumberFormat& format)
{
    namespace command = cli::store_command;
    if (args.positional.empty())
        throw UsageError("store needs what to do: import, list, export or import-backup");
    const std::string& verb = args.positional.front();
    const std::string database = args.has("--database") ? args.values.at("--database") : command::defaultDatabase();
    if (database.empty())
        throw UsageError("--database needs a file name");
    if (verb == "import")
        return runStoreImport(args, format, database);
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
        } catch (const cli::BatchWriteError& failure) {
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
    throw UsageError("unknown store command '" + verb + "' (import, list, export or import-backup)");
}
#endif

int run(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv);
    if (args.flag("--help")) {
        std::fputs(kUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(cli::batchColumnsHelp(), stdout);
        std::fputs("\n", stdout);
        return kSuccess;
    }
    if (args.flag("--version")) {
        std::printf("%s %s\n", kProgram, VELTRIX_VERSION);
        std::fputs(kLicences, stdout);
        return kSuccess;
    }
    if (args.command.empty())
        throw UsageError("no command given");
    if (args.command != "efficiency" && args.command != "fuel-cost" && args.command != "what-if" &&
        args.command != "batch" && args.command != "store")
        throw UsageError("unknown command '" + args.command + "'");
#ifndef VELTRIX_WITH_STORE
    if (args.command == "store")
        throw UsageError("this veltrix-calc is built without the store (it comes with the windows)");
#endif
    const std::vector<std::string> allowed = optionsOf(args.command);
    for (const auto& [name, value] : args.values) {
        if (!contains(allowed, name))
            throw UsageError("option " + name + " does not belong to " + args.command);
    }
    if (args.command == "batch" && args.flag("--json"))
        throw UsageError("--json does not belong to batch");
    if (args.command != "batch" && args.command != "store" && args.flag("--flue-gas"))
        throw UsageError("--flue-gas does not belong to " + args.command + ": it prints the figures anyway");
    const std::string localeName = textOption(args, "--locale", "C");
    const model::NumberFormat* format = model::findNamedFormat(localeName);
    if (!format)
        throw UsageError("unknown locale '" + localeName + "' (known: C, en_US, en_GB, de_DE, fr_FR)");
    if (args.command == "batch")
        return runBatchCommand(args, *format);
#ifdef VELTRIX_WITH_STORE
    if (args.command == "store")
        return runStoreCommand(args, *format);
#endif
    return runFlow(args, *format);
}

} // namespace

int main(int argc, char** argv)
{
    int status = kSuccess;
    try {
        status = run(argc, argv);
    } catch (const UsageError& error) {
        say(error.what());
        std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
        return kUsageError;
    } catch (const std::exception& error) {
        say(error.what());
        return kCalculationError;
    }
    // What a command printed last (a flow's result, an import's summary) has reached its reader, or
    // the run did not succeed.
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == kSuccess) {
        say(std::string("cannot write standard output: ") + (errno ? std::strerror(errno) : "write error"));
        return kCalculationError;
    }
    return status;
}
