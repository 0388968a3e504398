#include "model/calculator.h"
#include "model/kept_reading.h"
#include "model/reading_values.h"

#include "model/items.h"

#include "calc/annual_fuel.h"
#include "calc/efficiency.h"
#include "calc/emissions.h"
#include "calc/flue_gas.h"
#include "calc/metric.h"
#include "calc/what_if.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace model {

using calc::Extended;

namespace {

constexpr std::array<const char*, kTextCount> kTextNames = {
    "FlueGasTemperature",
    "PercentOxygen",
    "PercentCombustibles",
    "CombustionAirTemperature",
    "AirTemperatureUnit",
    "Efficiency",
    "ExcessAir",
    "CarbonDioxide",
    "AirFreeCombustibles",
    "BoilerRating",
    "HoursOfOperation",
    "FiringRate",
    "FuelCost",
    "FuelUnits",
    "EfficiencyLabel",
    "FuelPerYear",
    "FuelConsumptionLabel",
    "AnnualFuelCost",
    "CurrentOxygen",
    "CurrentCombustibles",
    "WhatIfEfficiency",
    "WhatIfConsumption",
    "WhatIfLabel",
    "WhatIfCost",
    "DesiredOxygen",
    "DesiredCombustibles",
    "NewEfficiency",
    "NewFuel",
    "WhatIfLabel2",
    "NewCost",
    "Savings",
    "DesiredExcessAir",
    "DesiredCarbonDioxide",
    "DesiredAirFreeCombustibles",
    "CarbonMonoxide",
    "NitricOxide",
    "NitrogenDioxide",
    "NitrogenOxides",
    "SulfurDioxide",
    "ReferenceOxygen",
    "EfficiencyBasis",
    "CarbonMonoxideSource",
    "AirRatio",
    "FlueGasLoss",
    "NetEfficiency",
    "CoAtReference",
    "CoMgPerM3",
    "CoLbPerMMBtu",
    "NoxAtReference",
    "NoxMgPerM3",
    "NoxLbPerMMBtu",
    "So2AtReference",
    "So2MgPerM3",
    "So2LbPerMMBtu",
    "FlueGasLossLimit",
    "FlueGasLossWithinLimit",
};

constexpr std::array<const char*, kChoiceCount> kChoiceNames = {
    "FuelType",    "TempUnits",      "OxygenBasis",        "CombustibleSelector",
    "RatingUnits", "OperationUnits", "DesiredOxygenBasis", "DesiredCombustibleSelector",
};

// The items of each selector, in the order of Choice, under the given units.
template <size_t N> std::vector<const char*> listOf(const std::array<const char*, N>& items)
{
    return {items.begin(), items.end()};
}
const std::vector<const char*>& itemsUnder(Choice choice, const Units& units)
{
    static const std::array<std::vector<const char*>, kChoiceCount> lists = {
        listOf(items::kFuels),       listOf(items::kTemperatureUnits),
        listOf(items::kOxygenBases), listOf(items::kCombustiblesUnits),
        listOf(items::kRatingUnits), listOf(items::kPeriods),
        listOf(items::kOxygenBases), listOf(items::kCombustiblesUnits),
    };
    static const std::vector<const char*> metricRatings = listOf(items::kMetricRatingUnits);
    if (choice == Choice::RatingUnits && units.metric())
        return metricRatings;
    return lists[static_cast<size_t>(choice)];
}

// A selector whose typed text names none of its items: computing on would use a value that was
// never set, so the step stops with a message naming the list.
class NoItemChosen : public std::runtime_error {
public:
    NoItemChosen(const std::string& shown, const char* listName)
        : std::runtime_error(quoted('"', visibleText(shown)) + " is not an item of the " + listName +
                             " list. Choose one of its items.")
    {
    }
};

// The figures beside an efficiency, each with the unit its text carries.
struct FigureTexts {
    Text excessAir;
    Text carbonDioxide;
    Text airFree;
};
constexpr FigureTexts kCurrentFigures = {Text::ExcessAir, Text::CarbonDioxide, Text::AirFreeCombustibles};
constexpr FigureTexts kDesiredFigures = {Text::DesiredExcessAir, Text::DesiredCarbonDioxide,
                                         Text::DesiredAirFreeCombustibles};

// The three texts of each gas's results: at the reference oxygen in ppm, in mg/m³, in lb/MMBtu.
struct GasTexts {
    calc::Gas gas;
    Text atReference;
    Text milligrams;
    Text pounds;
};
constexpr std::array<GasTexts, calc::kGasCount> kGasResults = {{
    {calc::Gas::CarbonMonoxide, Text::CoAtReference, Text::CoMgPerM3, Text::CoLbPerMMBtu},
    {calc::Gas::NitrogenOxides, Text::NoxAtReference, Text::NoxMgPerM3, Text::NoxLbPerMMBtu},
    {calc::Gas::SulfurDioxide, Text::So2AtReference, Text::So2MgPerM3, Text::So2LbPerMMBtu},
}};

std::string withUnit(const std::string& number, const char* unit)
{
    return number.empty() ? number : number + " " + unit;
}

} // namespace

const char* nameOf(Text text)
{
    return kTextNames[static_cast<size_t>(text)];
}

const char* nameOf(Choice choice)
{
    return kChoiceNames[static_cast<size_t>(choice)];
}

bool Outcome::wrote(Text text) const
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

namespace {

template <typename Key, typename Value>
const Value* find(const std::vector<std::pair<Key, Value>>& pairs, Key key)
{
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == key; });
    return found == pairs.end() ? nullptr : &found->second;
}

} // namespace

const std::string* CalculationRecord::read(Text text) const
{
    return find(textsRead, text);
}

const Selection* CalculationRecord::read(Choice choice) const
{
    return find(choicesRead, choice);
}

const std::string* CalculationRecord::written(Text text) const
{
    return find(textsWritten, text);
}

const calc::Extended* CalculationRecord::exact(Text text) const
{
    return find(exactWritten, text);
}

// One step of the calculator as it runs: it reads and writes the calculator's texts and records
// what it wrote in the outcome. Each read is where the step reads that text, so an error stops the
// step there, with what it wrote before.
class Calculator::Step {
public:
    Step(Calculator& calculator, Outcome& outcome, CalculationRecord* record = nullptr)
        : c(calculator)
        , out(outcome)
        , m_record(record)
    {
    }

    Extended read(Text text) const { return c.m_format.read(textRead(text)); }
    Extended readStored(Text text) const { return calc::store(read(text)); }

    // A text the step reads, kept in the calculation's record as it stands (a text the step wrote
    // itself is its own result, not an input).
    const std::string& textRead(Text text) const
    {
        if (m_record && !m_record->written(text) && !m_record->read(text))
            m_record->textsRead.emplace_back(text, c.text(text));
        return c.text(text);
    }
    // Texts the results are shown with or against (their units, the figures they are compared to):
    // kept in the record as read, since the results mean nothing without them.
    void shownWith(std::initializer_list<Text> texts) const
    {
        for (const Text text : texts)
            textRead(text);
    }

    void write(Text text, std::string value)
    {
        c.textRef(text) = std::move(value);
        out.texts.push_back(text);
        if (!m_record)
            return;
        auto& written = m_record->textsWritten;
        const auto same = std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == text; });
        if (same == written.end())
            written.emplace_back(text, c.text(text));
        else
            same->second = c.text(text);
    }
    // A number result: its text as shown, and the value it was rounded from kept beside it.
    void write(Text text, std::string value, Extended exact)
    {
        write(text, std::move(value));
        if (!m_record)
            return;
        auto& values = m_record->exactWritten;
        const auto same = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == text; });
        if (same == values.end())
            values.emplace_back(text, exact);
        else
            same->second = exact;
    }
    void select(Choice choice, int index)
    {
        c.select(choice, index);
        out.choices.push_back(choice);
    }

    // The item of a selector, or nullopt when its typed text names none (some steps go on without).
    template <typename Kind> std::optional<Kind> item(Choice choice) const
    {
        const int index = selectionRead(choice).index;
        if (index < 0 || index >= static_cast<int>(c.itemsOf(choice).size()))
            return std::nullopt;
        return static_cast<Kind>(index);
    }
    // The item of a selector the step cannot go on without.
    template <typename Kind> Kind required(Choice choice, const char* listName) const
    {
        if (const auto kind = item<Kind>(choice))
            return *kind;
        throw NoItemChosen(c.selection(choice).shown, listName);
    }
    bool is(Choice choice, int index) const { return selectionRead(choice).index == index; }

    // A selection the step reads, kept in the calculation's record as it stands.
    const Selection& selectionRead(Choice choice) const
    {
        if (m_record && !m_record->read(choice))
            m_record->choicesRead.emplace_back(choice, c.selection(choice));
        return c.selection(choice);
    }

    // Runs a field's check on its text and writes the text back when the check replaced it.
    void check(Text field, const char* caption, const CheckedText& checked)
    {
        if (checked.outcome == CheckOutcome::Kept)
            return;
        out.notes.push_back({caption, c.text(field), checked.text, checked.outcome});
        write(field, checked.text);
    }

    // The flue gas temperature the efficiency takes, given the combustion air.
    Extended forAir(Extended flueF) const
    {
        // The air's text is in the unit shown beside it, which follows the selector as the user
        // changes it.
        shownWith({Text::AirTemperatureUnit});
        return flueTemperatureForAir(flueF, textRead(Text::FlueGasTemperature),
                                     item<calc::TemperatureUnit>(Choice::TempUnits),
                                     textRead(Text::CombustionAirTemperature), c.m_airUnit, c.m_format);
    }

    // A reading's efficiency and the figures beside it, into the given texts.
    void efficiencyAndFigures(Text efficiency, const FigureTexts& figures, bool& airFreeShown, const Reading& reading)
    {
        const Extended exact = efficiencyOf(reading);
        write(efficiency, c.m_format.fixed(exact, 5, 1), exact);
        const FlueGasTexts texts = flueGasTextsOf(reading, c.m_format);
        airFreeShown = reading.combustiblesUnit == calc::CombustiblesUnit::Ppm;
        write(figures.excessAir, withUnit(texts.excessAir, "%"));
        write(figures.carbonDioxide, withUnit(texts.carbonDioxide, "%"));
        write(figures.airFree, withUnit(texts.airFreeCombustibles, "PPM"));
    }

    // What an analyzer prints beside the efficiency, from the same reading: the air ratio, the flue
    // gas loss and the net efficiency by it, and each gas measured at the reference oxygen, in mg/m³
    // and in lb/MMBtu. These never stop the calculation: a gas text that is no number leaves its
    // figures empty (leaving its field says why), and so does an oxygen with no air left in excess.
    void emissions(const Reading& reading)
    {
        write(Text::EfficiencyBasis, kEfficiencyBasisText);
        // A text that is no number counts as given without a number: leaving its field says why.
        const auto number = [&](Text text) -> std::optional<Extended> {
            try {
                return readStored(text);
            } catch (const NumberTextError&) {
            } catch (const calc::FloatError&) {
            }
            return std::nullopt;
        };
        const auto gas = [&](Text text) {
            GasReading read;
            read.given = !textRead(text).empty();
            if (read.given)
                read.ppm = number(text);
            return read;
        };
        const GasReadings gases{gas(Text::CarbonMonoxide), gas(Text::NitricOxide), gas(Text::NitrogenDioxide),
                                gas(Text::NitrogenOxides), gas(Text::SulfurDioxide)};
        const std::optional<Extended> reference = textRead(Text::ReferenceOxygen).empty()
                                                      ? calc::defaultReferenceOxygenPct(reading.fuel)
                                                      : number(Text::ReferenceOxygen);
        const auto celsius = [&](Text text, bool inCelsius) -> std::optional<Extended> {
            const std::optional<Extended> value = number(text);
            if (!value || inCelsius)
                return value;
            try {
                return calc::celsiusFromFahrenheit(*value);
            } catch (const calc::FloatError&) {
                return std::nullopt;
            }
        };
        const Emissions figures =
            emissionsOf(reading, celsius(Text::FlueGasTemperature, is(Choice::TempUnits, 1)),
                        celsius(Text::CombustionAirTemperature, c.m_airUnit == calc::TemperatureUnit::DegreesC), gases,
                        reference, c.m_format);

        const auto put = [&](Text text, const std::optional<ShownFigure>& figure) {
            if (figure)
                write(text, figure->text, figure->exact);
            else
                write(text, {});
        };
        put(Text::AirRatio, figures.airRatio);
        if (figures.lossNotApplicable) {
            write(Text::FlueGasLoss, kNotApplicableText);
            write(Text::NetEfficiency, kNotApplicableText);
        } else {
            put(Text::FlueGasLoss, figures.flueGasLoss);
            put(Text::NetEfficiency, figures.netEfficiency);
        }
        const bool co = figures.gases[0].atReference.has_value();
        write(Text::CarbonMonoxideSource, !co                                      ? ""
                                          : figures.carbonMonoxideFromCombustibles ? kCoFromCombustiblesText
                                                                                   : kCoMeasuredText);
        for (std::size_t i = 0; i < kGasResults.size(); ++i) {
            put(kGasResults[i].atReference, figures.gases[i].atReference);
            put(kGasResults[i].milligrams, figures.gases[i].milligrams);
            put(kGasResults[i].pounds, figures.gases[i].pounds);
        }
    }

    // The legal limit of the flue gas loss for the boiler's output, and whether the loss as shown
    // keeps it. Worked out after the costs, from fields already read; it stops nothing.
    void flueGasLossLimit()
    {
        write(Text::FlueGasLossLimit, {});
        write(Text::FlueGasLossWithinLimit, {});
        try {
            Extended outputBtu = 0;
            if (c.m_units.metric()) {
                const auto unit = item<calc::MetricRatingUnit>(Choice::RatingUnits);
                if (!unit)
                    return;
                outputBtu = calc::metricBoilerOutput(read(Text::BoilerRating), *unit);
            } else {
                const auto unit = item<calc::RatingUnit>(Choice::RatingUnits);
                if (!unit)
                    return;
                outputBtu = calc::boilerOutput(read(Text::BoilerRating), *unit);
            }
            const Extended kilowatts = calc::store(calc::divide(outputBtu, calc::kBtuPerHourPerKilowatt));
            const std::optional<Extended> limit = calc::flueGasLossLimitPct(kilowatts);
            if (!limit) {
                write(Text::FlueGasLossLimit, "None");
                return;
            }
            write(Text::FlueGasLossLimit, c.m_format.fixed(*limit, 5, 0), *limit);
            // The loss as shown, to its one decimal, is what an inspection holds against the limit.
            const std::string& loss = textRead(Text::FlueGasLoss);
            if (loss.empty() || loss == kNotApplicableText)
                return;
            write(Text::FlueGasLossWithinLimit, c.m_format.read(loss) <= *limit ? "Yes" : "No");
        } catch (const NumberTextError&) {
        } catch (const calc::FloatError&) {
        }
    }

    // The annual fuel chain up to the consumption, on the boiler data and the given efficiency text.
    // Each step runs as soon as its inputs are read, so the first bad field in reading order is the
    // one named.
    std::pair<calc::FuelKind, Extended> consumptionAt(Text efficiency) const
    {
        const Units& units = c.m_units;
        Extended output = 0;
        if (units.metric()) {
            const auto ratingUnit = required<calc::MetricRatingUnit>(Choice::RatingUnits, "boiler rating unit");
            output = calc::metricBoilerOutput(read(Text::BoilerRating), ratingUnit);
        } else {
            const auto ratingUnit = required<calc::RatingUnit>(Choice::RatingUnits, "boiler rating unit");
            output = calc::boilerOutput(read(Text::BoilerRating), ratingUnit);
        }
        const Extended input = calc::heatInput(output, read(efficiency));
        const auto fuel = required<calc::FuelKind>(Choice::FuelType, "fuel");
        const Extended fuelPerHour = calc::hourlyFuel(input, fuel);
        const auto period = required<calc::OperationPeriod>(Choice::OperationUnits, "hours of operation period");
        const Extended hoursPerYear = calc::annualHours(read(Text::HoursOfOperation), period);
        const Extended consumption = calc::annualConsumption(hoursPerYear, fuelPerHour, read(Text::FiringRate), fuel);
        if (!units.metric())
            return {fuel, consumption};
        return {fuel, calc::metricConsumption(consumption, fuel, units.gas)};
    }
    // The cost of a consumption at the price typed, per the unit the consumption is in.
    Extended costOf(calc::FuelKind fuel, Extended consumption) const
    {
        const Extended price = read(Text::FuelCost);
        return c.m_units.metric() ? calc::metricCost(consumption, price) : calc::annualCost(consumption, price, fuel);
    }

    Calculator& c;
    Outcome& out;

private:
    CalculationRecord* m_record;
};

namespace {

// Runs a step; an error it throws ends it, as the message of the outcome.
template <typename Action> Outcome run(Action action)
{
    Outcome outcome;
    try {
        action(outcome);
    } catch (const NumberTextError& error) {
        outcome.error = error.what();
    } catch (const calc::FloatError& error) {
        outcome.error = error.what();
    } catch (const NoItemChosen& error) {
        outcome.error = error.what();
    } catch (const AirTemperatureError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

} // namespace

template <typename Action> Outcome Calculator::calculate(Calculation calculation, Action action)
{
    CalculationRecord record;
    Outcome outcome = run([&](Outcome& out) {
        Step step(*this, out, &record);
        action(step);
    });
    record.error = outcome.error;
    m_lastRuns[static_cast<size_t>(calculation)] = std::move(record);
    return outcome;
}

Calculator::Calculator(NumberFormat format, Units units)
    : m_localeFormat(std::move(format))
    , m_format(m_localeFormat)
    , m_units(units)
    , m_airUnit(units.temperatureUnit())
{
    const calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    // The designed flue gas temperature, 600 degrees F, rounded in degrees C.
    textRef(Text::FlueGasTemperature) = m_format.programNumber(units.metric() ? "315.6" : "600");
    textRef(Text::PercentOxygen) = m_format.programNumber("10.00");
    textRef(Text::PercentCombustibles) = m_format.programNumber("200");
    textRef(Text::CombustionAirTemperature) = defaultAirTemperature(m_airUnit, m_format);
    textRef(Text::AirTemperatureUnit) = items::temperatureUnitText(m_airUnit);
    textRef(Text::FuelUnits) = items::priceUnitText(fuel, m_units);
    textRef(Text::EfficiencyLabel) = std::string(1, '%'); // a literal here trips a false -Wrestrict in GCC 12
    for (const Text unit : {Text::FuelConsumptionLabel, Text::WhatIfLabel, Text::WhatIfLabel2})
        textRef(unit) = items::consumptionUnitText(fuel, m_units);
    textRef(Text::WhatIfEfficiency) = std::string(1, '%');
    textRef(Text::DesiredOxygen) = m_format.programNumber("14.00");
    textRef(Text::DesiredCombustibles) = m_format.programNumber("1.00");
    textRef(Text::ReferenceOxygen) = defaultReferenceOxygen(fuel, m_format);

    select(Choice::FuelType, static_cast<int>(fuel));
    select(Choice::TempUnits, static_cast<int>(m_airUnit));
    select(Choice::OxygenBasis, static_cast<int>(calc::OxygenBasis::Wet));
    select(Choice::CombustibleSelector, static_cast<int>(calc::CombustiblesUnit::Ppm));
    select(Choice::RatingUnits, 0);
    select(Choice::OperationUnits, static_cast<int>(calc::OperationPeriod::PerYear));
    select(Choice::DesiredOxygenBasis, static_cast<int>(calc::OxygenBasis::Wet));
    select(Choice::DesiredCombustibleSelector, static_cast<int>(calc::CombustiblesUnit::Ppm));
}

const std::string& Calculator::text(Text text) const
{
    return m_texts[static_cast<size_t>(text)];
}

void Calculator::setText(Text text, std::string value)
{
    textRef(text) = std::move(value);
}

std::string& Calculator::textRef(Text text)
{
    return m_texts[static_cast<size_t>(text)];
}

const Selection& Calculator::selection(Choice choice) const
{
    return m_selections[static_cast<size_t>(choice)];
}

Selection& Calculator::selectionRef(Choice choice)
{
    return m_selections[static_cast<size_t>(choice)];
}

const std::vector<const char*>& Calculator::itemsOf(Choice choice) const
{
    return itemsUnder(choice, m_units);
}

void Calculator::select(Choice choice, int index)
{
    const std::vector<const char*>& items = itemsOf(choice);
    const bool named = index >= 0 && index < static_cast<int>(items.size());
    selectionRef(choice) = named ? Selection{index, items[static_cast<size_t>(index)]} : Selection{-1, {}};
}

void Calculator::setSelection(Choice choice, Selection selection)
{
    selectionRef(choice) = std::move(selection);
}

int itemIndex(Choice choice, std::string_view item, const Units& units)
{
    const std::vector<const char*>& items = itemsUnder(choice, units);
    for (size_t i = 0; i < items.size(); ++i)
        if (item == items[i])
            return static_cast<int>(i);
    return -1;
}

bool Calculator::airFreeShown(Text efficiency) const
{
    return efficiency == Text::NewEfficiency ? m_desiredAirFreeShown : m_airFreeShown;
}

bool Calculator::airTemperatureSet() const
{
    return !isDefaultAirTemperature(text(Text::CombustionAirTemperature), m_airUnit, m_format);
}

Outcome Calculator::leaveFlueGasTemperature()
{
    return run([&](Outcome& out) {
        Step(*this, out)
            .check(Text::FlueGasTemperature, "Flue Gas Temperature",
                   checkFlueTemperature(text(Text::FlueGasTemperature), m_format));
    });
}

Outcome Calculator::leaveTempUnits()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::FlueGasTemperature, "Flue Gas Temperature",
                   checkTemperatureUnit(text(Text::FlueGasTemperature),
                                        step.item<calc::TemperatureUnit>(Choice::TempUnits), m_format));
    });
}

Outcome Calculator::leavePercentOxygen()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::PercentOxygen, "Percent Oxygen",
                   checkOxygen(text(Text::PercentOxygen), step.item<calc::FuelKind>(Choice::FuelType), m_format));
    });
}

Outcome Calculator::leavePercentCombustibles()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::PercentCombustibles, "Combustibles",
                   checkCombustibles(text(Text::PercentCombustibles),
                                     step.item<calc::CombustiblesUnit>(Choice::CombustibleSelector), m_format));
    });
}

Outcome Calculator::leaveDesiredOxygen()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::DesiredOxygen, "Desired Oxygen",
                   checkOxygen(text(Text::DesiredOxygen), step.item<calc::FuelKind>(Choice::FuelType), m_format));
    });
}

Outcome Calculator::leaveDesiredCombustibles()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::DesiredCombustibles, "Desired Combustibles",
                   checkCombustibles(text(Text::DesiredCombustibles),
                                     step.item<calc::CombustiblesUnit>(Choice::DesiredCombustibleSelector), m_format));
    });
}

Outcome Calculator::leaveCombustionAirTemperature()
{
    return run([&](Outcome& out) {
        Step(*this, out)
            .check(Text::CombustionAirTemperature, "Combustion Air Temperature",
                   checkAirTemperature(text(Text::CombustionAirTemperature), m_airUnit, m_format));
    });
}

Outcome Calculator::leaveGas(Text gas)
{
    return run([&](Outcome& out) {
        if (std::find(kGasTexts.begin(), kGasTexts.end(), gas) == kGasTexts.end())
            return;
        Step(*this, out).check(gas, captionOf(gas), checkGas(text(gas), m_format));
    });
}

Outcome Calculator::leaveReferenceOxygen()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(
            Text::ReferenceOxygen, "Reference Oxygen",
            checkReferenceOxygen(text(Text::ReferenceOxygen), step.item<calc::FuelKind>(Choice::FuelType), m_format));
    });
}

bool Calculator::emissionsReported() const
{
    if (reportEmissions)
        return true;
    const CalculationRecord* run = lastRun(Calculation::Efficiency);
    for (const Text gas : kGasTexts) {
        const std::string* read = run ? run->read(gas) : nullptr;
        if (!(read ? *read : text(gas)).empty())
            return true;
    }
    return false;
}

Outcome Calculator::changeFuelType()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        writeFuelUnits(step);
    });
}

void Calculator::writeFuelUnits(Step& step)
{
    const auto fuel = step.item<calc::FuelKind>(Choice::FuelType);
    if (!fuel)
        return;
    step.write(Text::FuelUnits, items::priceUnitText(*fuel, m_units));
    // The reference oxygen follows the fuel while it is a fuel's default.
    const std::string& reference = text(Text::ReferenceOxygen);
    if (reference == defaultReferenceOxygen(calc::FuelKind::NaturalGas, m_format) ||
        reference == defaultReferenceOxygen(calc::FuelKind::Coal, m_format))
        step.write(Text::ReferenceOxygen, defaultReferenceOxygen(*fuel, m_format));
    for (const Text unit : {Text::FuelConsumptionLabel, Text::WhatIfLabel, Text::WhatIfLabel2})
        step.write(unit, items::consumptionUnitText(*fuel, m_units));
}

Outcome Calculator::changeCombustibleSelector()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        step.check(Text::PercentCombustibles, "Combustibles",
                   checkCombustibles(text(Text::PercentCombustibles),
                                     step.item<calc::CombustiblesUnit>(Choice::CombustibleSelector), m_format));
        step.select(Choice::DesiredCombustibleSelector, selection(Choice::CombustibleSelector).index);
    });
}

Outcome Calculator::changeOxygenBasis()
{
    return run([&](Outcome& out) {
        Step(*this, out).select(Choice::DesiredOxygenBasis, selection(Choice::OxygenBasis).index);
    });
}

Outcome Calculator::changeTempUnits()
{
    return run([&](Outcome& out) {
        Step step(*this, out);
        const auto unit = step.item<calc::TemperatureUnit>(Choice::TempUnits);
        if (!unit || *unit == m_airUnit)
            return;
        const calc::TemperatureUnit from = std::exchange(m_airUnit, *unit);
        step.write(Text::AirTemperatureUnit, items::temperatureUnitText(*unit));
        const std::string& air = text(Text::CombustionAirTemperature);
        if (isDefaultAirTemperature(air, from, m_format)) {
            step.write(Text::CombustionAirTemperature, defaultAirTemperature(*unit, m_format));
            return;
        }
        // The flue gas temperature is not converted; only the air temperature, which has a default
        // in each unit, is. A text that is no number stays as typed: leaving the field says why.
        try {
            const Extended value = m_format.read(air);
            const Extended converted = *unit == calc::TemperatureUnit::DegreesC ? calc::celsiusFromFahrenheit(value)
                                                                                : calc::fahrenheitFromCelsius(value);
            step.write(Text::CombustionAirTemperature, m_format.fixed(converted, 15, 1));
        } catch (const NumberTextError&) {
        } catch (const calc::FloatError&) {
        }
    });
}

Outcome Calculator::calculateEfficiency()
{
    efficiencyCalculated = true;
    return calculate(Calculation::Efficiency, [&](Step& step) {
        using calc::CombustiblesUnit;
        Reading reading;
        reading.temperatureF = storedFahrenheit(step.read(Text::FlueGasTemperature),
                                                step.is(Choice::TempUnits, 1) ? calc::TemperatureUnit::DegreesC
                                                                              : calc::TemperatureUnit::DegreesF);
        reading.oxygen = step.readStored(Text::PercentOxygen);
        reading.combustibles = step.readStored(Text::PercentCombustibles);
        // Without a unit chosen the number counts as ppm.
        const bool percent = step.is(Choice::CombustibleSelector, static_cast<int>(CombustiblesUnit::Percent));
        reading.combustiblesUnit = percent ? CombustiblesUnit::Percent : CombustiblesUnit::Ppm;
        reading.oxygenBasis = step.required<calc::OxygenBasis>(Choice::OxygenBasis, "oxygen basis");
        // Without a fuel there is no efficiency to compute; the texts are copied on all the same.
        if (const auto fuel = step.item<calc::FuelKind>(Choice::FuelType)) {
            reading.fuel = *fuel;
            reading.temperatureF = step.forAir(reading.temperatureF);
            step.efficiencyAndFigures(Text::Efficiency, kCurrentFigures, m_airFreeShown, reading);
            step.emissions(reading);
        }
        // Without a fuel the efficiency shown before is copied on.
        const std::string shown = step.textRead(Text::Efficiency) + " %";
        step.write(Text::EfficiencyLabel, shown);
        step.write(Text::WhatIfEfficiency, shown);
        const bool dry = reading.oxygenBasis == calc::OxygenBasis::Dry;
        const std::string oxygen = step.textRead(Text::PercentOxygen);
        const std::string combustibles = step.textRead(Text::PercentCombustibles);
        step.write(Text::CurrentOxygen, oxygen + " %" + (dry ? " dry" : ""));
        step.write(Text::CurrentCombustibles, combustibles + (percent ? " %" : " PPM"));
        step.write(Text::DesiredOxygen, oxygen);
        step.select(Choice::DesiredOxygenBasis, static_cast<int>(reading.oxygenBasis));
        step.write(Text::DesiredCombustibles, combustibles);
    });
}

Outcome Calculator::calculateAnnualFuelCost()
{
    return calculate(Calculation::AnnualFuelCost, [&](Step& step) {
        // The efficiency as shown, with one decimal, not a more precise value.
        const auto [fuel, consumption] = step.consumptionAt(Text::Efficiency);
        step.write(Text::FuelPerYear, m_format.number(consumption, 15, 0), consumption);
        step.shownWith({Text::FuelConsumptionLabel});
        const Extended cost = step.costOf(fuel, consumption);
        step.shownWith({Text::FuelUnits});
        currentAnnualCost = calc::store(cost);
        step.write(Text::AnnualFuelCost, m_format.currency(cost, 15, 0), cost);
        step.write(Text::WhatIfEfficiency, step.textRead(Text::EfficiencyLabel));
        step.write(Text::WhatIfConsumption, text(Text::FuelPerYear));
        step.write(Text::WhatIfCost, text(Text::AnnualFuelCost));
        step.flueGasLossLimit();
    });
}

Outcome Calculator::calculateWhatIf()
{
    return calculate(Calculation::WhatIf, [&](Step& step) {
        using calc::CombustiblesUnit;
        // The savings are against the current figures the page shows beside the new ones.
        step.shownWith({Text::CurrentOxygen, Text::CurrentCombustibles, Text::WhatIfEfficiency,
                        Text::WhatIfConsumption, Text::WhatIfLabel, Text::WhatIfCost});
        if (efficiencyCalculated && !step.textRead(Text::DesiredOxygen).empty() &&
            !step.textRead(Text::DesiredCombustibles).empty()) {
            Reading reading;
            reading.temperatureF = storedFahrenheit(step.read(Text::FlueGasTemperature),
                                                    step.is(Choice::TempUnits, 1) ? calc::TemperatureUnit::DegreesC
                                                                                  : calc::TemperatureUnit::DegreesF);
            reading.oxygen = step.readStored(Text::DesiredOxygen);
            reading.combustibles = step.readStored(Text::DesiredCombustibles);
            reading.combustiblesUnit =
                step.is(Choice::DesiredCombustibleSelector, static_cast<int>(CombustiblesUnit::Percent))
                    ? CombustiblesUnit::Percent
                    : CombustiblesUnit::Ppm;
            reading.oxygenBasis = step.required<calc::OxygenBasis>(Choice::DesiredOxygenBasis, "oxygen basis");
            if (const auto fuel = step.item<calc::FuelKind>(Choice::FuelType)) {
                reading.fuel = *fuel;
                reading.temperatureF = step.forAir(reading.temperatureF);
                step.efficiencyAndFigures(Text::NewEfficiency, kDesiredFigures, m_desiredAirFreeShown, reading);
            }
        }
        // The new efficiency as shown, read back: the new costs come from a one-decimal efficiency,
        // as the current ones do.
        const auto [fuel, consumption] = step.consumptionAt(Text::NewEfficiency);
        step.write(Text::NewFuel, m_format.number(consumption, 15, 0), consumption);
        step.shownWith({Text::WhatIfLabel2});
        const Extended cost = step.costOf(fuel, consumption);
        const Extended savings = calc::annualSavings(currentAnnualCost, cost);
        step.write(Text::Savings, m_format.currency(savings, 15, 0), savings);
        step.write(Text::NewCost, m_format.currency(cost, 15, 0), cost);
    });
}

const CalculationRecord* Calculator::lastRun(Calculation calculation) const
{
    const auto& run = m_lastRuns[static_cast<size_t>(calculation)];
    return run ? &*run : nullptr;
}

std::vector<Text> Calculator::textsChangedSince(Calculation calculation) const
{
    std::vector<Text> changed;
    if (const CalculationRecord* run = lastRun(calculation)) {
        for (const auto& [read, value] : run->textsRead) {
            if (text(read) != value)
                changed.push_back(read);
        }
    }
    return changed;
}

std::vector<Choice> Calculator::choicesChangedSince(Calculation calculation) const
{
    std::vector<Choice> changed;
    if (const CalculationRecord* run = lastRun(calculation)) {
        for (const auto& [read, value] : run->choicesRead) {
            const Selection& now = selection(read);
            if (now.index != value.index || now.shown != value.shown)
                changed.push_back(read);
        }
    }
    return changed;
}

bool Calculator::anyResults() const
{
    return std::any_of(m_lastRuns.begin(), m_lastRuns.end(),
                       [](const auto& run) { return run && run->wroteResults(); });
}

Outcome Calculator::clearForm()
{
    return run([&](Outcome& out) {
        // The results stay, so the other pages stay reachable; the combustibles unit becomes percent
        // where a fresh window has ppm. The fuel's units stay those of the fuel before.
        Step step(*this, out);
        step.select(Choice::FuelType, static_cast<int>(calc::FuelKind::NaturalGas));
        step.write(Text::BoilerRating, {});
        step.select(Choice::RatingUnits, 0);
        step.write(Text::HoursOfOperation, {});
        step.select(Choice::OperationUnits, static_cast<int>(calc::OperationPeriod::PerYear));
        step.write(Text::FlueGasTemperature, {});
        m_airUnit = m_units.temperatureUnit();
        step.select(Choice::TempUnits, static_cast<int>(m_airUnit));
        step.write(Text::CombustionAirTemperature, defaultAirTemperature(m_airUnit, m_format));
        step.write(Text::AirTemperatureUnit, items::temperatureUnitText(m_airUnit));
        step.select(Choice::CombustibleSelector, static_cast<int>(calc::CombustiblesUnit::Percent));
        step.write(Text::PercentOxygen, {});
        step.select(Choice::OxygenBasis, static_cast<int>(calc::OxygenBasis::Wet));
        step.write(Text::PercentCombustibles, {});
        for (const Text gas : kGasTexts)
            step.write(gas, {});
        step.write(Text::ReferenceOxygen, defaultReferenceOxygen(calc::FuelKind::NaturalGas, m_format));
    });
}

Outcome Calculator::clearForm(const Units& units)
{
    m_units = units;
    Outcome outcome = clearForm();
    // The unit labels name the new units, for the fuel Clear Form chose.
    Outcome labels = run([&](Outcome& out) {
        Step step(*this, out);
        writeFuelUnits(step);
    });
    outcome.texts.insert(outcome.texts.end(), labels.texts.begin(), labels.texts.end());
    return outcome;
}

void Calculator::setFormat(NumberFormat format)
{
    m_localeFormat = std::move(format);
    m_format = m_currency ? m_localeFormat.withCurrencySymbol(m_currency->symbol) : m_localeFormat;
}

void Calculator::setCurrency(const Currency* currency)
{
    m_currency = currency;
    setFormat(m_localeFormat);
}

Outcome Calculator::switchCurrency(const Currency* currency)
{
    setCurrency(currency);
    Outcome outcome;
    recalculate(outcome);
    return outcome;
}

std::string Calculator::priceCaption() const
{
    // The system's currency is the locale's own: the caption names its symbol as the money texts
    // write it ("Fuel Cost ($)" under US settings, "Fuel Cost (€)" under German ones). A locale
    // that names no currency (the bare C locale) keeps the caption the page was designed with.
    if (m_format.currencySymbol.empty())
        return "Fuel Cost ($)";
    return std::string("Fuel Cost (") + m_format.currencySymbol + ")";
}

std::string Calculator::zeroSavingsText() const
{
    // The fixed savings beside the current costs, written as every other money text is; "$0.00",
    // as designed, where the locale names no currency.
    if (m_format.currencySymbol.empty())
        return "$0.00";
    return m_format.currency(0, 15, 2);
}

namespace {

// The digits a converted number keeps, by what it measures: a temperature to a tenth of a degree, a
// rating to four significant digits, a price to three decimals (three significant digits below
// 0.1, as a price per kWh is, which three decimals would all but wipe out); trailing zeros are
// dropped ("215.6", "4905", "0.177", "0.0193"). The results are calculated again from what the
// fields show, so they differ from those before by that rounding; going back to the units a field
// was typed in restores its text as typed.
enum class Measure { Temperature, Rating, Price };

constexpr int kAllDigits = INT_MAX / 2;
// Beyond this many integer digits a figure is written in the scientific form, as every field does.
constexpr int kLongestWhole = 15;

std::string convertedText(Extended value, Measure measure, const NumberFormat& format)
{
    calc::DecimalDigits rounded;
    switch (measure) {
    case Measure::Temperature:
        rounded = calc::roundDecimal(value, kAllDigits, 1);
        break;
    case Measure::Rating:
        rounded = calc::roundDecimal(value, 4, kAllDigits);
        break;
    case Measure::Price:
        rounded =
            calc::roundDecimal(value, kAllDigits, std::max(3, 3 - calc::roundDecimal(value, 3, kAllDigits).exponent));
        break;
    }
    if (rounded.isZero())
        return format.programNumber("0");
    if (rounded.exponent > kLongestWhole)
        return format.general(value, measure == Measure::Rating ? 4 : kLongestWhole);
    // The rounded digits written out plainly, then in the locale's signs and digits.
    const auto count = static_cast<int>(rounded.digits.size());
    std::string plain;
    if (rounded.exponent <= 0)
        plain = "0." + std::string(static_cast<size_t>(-rounded.exponent), '0') + rounded.digits;
    else if (rounded.exponent >= count)
        plain = rounded.digits + std::string(static_cast<size_t>(rounded.exponent - count), '0');
    else
        plain = rounded.digits.substr(0, static_cast<size_t>(rounded.exponent)) + "." +
                rounded.digits.substr(static_cast<size_t>(rounded.exponent));
    return (rounded.negative ? format.symbols.minusSign : std::string()) + format.programNumber(plain);
}

} // namespace

std::string conversionLine(const CheckNote& note)
{
    const auto withUnit = [](const std::string& value, const std::string& unit) {
        return unit.empty() ? value : value + " " + unit;
    };
    return note.caption + ": " + withUnit(note.typed, note.typedUnit) + " is now " + withUnit(note.now, note.nowUnit);
}

Outcome Calculator::switchUnits(const Units& units)
{
    const Units from = m_units;
    // A number the new units cannot hold stops the switch with the form as it was: a field left
    // converted beside a selector that is not would be read in the wrong unit from then on.
    const std::array<std::string, kTextCount> textsBefore = m_texts;
    const std::array<Selection, kChoiceCount> selectionsBefore = m_selections;
    const calc::TemperatureUnit airUnitBefore = m_airUnit;
    Outcome outcome = run([&](Outcome& out) {
        if (units == from)
            return;
        Step step(*this, out);
        // Converts a field's number; `index`, the rating's new item, is the one it was typed with
        // when the conversion is undone.
        const auto convert = [&](Text field, const char* caption, Measure measure, const std::string& fromUnit,
                                 const std::string& toUnit, auto conversion, int* index = nullptr) {
            const std::string typed = text(field);
            const auto last = std::find_if(m_conversions.begin(), m_conversions.end(),
                                           [field](const Conversion& conversion) { return conversion.field == field; });
            // A field still as the last change of units wrote it, going back to the units it was
            // typed in, gets its typed text back: there and back again would leave stray last digits.
            if (last != m_conversions.end() && last->converted == typed && last->from == units) {
                out.notes.push_back({caption, typed, last->typed, CheckOutcome::Converted, fromUnit, toUnit});
                step.write(field, last->typed);
                if (index)
                    *index = last->index;
                m_conversions.erase(last);
                return;
            }
            if (last != m_conversions.end())
                m_conversions.erase(last);
            Extended value = 0;
            try {
                value = m_format.read(typed);
            } catch (const NumberTextError&) {
                return; // an empty or mistyped field stays as it is: its unit is all that changes
            }
            const std::string now = convertedText(conversion(value), measure, m_format);
            if (now == typed)
                return;
            m_conversions.push_back({field, typed, now, from, selection(Choice::RatingUnits).index});
            out.notes.push_back({caption, typed, now, CheckOutcome::Converted, fromUnit, toUnit});
            step.write(field, now);
        };

        // The flue gas temperature: into the units' own temperature unit.
        const auto temperature = step.item<calc::TemperatureUnit>(Choice::TempUnits);
        const calc::TemperatureUnit toTemperature = units.temperatureUnit();
        if (temperature && *temperature != toTemperature) {
            convert(Text::FlueGasTemperature, "Flue Gas Temperature", Measure::Temperature,
                    items::temperatureUnitText(*temperature), items::temperatureUnitText(toTemperature),
                    [&](Extended value) {
                        return toTemperature == calc::TemperatureUnit::DegreesC ? calc::celsiusFromFahrenheit(value)
                                                                                : calc::fahrenheitFromCelsius(value);
                    });
        }

        // The boiler rating, into the matching unit of the other system.
        const std::optional<int> ratingIndex = [&]() -> std::optional<int> {
            if (from.metric() == units.metric())
                return std::nullopt;
            if (from.metric()) {
                const auto unit = step.item<calc::MetricRatingUnit>(Choice::RatingUnits);
                if (!unit)
                    return 0;
                int index = static_cast<int>(calc::usRatingOf(1, *unit).unit);
                convert(
                    Text::BoilerRating, "Boiler Rating", Measure::Rating, items::metricRatingUnitText(*unit), {},
                    [&](Extended value) { return calc::usRatingOf(value, *unit).value; }, &index);
                return index;
            }
            const auto unit = step.item<calc::RatingUnit>(Choice::RatingUnits);
            if (!unit)
                return 0;
            int index = static_cast<int>(calc::metricRatingOf(1, *unit).unit);
            convert(
                Text::BoilerRating, "Boiler Rating", Measure::Rating, items::ratingUnitText(*unit), {},
                [&](Extended value) { return calc::metricRatingOf(value, *unit).value; }, &index);
            return index;
        }();

        // The price, per the fuel's unit in the new units.
        if (const auto fuel = step.item<calc::FuelKind>(Choice::FuelType)) {
            convert(Text::FuelCost, "Fuel Cost", Measure::Price, items::priceUnitText(*fuel, from),
                    items::priceUnitText(*fuel, units), [&](Extended price) {
                        const Extended perUsUnit =
                            from.metric() ? price * calc::metricUnitsPerUsPriceUnit(*fuel, from.gas) : price;
                        return units.metric() ? perUsUnit / calc::metricUnitsPerUsPriceUnit(*fuel, units.gas)
                                              : perUsUnit;
                    });
        }

        m_units = units;
        if (ratingIndex) {
            step.select(Choice::RatingUnits, *ratingIndex);
            // The rating's new unit is the item now chosen, whether converted or given back as typed.
            for (CheckNote& note : out.notes) {
                if (note.caption == "Boiler Rating")
                    note.nowUnit = selection(Choice::RatingUnits).shown;
            }
        }
        writeFuelUnits(step);
        if (temperature && *temperature != toTemperature) {
            step.select(Choice::TempUnits, static_cast<int>(toTemperature));
            // The air temperature follows the unit as when the user changes it; its default, the
            // same air in either unit, is no conversion to tell of.
            const std::string airBefore = text(Text::CombustionAirTemperature);
            const bool airSet = airTemperatureSet();
            const Outcome air = changeTempUnits();
            for (const Text written : air.texts)
                out.texts.push_back(written);
            if (airSet && text(Text::CombustionAirTemperature) != airBefore)
                out.notes.push_back({"Combustion Air Temperature", airBefore, text(Text::CombustionAirTemperature),
                                     CheckOutcome::Converted, items::temperatureUnitText(*temperature),
                                     items::temperatureUnitText(toTemperature)});
        }
    });
    if (outcome.error) {
        m_texts = textsBefore;
        m_selections = selectionsBefore;
        m_airUnit = airUnitBefore;
        m_units = from;
        return Outcome{{}, {}, {}, outcome.error};
    }
    recalculate(outcome);
    return outcome;
}

void Calculator::recalculate(Outcome& outcome)
{
    const auto keep = [&outcome](const Outcome& step) {
        outcome.texts.insert(outcome.texts.end(), step.texts.begin(), step.texts.end());
        outcome.choices.insert(outcome.choices.end(), step.choices.begin(), step.choices.end());
        outcome.error = step.error;
    };
    if (lastRun(Calculation::Efficiency)) {
        // Calculate Efficiency copies the readings into the desired ones; a change of units is no
        // new reading, and the desired ones the user set stay.
        const std::string oxygen = text(Text::DesiredOxygen);
        const std::string combustibles = text(Text::DesiredCombustibles);
        const Selection basis = selection(Choice::DesiredOxygenBasis);
        keep(calculateEfficiency());
        setText(Text::DesiredOxygen, oxygen);
        setText(Text::DesiredCombustibles, combustibles);
        setSelection(Choice::DesiredOxygenBasis, basis);
        if (outcome.error)
            return;
    }
    if (lastRun(Calculation::AnnualFuelCost)) {
        keep(calculateAnnualFuelCost());
        if (outcome.error)
            return;
    }
    if (lastRun(Calculation::WhatIf))
        keep(calculateWhatIf());
}

} // namespace model
