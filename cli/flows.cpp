#include "cli/flows.h"

#include "calc/annual_fuel.h"
#include "calc/decimal.h"
#include "calc/efficiency.h"
#include "calc/flue_gas.h"
#include "calc/what_if.h"

#include <array>
#include <cctype>

namespace cli {

using calc::Extended;

const ResultText* FlowResult::find(const std::string& key) const
{
    for (const ResultText& text : texts) {
        if (text.key == key)
            return &text;
    }
    return nullptr;
}

namespace {

constexpr std::array<const char*, 4> kFuelTexts = {"Natural Gas", "Light Oil", "Heavy Oil", "Coal"};
constexpr std::array<const char*, 4> kConsumptionUnits = {"cu. ft.", "Gallons", "Gallons", "Tons"};
constexpr std::array<const char*, 4> kPriceUnits = {"per 1000 cu. ft.", "per Gallon", "per Gallon", "per Ton"};
constexpr std::array<const char*, 2> kTemperatureUnits = {"Degrees F", "Degrees C"};
constexpr std::array<const char*, 2> kCombustiblesUnits = {"Percent", "PPM"};
constexpr std::array<const char*, 2> kOxygenBases = {"Wet", "Dry"};
constexpr std::array<const char*, 3> kRatingUnits = {"Horsepower", "lbs. of Steam per Hour", "BTU Output per Hour"};
constexpr std::array<const char*, 3> kPeriods = {"per Year", "per Month", "per Day"};

template <typename Kind, size_t N> const char* itemText(const std::array<const char*, N>& items, Kind kind)
{
    return items[static_cast<size_t>(kind)];
}

// The keys of the flue gas figures at the current and at the desired readings; both sets share
// their captions, as the two sets of readings are told apart by the keys.
struct FlueGasKeys {
    const char* excessAir;
    const char* carbonDioxide;
    const char* airFreeCombustibles;
};
constexpr FlueGasKeys kCurrentFlueGasKeys = {"excessAir", "carbonDioxide", "airFreeCombustibles"};
constexpr FlueGasKeys kDesiredFlueGasKeys = {"desiredExcessAir", "desiredCarbonDioxide", "desiredAirFreeCombustibles"};

// The state of one window while a flow runs: its fields' texts after their checks, the two
// window-wide values and what the flow has written so far.
class Window {
public:
    Window(const Readings& readings, const NumberLocale& locale, FlowResult& result)
        : m_readings(readings)
        , m_locale(locale)
        , m_result(result)
    {
    }

    // Leaving each field of the Efficiency page in tab order: temperature, its unit, oxygen, combustibles.
    void leaveEfficiencyFields()
    {
        temperature = noted("Flue Gas Temperature", m_readings.temperature,
                            calc::checkFlueTemperature(m_readings.temperature, point()));
        temperature = noted("Flue Gas Temperature", temperature,
                            calc::checkTemperatureUnit(temperature, m_readings.temperatureUnit, point()));
        oxygen =
            noted("Percent Oxygen", m_readings.oxygen, calc::checkOxygen(m_readings.oxygen, m_readings.fuel, point()));
        combustibles = noted("Combustibles", m_readings.combustibles,
                             calc::checkCombustibles(m_readings.combustibles, m_readings.combustiblesUnit, point()));
    }

    void writeReadings()
    {
        write("fuel", "Fuel", fuelText(m_readings.fuel));
        write("flueGasTemperature", "Flue Gas Temperature", temperature,
              temperatureUnitText(m_readings.temperatureUnit));
        write("percentOxygen", "Percent Oxygen", oxygen, "%");
        write("oxygenBasis", "Oxygen Basis", oxygenBasisText(m_readings.oxygenBasis));
        write("combustibles", "Combustibles", combustibles, combustiblesUnitText(m_readings.combustiblesUnit));
    }

    // Calculate Efficiency: the readings stored as working reals, degrees C and ppm converted, the
    // oxygen put on the wet basis; then what follows from the same flue gas.
    void calculateEfficiency()
    {
        efficiency =
            formatFixed(efficiencyAt(oxygen, m_readings.oxygenBasis, combustibles, m_readings.combustiblesUnit));
        write("efficiency", "Efficiency", efficiency, "%");
        writeFlueGas(kCurrentFlueGasKeys, oxygen, m_readings.oxygenBasis, combustibles, m_readings.combustiblesUnit);
    }

    // Calculate Annual Fuel Cost with the efficiency text as shown; keeps the cost as the window does.
    void calculateFuelCost(const BoilerData& boiler)
    {
        write("boilerRating", "Boiler Rating", boiler.rating, ratingUnitText(boiler.ratingUnit));
        write("hoursOfOperation", "Hours of Operation", boiler.hours, periodText(boiler.period));
        write("firingRate", "Firing Rate (%)", boiler.firingRate);
        write("fuelCost", "Fuel Cost ($)", boiler.price, priceUnitText(m_readings.fuel));
        const Extended consumption = consumptionAt(boiler, efficiency);
        write("annualFuelConsumption", "Annual Fuel Consumption", formatNumber(consumption),
              consumptionUnitText(m_readings.fuel));
        const Extended cost = calc::annualCost(consumption, read(boiler.price), m_readings.fuel);
        currentAnnualCost = calc::store(cost);
        write("annualFuelCost", "Annual Fuel Cost", formatCurrency(cost, 15, 0, m_locale));
    }

    // Calc What If: the desired fields left in tab order, then the efficiency at the desired
    // readings, the fuel chain with that efficiency as shown, and the savings.
    void calculateWhatIf(const BoilerData& boiler, const DesiredReadings& desired)
    {
        const calc::CombustiblesUnit unit = desired.combustiblesUnit.value_or(m_readings.combustiblesUnit);
        const calc::OxygenBasis basis = desired.oxygenBasis.value_or(m_readings.oxygenBasis);
        const std::string typedOxygen = desired.oxygen.value_or(oxygen);
        const std::string typedCombustibles = desired.combustibles.value_or(combustibles);
        const std::string desiredOxygen =
            noted("Desired Oxygen", typedOxygen, calc::checkOxygen(typedOxygen, m_readings.fuel, point()));
        const std::string desiredCombustibles =
            noted("Desired Combustibles", typedCombustibles, calc::checkCombustibles(typedCombustibles, unit, point()));
        write("desiredOxygen", "Desired Oxygen", desiredOxygen, "%");
        write("desiredOxygenBasis", "Desired Oxygen Basis", oxygenBasisText(basis));
        write("desiredCombustibles", "Desired Combustibles", desiredCombustibles, combustiblesUnitText(unit));

        const std::string newEfficiency = formatFixed(efficiencyAt(desiredOxygen, basis, desiredCombustibles, unit));
        write("newEfficiency", "New Efficiency", newEfficiency, "%");
        writeFlueGas(kDesiredFlueGasKeys, desiredOxygen, basis, desiredCombustibles, unit);
        const Extended consumption = consumptionAt(boiler, newEfficiency);
        write("newAnnualFuelConsumption", "New Annual Fuel Consumption", formatNumber(consumption),
              consumptionUnitText(m_readings.fuel));
        const Extended cost = calc::annualCost(consumption, read(boiler.price), m_readings.fuel);
        const Extended savings = calc::annualSavings(currentAnnualCost, cost);
        write("newAnnualFuelCost", "New Annual Fuel Cost", formatCurrency(cost, 15, 0, m_locale));
        write("annualFuelSavings", "Annual Fuel Savings", formatCurrency(savings, 15, 0, m_locale));
    }

    void write(const char* key, const char* caption, const std::string& text, const std::string& unit = {})
    {
        m_result.texts.push_back({key, caption, text, unit});
    }

    std::string temperature, oxygen, combustibles, efficiency;
    Extended currentAnnualCost = 0;

private:
    std::string_view point() const { return m_locale.symbols.decimalPoint; }
    Extended read(const std::string& text) const { return calc::readNumber(text, point()); }
    std::string formatFixed(Extended value) const { return calc::formatFixed(value, 5, 1, m_locale.symbols); }
    std::string formatNumber(Extended value) const { return calc::formatNumber(value, 15, 0, m_locale.symbols); }

    std::string noted(const char* caption, const std::string& typed, const calc::CheckedText& checked)
    {
        if (checked.outcome != calc::CheckOutcome::Kept)
            m_result.notes.push_back({caption, typed, checked.text, checked.outcome});
        return checked.text;
    }

    Extended efficiencyAt(const std::string& oxygenText, calc::OxygenBasis basis, const std::string& combustiblesText,
                          calc::CombustiblesUnit unit) const
    {
        // Read in the window's order: temperature, oxygen, combustibles.
        const Extended t = read(temperature);
        const Extended o = read(oxygenText);
        const Extended k = read(combustiblesText);
        return efficiencyFromReadings(m_readings.fuel, t, m_readings.temperatureUnit, o, k, unit, basis);
    }

    // The texts were read for the efficiency just before, so reading them again cannot fail.
    void writeFlueGas(const FlueGasKeys& keys, const std::string& oxygenText, calc::OxygenBasis basis,
                      const std::string& combustiblesText, calc::CombustiblesUnit unit)
    {
        const FlueGasTexts texts =
            flueGasTexts(m_readings.fuel, read(oxygenText), basis, read(combustiblesText), unit, m_locale.symbols);
        write(keys.excessAir, "Excess Air", texts.excessAir, "%");
        write(keys.carbonDioxide, "CO2 (dry)", texts.carbonDioxide, "%");
        if (unit == calc::CombustiblesUnit::Ppm)
            write(keys.airFreeCombustibles, "Air-free Combustibles", texts.airFreeCombustibles,
                  combustiblesUnitText(unit));
    }

    // Each step as soon as its field is read, so the first bad field in reading order is named.
    Extended consumptionAt(const BoilerData& boiler, const std::string& efficiencyText) const
    {
        const Extended output = calc::boilerOutput(read(boiler.rating), boiler.ratingUnit);
        const Extended input = calc::heatInput(output, read(efficiencyText));
        const Extended fuelPerHour = calc::hourlyFuel(input, m_readings.fuel);
        const Extended hoursPerYear = calc::annualHours(read(boiler.hours), boiler.period);
        return calc::annualConsumption(hoursPerYear, fuelPerHour, read(boiler.firingRate), m_readings.fuel);
    }

    const Readings& m_readings;
    const NumberLocale& m_locale;
    FlowResult& m_result;
};

template <typename Action> FlowResult run(Action action)
{
    FlowResult result;
    try {
        action(result);
    } catch (const calc::NumberTextError& error) {
        result.error = error.what();
    } catch (const calc::FloatError& error) {
        result.error = error.what();
    }
    return result;
}

// Lower case, with blanks, dots, dashes, underscores and the degree sign left out.
std::string squeezed(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xB0) {
            ++i; // the degree sign in UTF-8
            continue;
        }
        if (c == 0xB0 || c == ' ' || c == '.' || c == '-' || c == '_' || c == '\t')
            continue;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

template <typename Kind>
std::optional<Kind> lookUp(std::string_view name, std::initializer_list<std::pair<const char*, Kind>> names)
{
    const std::string key = squeezed(name);
    for (const auto& [alias, kind] : names) {
        if (key == alias)
            return kind;
    }
    return std::nullopt;
}

} // namespace

FlowResult runEfficiency(const Readings& readings, const NumberLocale& locale)
{
    return run([&](FlowResult& result) {
        Window window(readings, locale, result);
        window.leaveEfficiencyFields();
        window.writeReadings();
        window.calculateEfficiency();
    });
}

FlowResult runFuelCost(const Readings& readings, const std::optional<std::string>& efficiencyText,
                       const BoilerData& boiler, const NumberLocale& locale)
{
    return run([&](FlowResult& result) {
        Window window(readings, locale, result);
        if (efficiencyText) {
            window.efficiency = *efficiencyText;
            window.write("fuel", "Fuel", fuelText(readings.fuel));
            window.write("efficiency", "Efficiency", *efficiencyText, "%");
        } else {
            window.leaveEfficiencyFields();
            window.writeReadings();
            window.calculateEfficiency();
        }
        window.calculateFuelCost(boiler);
    });
}

FlowResult runWhatIf(const Readings& readings, const BoilerData& boiler, const DesiredReadings& desired,
                     const NumberLocale& locale)
{
    return run([&](FlowResult& result) {
        Window window(readings, locale, result);
        window.leaveEfficiencyFields();
        window.writeReadings();
        window.calculateEfficiency();
        window.calculateFuelCost(boiler);
        window.calculateWhatIf(boiler, desired);
    });
}

Extended efficiencyFromReadings(calc::FuelKind fuel, Extended temperature, calc::TemperatureUnit temperatureUnit,
                                Extended oxygen, Extended combustibles, calc::CombustiblesUnit combustiblesUnit,
                                calc::OxygenBasis oxygenBasis)
{
    Extended t = calc::store(temperature);
    if (temperatureUnit == calc::TemperatureUnit::DegreesC)
        t = calc::fahrenheitFromCelsius(t);
    const Extended o = calc::store(oxygen);
    const Extended wetOxygen = calc::wetOxygenOf(fuel, o, oxygenBasis);
    Extended k = calc::store(combustibles);
    if (combustiblesUnit == calc::CombustiblesUnit::Ppm)
        k = calc::percentFromPpm(k);
    return calc::computeEfficiency(fuel, t, wetOxygen, k);
}

FlueGasTexts flueGasTexts(calc::FuelKind fuel, Extended oxygen, calc::OxygenBasis oxygenBasis, Extended combustibles,
                          calc::CombustiblesUnit combustiblesUnit, const calc::NumberSymbols& symbols)
{
    const calc::FlueGasFigures figures = calc::flueGasFigures(fuel, calc::store(oxygen), oxygenBasis);
    FlueGasTexts texts;
    texts.excessAir = calc::formatFixed(figures.excessAirPct, 5, 1, symbols);
    texts.carbonDioxide = calc::formatFixed(figures.dryCarbonDioxidePct, 5, 1, symbols);
    if (combustiblesUnit == calc::CombustiblesUnit::Ppm)
        texts.airFreeCombustibles =
            calc::formatFixed(calc::airFree(calc::store(combustibles), figures.dryOxygenPct), 15, 0, symbols);
    return texts;
}

const char* fuelText(calc::FuelKind fuel)
{
    return itemText(kFuelTexts, fuel);
}
const char* temperatureUnitText(calc::TemperatureUnit unit)
{
    return itemText(kTemperatureUnits, unit);
}
const char* combustiblesUnitText(calc::CombustiblesUnit unit)
{
    return itemText(kCombustiblesUnits, unit);
}
const char* oxygenBasisText(calc::OxygenBasis basis)
{
    return itemText(kOxygenBases, basis);
}
const char* ratingUnitText(calc::RatingUnit unit)
{
    return itemText(kRatingUnits, unit);
}
const char* periodText(calc::OperationPeriod period)
{
    return itemText(kPeriods, period);
}
const char* consumptionUnitText(calc::FuelKind fuel)
{
    return itemText(kConsumptionUnits, fuel);
}
const char* priceUnitText(calc::FuelKind fuel)
{
    return itemText(kPriceUnits, fuel);
}

std::optional<calc::FuelKind> parseFuel(std::string_view name)
{
    using calc::FuelKind;
    return lookUp<FuelKind>(name, {{"naturalgas", FuelKind::NaturalGas},
                                   {"gas", FuelKind::NaturalGas},
                                   {"ng", FuelKind::NaturalGas},
                                   {"lightoil", FuelKind::LightOil},
                                   {"heavyoil", FuelKind::HeavyOil},
                                   {"coal", FuelKind::Coal}});
}

std::optional<calc::TemperatureUnit> parseTemperatureUnit(std::string_view name)
{
    using calc::TemperatureUnit;
    return lookUp<TemperatureUnit>(name, {{"degreesf", TemperatureUnit::DegreesF},
                                          {"degf", TemperatureUnit::DegreesF},
                                          {"f", TemperatureUnit::DegreesF},
                                          {"fahrenheit", TemperatureUnit::DegreesF},
                                          {"degreesc", TemperatureUnit::DegreesC},
                                          {"degc", TemperatureUnit::DegreesC},
                                          {"c", TemperatureUnit::DegreesC},
                                          {"celsius", TemperatureUnit::DegreesC}});
}

std::optional<calc::CombustiblesUnit> parseCombustiblesUnit(std::string_view name)
{
    using calc::CombustiblesUnit;
    return lookUp<CombustiblesUnit>(name, {{"percent", CombustiblesUnit::Percent},
                                           {"%", CombustiblesUnit::Percent},
                                           {"pct", CombustiblesUnit::Percent},
                                           {"ppm", CombustiblesUnit::Ppm}});
}

std::optional<calc::OxygenBasis> parseOxygenBasis(std::string_view name)
{
    using calc::OxygenBasis;
    return lookUp<OxygenBasis>(name, {{"wet", OxygenBasis::Wet}, {"dry", OxygenBasis::Dry}});
}

std::optional<calc::RatingUnit> parseRatingUnit(std::string_view name)
{
    using calc::RatingUnit;
    return lookUp<RatingUnit>(name, {{"horsepower", RatingUnit::Horsepower},
                                     {"hp", RatingUnit::Horsepower},
                                     {"bhp", RatingUnit::Horsepower},
                                     {"lbsofsteamperhour", RatingUnit::SteamPoundsPerHour},
                                     {"steam", RatingUnit::SteamPoundsPerHour},
                                     {"lb/h", RatingUnit::SteamPoundsPerHour},
                                     {"btuoutputperhour", RatingUnit::BtuOutputPerHour},
                                     {"btu", RatingUnit::BtuOutputPerHour},
                                     {"btu/h", RatingUnit::BtuOutputPerHour}});
}

std::optional<calc::OperationPeriod> parsePeriod(std::string_view name)
{
    using calc::OperationPeriod;
    return lookUp<OperationPeriod>(name, {{"peryear", OperationPeriod::PerYear},
                                          {"year", OperationPeriod::PerYear},
                                          {"permonth", OperationPeriod::PerMonth},
                                          {"month", OperationPeriod::PerMonth},
                                          {"perday", OperationPeriod::PerDay},
                                          {"day", OperationPeriod::PerDay}});
}

} // namespace cli
