#include "cli/command.h"

#include "cli/output.h"
#include "cli/run.h"

#include "model/items.h"
#include "model/units.h"

#include <cstdio>

namespace cli {

namespace {

const std::vector<std::string> kReadingOptions = {
    "--fuel",         "--flue-temperature", "--temperature-unit",  "--oxygen",
    "--oxygen-basis", "--combustibles",     "--combustibles-unit", "--air-temperature"};
const std::vector<std::string> kEmissionOptions = {"--co", "--no", "--no2", "--nox", "--so2", "--reference-oxygen"};
const std::vector<std::string> kBoilerOptions = {"--rating", "--rating-unit", "--hours",
                                                 "--period", "--firing-rate", "--price"};
const std::vector<std::string> kDesiredOptions = {"--desired-oxygen", "--desired-oxygen-basis",
                                                  "--desired-combustibles", "--desired-combustibles-unit"};

// The temperature unit a fresh window of the units starts in: Degrees C under metric ones.
Readings readingsOf(const Arguments& args, const model::Units& units)
{
    Readings r;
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
    r.carbonMonoxide = givenText(args, "--co");
    r.nitricOxide = givenText(args, "--no");
    r.nitrogenDioxide = givenText(args, "--no2");
    r.nitrogenOxides = givenText(args, "--nox");
    r.sulfurDioxide = givenText(args, "--so2");
    r.referenceOxygen = givenText(args, "--reference-oxygen");
    r.emissions = args.flag("--emissions");
    return r;
}

const char* const kRatingChoices = "Horsepower, lbs. of Steam per Hour, BTU Output per Hour";
const char* const kMetricRatingChoices = "kW, MW, kg of Steam per Hour, t of Steam per Hour; also kg/h, t/h";

// The rating unit among the items of the run's units. A unit of the other system is a usage error
// of its own: its rating would be read as a number of the wrong unit.
void takeRatingUnit(const Arguments& args, const model::Units& units, BoilerData& b)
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

BoilerData boilerOf(const Arguments& args, const model::Units& units)
{
    BoilerData b;
    b.rating = requiredOption(args, "--rating");
    takeRatingUnit(args, units, b);
    b.hours = requiredOption(args, "--hours");
    b.period = kindOption(args, "--period", &model::items::parsePeriod, b.period, "per Year, per Month, per Day");
    b.firingRate = requiredOption(args, "--firing-rate");
    b.price = requiredOption(args, "--price");
    return b;
}

DesiredReadings desiredOf(const Arguments& args)
{
    DesiredReadings d;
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

int runFlow(const Arguments& args, const model::NumberFormat& format)
{
    if (!args.positional.empty())
        throw UsageError("unexpected argument '" + args.positional.front() + "'");
    const Settings settings = settingsOf(args);
    Printout result;
    if (args.command == "efficiency") {
        result = runEfficiency(readingsOf(args, settings.units), format, settings);
    } else if (args.command == "fuel-cost") {
        std::optional<std::string> efficiency;
        if (args.has("--efficiency")) {
            for (const auto& name : kReadingOptions)
                if (name != "--fuel" && args.has(name))
                    throw UsageError("--efficiency stands in for the readings: " + name + " cannot go with it");
            for (const auto& name : kEmissionOptions)
                if (args.has(name))
                    throw UsageError("--efficiency stands in for the readings: " + name + " cannot go with it");
            if (args.flag("--emissions"))
                throw UsageError("--efficiency stands in for the readings: --emissions cannot go with it");
            efficiency = args.values.at("--efficiency");
        }
        result =
            runFuelCost(readingsOf(args, settings.units), efficiency, boilerOf(args, settings.units), format, settings);
    } else {
        result = runWhatIf(readingsOf(args, settings.units), boilerOf(args, settings.units), desiredOf(args), format,
                           settings);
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

std::vector<std::string> flowOptions(const std::string& name)
{
    std::vector<std::string> allowed = kSettingOptions;
    allowed.insert(allowed.end(), kReadingOptions.begin(), kReadingOptions.end());
    allowed.insert(allowed.end(), kEmissionOptions.begin(), kEmissionOptions.end());
    if (name == "fuel-cost" || name == "what-if")
        allowed.insert(allowed.end(), kBoilerOptions.begin(), kBoilerOptions.end());
    if (name == "fuel-cost")
        allowed.push_back("--efficiency");
    if (name == "what-if")
        allowed.insert(allowed.end(), kDesiredOptions.begin(), kDesiredOptions.end());
    return allowed;
}

void refuseFlueGas(const Arguments& args)
{
    if (args.flag("--flue-gas"))
        throw UsageError("--flue-gas does not belong to " + args.command + ": it prints the figures anyway");
    if (args.flag("--one-line-rows"))
        throw UsageError("--one-line-rows does not belong to " + args.command);
}

} // namespace

const Command& flowCommands()
{
    static const Command command{
        {"efficiency", "fuel-cost", "what-if"},
        R"help(  veltrix-calc efficiency [READINGS] [--json] [--locale NAME] [SETTINGS]
  veltrix-calc fuel-cost  [READINGS | --efficiency E] BOILER [--json] [--locale NAME] [SETTINGS]
  veltrix-calc what-if    [READINGS] BOILER [DESIRED] [--json] [--locale NAME] [SETTINGS]
)help",
        R"help(READINGS (the Efficiency page; defaults are those of a fresh window):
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
EMISSIONS (the Emissions window; each gas in ppm, dry, as the analyzer measured it; empty or left
out: not measured):
  --co C                      carbon monoxide; left out, the combustibles stand in when in PPM
  --no C, --no2 C             nitric oxide and nitrogen dioxide: NOx = NO + NO2, as NO2
  --nox C                     nitrogen oxides as the analyzer gives them, instead of NO + NO2
  --so2 C                     sulfur dioxide; each gas kept at 0 or more
  --reference-oxygen O        the oxygen the gases are referred to (default 3 %, 6 % for coal);
                              kept within 0 and 20
  --emissions                 the emission rows without any gas: the air ratio, the flue gas loss
                              (Siegert) and the net efficiency by it, and the efficiency's basis.
                              Any of the options above reports them too; the flue gas loss limit
                              follows with the boiler data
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
)help",
        R"help(
Beside the efficiency each command prints the excess air, the CO2 (dry) and, with the combustibles
in PPM, the air-free combustibles of the same flue gas. A dry reading of natural gas, 3.00 % oxygen
dry (about 2.53 % wet):
  veltrix-calc efficiency --fuel gas --oxygen 3.00 --oxygen-basis dry
With a gas, or --emissions, the emissions follow: each gas at the reference oxygen (ppm and mg/m³,
dry gas at 273.15 K and 101.325 kPa) and in lb/MMBtu (EPA Method 19), the air ratio, the flue gas
loss and the net efficiency by the Siegert formula (not applicable to heavy oil and coal), and the
basis of the efficiency, gross (higher heating value):
  veltrix-calc efficiency --fuel gas --oxygen 3.00 --oxygen-basis dry --co 40 --no 30 --no2 2
)help",
        &flowOptions,
        &refuseFlueGas,
        &runFlow,
        nullptr,
    };
    return command;
}

} // namespace cli
