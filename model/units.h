#pragma once

#include "calc/kinds.h"
#include "calc/metric.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The units the calculator's boiler data are typed and shown in, and the currency its money is in.
namespace model {

enum class UnitSystem { UsCustomary = 0, Metric = 1 };

struct Units {
    UnitSystem system = UnitSystem::UsCustomary;
    // Under metric units only: whether natural gas is counted and priced in m³ or in kWh.
    calc::GasMeasure gas = calc::GasMeasure::CubicMetres;

    bool metric() const { return system == UnitSystem::Metric; }
    // The temperature unit these units show a temperature in at first.
    calc::TemperatureUnit temperatureUnit() const;
    friend bool operator==(const Units&, const Units&) = default;
};

// The three ways to choose: "us", "metric" (gas in m³) and "metric-kwh", as the command line and
// the settings name them; and their captions, "US Customary", "Metric (gas in m³)",
// "Metric (gas in kWh)".
const std::vector<Units>& unitChoices();
std::string unitsName(const Units& units);
std::string unitsCaption(const Units& units);
std::optional<Units> parseUnits(std::string_view name);
// The accepted names, for a message: "us, metric, metric-kwh".
std::string unitsNames();

// A currency a user may choose: its ISO 4217 code, the symbol its amounts are written with and its
// name. Amounts are what the user typed in it: nothing is exchanged.
struct Currency {
    const char* code;
    const char* symbol;
    const char* name;
};
const std::vector<Currency>& currencies();
// The currency of a code, in any case ("eur", "EUR"); nullptr for none of the list.
const Currency* findCurrency(std::string_view code);
// The codes, for a message: "USD, EUR, GBP, ...".
std::string currencyCodes();

// The exact factors the metric calculation uses, each with what it is derived from: "1 kW =
// 3412.14163312794 BTU per hour" from "1 kWh = 3600000 J, 1 BTU (IT) = 1055.05585262 J", the BTU of
// the International Table.
struct Factor {
    std::string factor;
    std::string source;
};
std::vector<Factor> metricFactors();

} // namespace model
