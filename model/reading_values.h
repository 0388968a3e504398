#pragma once

// The one table of a reading's values: every input and result a reading has, with its stable key
// ("flueGasTemperature"), its caption, the calculator's text or selector that holds it, its unit and
// the calculation that writes it. The result table (Copy Results, reports, --json), kept readings,
// the store's value rows, the command line and the readings window all read it; a new input or
// result is a row here and its place in the flows, nothing else.

#include "model/calculator.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace model {

// The calculator's three pages with results, and the emissions, which the Emissions window shows
// and Calculate Efficiency works out.
enum class Page { Efficiency, FuelCost, WhatIf, Emissions };

// The page's name as a report writes it: "Efficiency", "Fuel Cost", "What If", "Emissions".
const char* pageName(Page page);
// The calculation each page runs.
Calculation calculationOf(Page page);

// Every value, in the order of the table: page by page, each figure right after the efficiency it
// belongs to.
enum class Value {
    // The Efficiency page.
    Fuel,
    FlueGasTemperature,
    CombustionAirTemperature,
    PercentOxygen,
    OxygenBasis,
    Combustibles,
    Efficiency,
    ExcessAir,
    CarbonDioxide,
    AirFreeCombustibles,
    EfficiencyBasis,
    // The Fuel Cost page.
    Units,
    Currency,
    BoilerRating,
    HoursOfOperation,
    FiringRate,
    FuelCost,
    FuelCostEfficiency,
    AnnualFuelConsumption,
    AnnualFuelCost,
    FlueGasLossLimit,
    FlueGasLossWithinLimit,
    // The What If page.
    CurrentOxygen,
    CurrentCombustibles,
    CurrentEfficiency,
    CurrentAnnualFuelConsumption,
    CurrentAnnualFuelCost,
    DesiredOxygen,
    DesiredOxygenBasis,
    DesiredCombustibles,
    NewEfficiency,
    DesiredExcessAir,
    DesiredCarbonDioxide,
    DesiredAirFreeCombustibles,
    NewAnnualFuelConsumption,
    NewAnnualFuelCost,
    AnnualFuelSavings,
    // The emissions.
    CarbonMonoxide,
    NitricOxide,
    NitrogenDioxide,
    NitrogenOxides,
    SulfurDioxide,
    ReferenceOxygen,
    CarbonMonoxideSource,
    AirRatio,
    FlueGasLoss,
    NetEfficiency,
    CoAtReference,
    CoMgPerM3,
    CoLbPerMMBtu,
    NoxAtReference,
    NoxMgPerM3,
    NoxLbPerMMBtu,
    So2AtReference,
    So2MgPerM3,
    So2LbPerMMBtu,
};
inline constexpr int kValueCount = static_cast<int>(Value::So2LbPerMMBtu) + 1;

// How a value stands on its page, and so how a table writes it.
enum class ValueForm {
    Setting,    // a choice of the calculator's that no page field holds: its units, its currency
    Selection,  // a selector's item
    Input,      // a field the user types
    Result,     // a number a calculation writes
    Money,      // an amount a calculation writes, in the money form
    Figure,     // a figure beside an efficiency, its unit written into its text ("12.3 %")
    Copy,       // a page's copy of another page's text, its unit written after the number
    CopyBeside, // a copy with its unit beside it
    MoneyCopy,  // a copy of an amount
};

// Where a value's unit comes from: a fixed text, the item of a selector, or a text of the page.
struct UnitOf {
    const char* fixed = nullptr;
    std::optional<Choice> choice;
    std::optional<Text> text;
    const char* choiceCaption = nullptr; // the selector's caption where a note names it
};

// When a value is a row of the table at all.
enum class Shown {
    Always,
    AirTemperatureSet, // the combustion air is not at the air the curves are fitted for
    MetricUnits,       // the calculator counts in metric units
    CurrencyChosen,    // a currency other than the system's is chosen
    AirFreeShown,      // the efficiency it stands beside shows an air-free figure (combustibles in ppm)
    BasisSaid,         // the efficiency's basis is said: by the window always, with the emissions otherwise
    Emissions,         // the emissions are reported (Calculator::emissionsReported) and its text is not empty:
                       // a gas not measured has no rows
};

struct ValueRow {
    Value value;
    const char* key;     // stable: the store, --json and CSV columns keep it
    const char* caption; // "Flue Gas Temperature"; a price's follows the currency (Calculator::priceCaption)
    Page page;
    ValueForm form;
    std::optional<Text> text;     // the text that holds it; none for a setting or a selection
    std::optional<Choice> choice; // the selector that holds it, for a selection
    UnitOf unit;
    // A copy's units as its text may end in, the first that matches taken ("% dry" before "%").
    std::array<const char*, 2> unitsAfter{};
    Shown shown = Shown::Always;
    std::optional<Text> besideEfficiency; // a figure's efficiency, for Shown::AirFreeShown
    bool captionFollowsCurrency = false;

    bool isInput() const
    {
        return form == ValueForm::Setting || form == ValueForm::Selection || form == ValueForm::Input;
    }
    bool isCopy() const
    {
        return form == ValueForm::Copy || form == ValueForm::CopyBeside || form == ValueForm::MoneyCopy;
    }
    // A result a calculation writes with the exact value it was rounded from.
    bool keepsExact() const { return form == ValueForm::Result || form == ValueForm::Money; }
};

// The table, in the order of Value.
std::span<const ValueRow> readingValues();
const ValueRow& rowOf(Value value);
// The row of a key; null for a key the table does not have.
const ValueRow* rowOf(std::string_view key);
// The stable key: keyOf(Value::FlueGasTemperature) is "flueGasTemperature".
const char* keyOf(Value value);

// The caption of a field or selector where a note names it ("Percent Oxygen"), and the page it is
// on; null for the unit labels, which change only with the selector beside them.
const char* captionOf(Text text);
const char* captionOf(Choice choice);
Page pageOf(Text text);
Page pageOf(Choice choice);

} // namespace model
