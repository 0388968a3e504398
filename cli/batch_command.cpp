#include "cli/batch_command.h"

#include "cli/command.h"
#include "cli/output.h"
#include "cli/output_file.h"

#include "model/items.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cli {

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

// The batch's options, as batch and store import take them.
BatchDefaults batchDefaultsOf(const Arguments& args, const model::NumberFormat& format)
{
    BatchDefaults defaults;
    // A log under metric units is in Degrees C where neither its header nor the options say. The
    // batch writes no boiler data and no amounts, so that is all the units and the currency change.
    const Settings settings = settingsOf(args);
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
    defaults.emissions = args.flag("--emissions");
    defaults.oneLinePerRow = args.flag("--one-line-rows");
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

std::unique_ptr<Batch> openBatch(std::FILE* input, const std::string& inputName, const BatchDefaults& defaults,
                                 const model::NumberFormat& format, Progress& progress)
{
    try {
        return std::make_unique<Batch>(input, defaults, format, &progress);
    } catch (const logs::CsvReadError& error) {
        throw readFailure(inputName, error);
    } catch (const std::runtime_error& error) {
        throw UsageError(inputName + ": " + error.what());
    }
}

namespace {

int runBatchCommand(const Arguments& args, const model::NumberFormat& format)
{
    if (args.positional.size() != 1)
        throw UsageError("batch needs one input: a CSV file, or - for standard input");
    const BatchDefaults defaults = batchDefaultsOf(args, format);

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
    const std::unique_ptr<Batch> batch = openBatch(input, inputName, defaults, format, progress);

    std::optional<OutputFile> temporary;
    if (toFile)
        temporary.emplace(*outputName);
    std::FILE* output = toFile ? temporary->file() : stdout;
    const std::string shownName = toFile ? *outputName : std::string("standard output");
    BatchCounts counts;
    try {
        try {
            counts = batch->run(output);
        } catch (const BatchWriteError& failure) {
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

std::vector<std::string> batchOptions(const std::string&)
{
    std::vector<std::string> allowed = kSettingOptions;
    allowed.insert(allowed.end(), kBatchOptions.begin(), kBatchOptions.end());
    return allowed;
}

void refuseJson(const Arguments& args)
{
    if (args.flag("--json"))
        throw UsageError("--json does not belong to batch");
}

} // namespace

const Command& batchCommand()
{
    static const Command command{
        {"batch"},
        R"help(  veltrix-calc batch FILE|- [-o FILE] [--fuel F] [--temperature-unit U] [--combustibles-unit U]
                     [--oxygen-basis B] [--air-temperature T | --air-temperature-column NAME]
                     [--flue-gas] [--emissions] [--delimiter C] [--no-progress] [--locale NAME]
                     [--temperature-column C] [--oxygen-column C] [--combustibles-column C]
                     [--fuel-column C] [--max-field-bytes N] [--one-line-rows] [--threads N] [SETTINGS]
)help",
        R"help(Batch:
  FILE or -                   a CSV of readings with a header row (- reads standard input)
  -o FILE                     write the result there instead of to standard output
  --oxygen-basis B            Wet (default) or Dry: how the log's oxygen column was read
  --air-temperature T         the combustion air temperature of every row, in the temperature unit
  --air-temperature-column NAME   the column that holds each row's combustion air temperature
  --flue-gas                  append excess_air, co2_dry and air_free_combustibles_ppm to each row
  --emissions                 read the NO, NO2, NOx and SO2 columns and append the emissions (the
                              air ratio, the flue gas loss, each gas at the reference oxygen, in
                              mg/m³ and lb/MMBtu) after any --flue-gas columns
  --delimiter C               the field delimiter: , ; or tab (default: decided from the header);
                              with ; a decimal comma is read in any locale
  --temperature-column C      the flue gas temperature's column: its caption or its number (1 is
                              the first); also --oxygen-column, --combustibles-column, --fuel-column
  --max-field-bytes N         a longer field makes its row an error (default 1048576)
  --one-line-rows             each row is one line: a quote left open ends its row at the line's end
                              (costing that row only) instead of running on to the next quote
  --threads N                 compute blocks of rows on N threads (default: the machine's cores); the
                              output is the same for any N
  --no-progress               no progress bar (it is shown only when standard error is a terminal,
                              the output is not a pipe or terminal, and the run lasts over a second)
)help",
        "",
        &batchOptions,
        &refuseJson,
        &runBatchCommand,
        nullptr,
    };
    return command;
}

} // namespace cli
