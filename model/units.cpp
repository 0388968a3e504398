#include "model/units.h"

#include "calc/decimal.h"

#include <algorithm>

namespace model {

namespace {

struct UnitChoice {
    Units units;
    const char* name;
    const char* caption;
};

const std::array<UnitChoice, 3>& unitTable()
{
    static const std::array<UnitChoice, 3> table = {{
        {{UnitSystem::UsCustomary, calc::GasMeasure::CubicMetres}, "us", "US Customary"},
        {{UnitSystem::Metric, calc::GasMeasure::CubicMetres}, "metric", "Metric (gas in m³)"},
        {{UnitSystem::Metric, calc::GasMeasure::KilowattHours}, "metric-kwh", "Metric (gas in kWh)"},
    }};
    return table;
}

const UnitChoice& choiceOf(const Units& units)
{
    const auto& table = unitTable();
    // Under US units the gas measure means nothing: every US choice is the first.
    if (!units.metric())
        return table[0];
    return units.gas == calc::GasMeasure::KilowattHours ? table[2] : table[1];
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

template <typename Items, typename Name> std::string joined(const Items& items, Name name)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ", ";
        out += name(item);
    }
    return out;
}

// A factor's digits as the Assumptions page lists them: plain C decimals, as many as it has up to 15
// significant digits.
std::string digits(calc::Extended value)
{
    return calc::formatGeneral(value, 15);
}

} // namespace

calc::TemperatureUnit Units::temperatureUnit() const
{
    return metric() ? calc::TemperatureUnit::DegreesC : calc::TemperatureUnit::DegreesF;
}

const std::vector<Units>& unitChoices()
{
    static const std::vector<Units> choices = [] {
        std::vector<Units> all;
        for (const UnitChoice& choice : unitTable())
            all.push_back(choice.units);
        return all;
    }();
    return choices;
}

std::string unitsName(const Units& units)
{
    return choiceOf(units).name;
}

std::string unitsCaption(const Units& units)
{
    return choiceOf(units).caption;
}

std::optional<Units> parseUnits(std::string_view name)
{
    const std::string key = lowerAscii(name);
    for (const UnitChoice& choice : unitTable()) {
        if (key == choice.name || key == lowerAscii(choice.caption))
            return choice.units;
    }
    if (key == "us-customary" || key == "imperial" || key == "customary")
        return unitTable()[0].units;
    if (key == "si" || key == "metric-m3")
        return unitTable()[1].units;
    return std::nullopt;
}

std::string unitsNames()
{
    return joined(unitTable(), [](const UnitChoice& choice) { return std::string(choice.name); });
}

const std::vector<Currency>& currencies()
{
    static const std::vector<Currency> list = {
        {"USD", "$", "US dollar"},         {"EUR", "€", "Euro"},
        {"GBP", "£", "Pound sterling"},    {"CHF", "CHF", "Swiss franc"},
        {"CAD", "CA$", "Canadian dollar"}, {"AUD", "A$", "Australian dollar"},
        {"NZD", "NZ$", "New Zealand dollar"}, {"PLN", "zł", "Polish złoty"},
        {"SEK", "kr", "Swedish krona"},    {"NOK", "kr", "Norwegian krone"},
        {"DKK", "kr.", "Danish krone"},    {"CZK", "Kč", "Czech koruna"},
        {"HUF", "Ft", "Hungarian forint"}, {"JPY", "¥", "Japanese yen"},
        {"CNY", "CN¥", "Chinese yuan"},    {"INR", "₹", "Indian rupee"},
        {"ZAR", "R", "South African rand"}, {"MXN", "MX$", "Mexican peso"},
        {"BRL", "R$", "Brazilian real"},
    };
    return list;
}

const Currency* findCurrency(std::string_view code)
{
    const std::string key = lowerAscii(code);
    const auto& list = currencies();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Currency& currency) { return lowerAscii(currency.code) == key; });
    return found == list.end() ? nullptr : &*found;
}

std::string currencyCodes()
{
    return joined(currencies(), [](const Currency& currency) { return std::string(currency.code); });
}

std::vector<Factor> metricFactors()
{
    using namespace calc::definition;
    return {
        {"1 kW = " + digits(calc::kBtuPerHourPerKilowatt) + " BTU per hour",
         "1 kWh = " + digits(kJoulesPerKilowattHour) + " J, 1 BTU (IT) = " + digits(kJoulesPerBtu) + " J"},
        {"1 kg = " + digits(1 / kKilogramsPerPound) + " lb", "1 lb = " + digits(kKilogramsPerPound) + " kg (international pound)"},
        {"1 cu. ft. = " + digits(calc::kCubicMetresPerCubicFoot) + " m³",
         "1 ft = " + digits(kMetresPerFoot) + " m (international foot)"},
        {"1 cu. ft. of natural gas = " + digits(calc::kKilowattHoursPerCubicFootOfGas) + " kWh",
         "its 1000 BTU per cu. ft. (item 6)"},
        {"1 U.S. gallon = " + digits(kLitresPerUsGallon) + " litres", "231 cubic inches of 25.4 mm"},
        {"1 ton = " + digits(calc::kTonnesPerTon) + " tonnes", "2000 lb"},
    };
}

} // namespace model
