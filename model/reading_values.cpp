#include "model/reading_values.h"

#include <algorithm>

namespace model {

namespace {

using F = ValueForm;

constexpr UnitOf fixed(const char* unit)
{
    return {unit, std::nullopt, std::nullopt, nullptr};
}
constexpr UnitOf selected(Choice choice, const char* caption)
{
    return {nullptr, choice, std::nullopt, caption};
}
constexpr UnitOf labelled(Text text)
{
    return {nullptr, std::nullopt, text, nullptr};
}

constexpr ValueRow selection(Value v, const char* key, const char* caption, Page page, Choice choice)
{
    return {v, key, caption, page, F::Selection, std::nullopt, choice, {}, {}, Shown::Always, std::nullopt, false};
}
constexpr ValueRow setting(Value v, const char* key, const char* caption, Shown shown)
{
    return {v,  key, caption, Page::FuelCost, F::Setting, std::nullopt, std::nullopt,
            {}, {},  shown,   std::nullopt,   false};
}
constexpr ValueRow field(Value v, const char* key, const char* caption, Page page, F form, Text source,
                         UnitOf unit = {})
{
    return {v, key, caption, page, form, source, std::nullopt, unit, {}, Shown::Always, std::nullopt, false};
}
constexpr ValueRow copied(Value v, const char* key, const char* caption, Text source,
                          std::array<const char*, 2> unitsAfter)
{
    return {v,  key,        caption,       Page::WhatIf, F::Copy, source, std::nullopt,
            {}, unitsAfter, Shown::Always, std::nullopt, false};
}
constexpr ValueRow figure(Value v, const char* key, const char* caption, Page page, Text source, const char* unit,
                          Text efficiency, Shown shown = Shown::Always)
{
    return {v, key, caption, page, F::Figure, source, std::nullopt, fixed(unit), {}, shown, efficiency, false};
}

constexpr ValueRow withShown(ValueRow row, Shown shown)
{
    row.shown = shown;
    return row;
}
constexpr ValueRow priceRow(ValueRow row)
{
    row.captionFollowsCurrency = true;
    return row;
}
constexpr ValueRow onPage(ValueRow row, Page page)
{
    row.page = page;
    return row;
}

constexpr ValueRow emission(Value v, const char* key, const char* caption, F form, Text source, const char* unit)
{
    return {v,           key, caption,          Page::Emissions, form, source, std::nullopt,
            fixed(unit), {},  Shown::Emissions, std::nullopt,    false};
}

constexpr Page E = Page::Efficiency;
constexpr Page C = Page::FuelCost;
constexpr Page W = Page::WhatIf;

constexpr std::array<ValueRow, kValueCount> kValues = {{
    selection(Value::Fuel, "fuel", "Fuel", E, Choice::FuelType),
    field(Value::FlueGasTemperature, "flueGasTemperature", "Flue Gas Temperature", E, F::Input,
          Text::FlueGasTemperature, selected(Choice::TempUnits, "Temperature Unit")),
    // At the air temperature the curves are fitted for, the row would say nothing the Assumptions
    // page does not, and the tables stay as they were before the field existed.
    withShown(field(Value::CombustionAirTemperature, "combustionAirTemperature", "Combustion Air Temperature", E,
                    F::Input, Text::CombustionAirTemperature, labelled(Text::AirTemperatureUnit)),
              Shown::AirTemperatureSet),
    field(Value::PercentOxygen, "percentOxygen", "Percent Oxygen", E, F::Input, Text::PercentOxygen, fixed("%")),
    selection(Value::OxygenBasis, "oxygenBasis", "Oxygen Basis", E, Choice::OxygenBasis),
    field(Value::Combustibles, "combustibles", "Combustibles", E, F::Input, Text::PercentCombustibles,
          selected(Choice::CombustibleSelector, "Combustibles Unit")),
    field(Value::Efficiency, "efficiency", "Efficiency", E, F::Result, Text::Efficiency, fixed("%")),
    figure(Value::ExcessAir, "excessAir", "Excess Air", E, Text::ExcessAir, "%", Text::Efficiency),
    figure(Value::CarbonDioxide, "carbonDioxide", "CO2 (dry)", E, Text::CarbonDioxide, "%", Text::Efficiency),
    figure(Value::AirFreeCombustibles, "airFreeCombustibles", "Air-free Combustibles", E, Text::AirFreeCombustibles,
           "PPM", Text::Efficiency, Shown::AirFreeShown),
    // Said beside the efficiency, so that a net figure of an analyzer is not taken for the same thing.
    withShown(field(Value::EfficiencyBasis, "efficiencyBasis", "Efficiency Basis", E, F::Figure, Text::EfficiencyBasis),
              Shown::BasisSaid),

    setting(Value::Units, "units", "Units", Shown::MetricUnits),
    setting(Value::Currency, "currency", "Currency", Shown::CurrencyChosen),
    field(Value::BoilerRating, "boilerRating", "Boiler Rating", C, F::Input, Text::BoilerRating,
          selected(Choice::RatingUnits, "Boiler Rating Unit")),
    field(Value::HoursOfOperation, "hoursOfOperation", "Hours of Operation", C, F::Input, Text::HoursOfOperation,
          selected(Choice::OperationUnits, "Hours of Operation Period")),
    field(Value::FiringRate, "firingRate", "Firing Rate (%)", C, F::Input, Text::FiringRate),
    priceRow(
        field(Value::FuelCost, "fuelCost", "Fuel Cost ($)", C, F::Input, Text::FuelCost, labelled(Text::FuelUnits))),
    onPage(copied(Value::FuelCostEfficiency, "fuelCostEfficiency", "Efficiency", Text::EfficiencyLabel, {"%", nullptr}),
           C),
    field(Value::AnnualFuelConsumption, "annualFuelConsumption", "Annual Fuel Consumption", C, F::Result,
          Text::FuelPerYear, labelled(Text::FuelConsumptionLabel)),
    field(Value::AnnualFuelCost, "annualFuelCost", "Annual Fuel Cost", C, F::Money, Text::AnnualFuelCost),
    withShown(field(Value::FlueGasLossLimit, "flueGasLossLimit", "Flue Gas Loss Limit", C, F::Result,
                    Text::FlueGasLossLimit, fixed("%")),
              Shown::Emissions),
    withShown(field(Value::FlueGasLossWithinLimit, "flueGasLossWithinLimit", "Flue Gas Loss Within Limit", C, F::Result,
                    Text::FlueGasLossWithinLimit),
              Shown::Emissions),

    copied(Value::CurrentOxygen, "currentOxygen", "Current Oxygen", Text::CurrentOxygen, {"% dry", "%"}),
    copied(Value::CurrentCombustibles, "currentCombustibles", "Current Combustibles", Text::CurrentCombustibles,
           {"%", "PPM"}),
    copied(Value::CurrentEfficiency, "currentEfficiency", "Current Efficiency", Text::WhatIfEfficiency, {"%", nullptr}),
    field(Value::CurrentAnnualFuelConsumption, "currentAnnualFuelConsumption", "Current Annual Fuel Consumption", W,
          F::CopyBeside, Text::WhatIfConsumption, labelled(Text::WhatIfLabel)),
    field(Value::CurrentAnnualFuelCost, "currentAnnualFuelCost", "Current Annual Fuel Cost", W, F::MoneyCopy,
          Text::WhatIfCost),
    field(Value::DesiredOxygen, "desiredOxygen", "Desired Oxygen", W, F::Input, Text::DesiredOxygen, fixed("%")),
    selection(Value::DesiredOxygenBasis, "desiredOxygenBasis", "Desired Oxygen Basis", W, Choice::DesiredOxygenBasis),
    field(Value::DesiredCombustibles, "desiredCombustibles", "Desired Combustibles", W, F::Input,
          Text::DesiredCombustibles, selected(Choice::DesiredCombustibleSelector, "Desired Combustibles Unit")),
    field(Value::NewEfficiency, "newEfficiency", "New Efficiency", W, F::Result, Text::NewEfficiency, fixed("%")),
    figure(Value::DesiredExcessAir, "desiredExcessAir", "Desired Excess Air", W, Text::DesiredExcessAir, "%",
           Text::NewEfficiency),
    figure(Value::DesiredCarbonDioxide, "desiredCarbonDioxide", "Desired CO2 (dry)", W, Text::DesiredCarbonDioxide, "%",
           Text::NewEfficiency),
    figure(Value::DesiredAirFreeCombustibles, "desiredAirFreeCombustibles", "Desired Air-free Combustibles", W,
           Text::DesiredAirFreeCombustibles, "PPM", Text::NewEfficiency, Shown::AirFreeShown),
    field(Value::NewAnnualFuelConsumption, "newAnnualFuelConsumption", "New Annual Fuel Consumption", W, F::Result,
          Text::NewFuel, labelled(Text::WhatIfLabel2)),
    field(Value::NewAnnualFuelCost, "newAnnualFuelCost", "New Annual Fuel Cost", W, F::Money, Text::NewCost),
    field(Value::AnnualFuelSavings, "annualFuelSavings", "Annual Fuel Savings", W, F::Money, Text::Savings),

    emission(Value::CarbonMonoxide, "carbonMonoxide", "CO", F::Input, Text::CarbonMonoxide, "PPM"),
    emission(Value::NitricOxide, "nitricOxide", "NO", F::Input, Text::NitricOxide, "PPM"),
    emission(Value::NitrogenDioxide, "nitrogenDioxide", "NO2", F::Input, Text::NitrogenDioxide, "PPM"),
    emission(Value::NitrogenOxides, "nitrogenOxides", "NOx", F::Input, Text::NitrogenOxides, "PPM"),
    emission(Value::SulfurDioxide, "sulfurDioxide", "SO2", F::Input, Text::SulfurDioxide, "PPM"),
    emission(Value::ReferenceOxygen, "referenceOxygen", "Reference Oxygen", F::Input, Text::ReferenceOxygen, "% dry"),
    emission(Value::CarbonMonoxideSource, "coSource", "CO Source", F::Result, Text::CarbonMonoxideSource, ""),
    emission(Value::AirRatio, "lambda", "Air Ratio (λ)", F::Result, Text::AirRatio, ""),
    emission(Value::FlueGasLoss, "flueGasLoss", "Flue Gas Loss (qA)", F::Result, Text::FlueGasLoss, "%"),
    emission(Value::NetEfficiency, "netEfficiency", "Net Efficiency (100 - qA)", F::Result, Text::NetEfficiency, "%"),
    emission(Value::CoAtReference, "coAtReference", "CO at Reference Oxygen", F::Result, Text::CoAtReference, "PPM"),
    emission(Value::CoMgPerM3, "coMgPerM3", "CO Mass Concentration", F::Result, Text::CoMgPerM3, "mg/m³"),
    emission(Value::CoLbPerMMBtu, "coLbPerMMBtu", "CO Emission Rate", F::Result, Text::CoLbPerMMBtu, "lb/MMBtu"),
    emission(Value::NoxAtReference, "noxAtReference", "NOx (as NO2) at Reference Oxygen", F::Result,
             Text::NoxAtReference, "PPM"),
    emission(Value::NoxMgPerM3, "noxMgPerM3", "NOx (as NO2) Mass Concentration", F::Result, Text::NoxMgPerM3, "mg/m³"),
    emission(Value::NoxLbPerMMBtu, "noxLbPerMMBtu", "NOx (as NO2) Emission Rate", F::Result, Text::NoxLbPerMMBtu,
             "lb/MMBtu"),
    emission(Value::So2AtReference, "so2AtReference", "SO2 at Reference Oxygen", F::Result, Text::So2AtReference,
             "PPM"),
    emission(Value::So2MgPerM3, "so2MgPerM3", "SO2 Mass Concentration", F::Result, Text::So2MgPerM3, "mg/m³"),
    emission(Value::So2LbPerMMBtu, "so2LbPerMMBtu", "SO2 Emission Rate", F::Result, Text::So2LbPerMMBtu, "lb/MMBtu"),
}};

// A row out of the order of Value would be found under another value's name.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < kValues.size(); ++i)
        if (static_cast<std::size_t>(kValues[i].value) != i)
            return false;
    return true;
}
static_assert(inOrder(), "the rows of the table of values follow the order of Value");

} // namespace

const char* pageName(Page page)
{
    switch (page) {
    case Page::Efficiency:
        return "Efficiency";
    case Page::FuelCost:
        return "Fuel Cost";
    case Page::WhatIf:
        return "What If";
    case Page::Emissions:
        break;
    }
    return "Emissions";
}

Calculation calculationOf(Page page)
{
    switch (page) {
    case Page::Efficiency:
        return Calculation::Efficiency;
    case Page::FuelCost:
        return Calculation::AnnualFuelCost;
    case Page::WhatIf:
        return Calculation::WhatIf;
    case Page::Emissions:
        break;
    }
    // The emissions are worked out by each Calculate Efficiency.
    return Calculation::Efficiency;
}

std::span<const ValueRow> readingValues()
{
    return kValues;
}

const ValueRow& rowOf(Value value)
{
    return kValues[static_cast<std::size_t>(value)];
}

const ValueRow* rowOf(std::string_view key)
{
    const auto found =
        std::find_if(kValues.begin(), kValues.end(), [key](const ValueRow& row) { return key == row.key; });
    return found == kValues.end() ? nullptr : &*found;
}

const char* keyOf(Value value)
{
    return rowOf(value).key;
}

const char* captionOf(Text text)
{
    for (const ValueRow& row : kValues)
        if (row.text == text)
            return row.caption;
    return nullptr;
}

const char* captionOf(Choice choice)
{
    for (const ValueRow& row : kValues) {
        if (row.choice == choice)
            return row.caption;
        if (row.unit.choice == choice)
            return row.unit.choiceCaption;
    }
    return nullptr;
}

Page pageOf(Text text)
{
    for (const ValueRow& row : kValues)
        if (row.text == text || row.unit.text == text)
            return row.page;
    return Page::Efficiency;
}

Page pageOf(Choice choice)
{
    for (const ValueRow& row : kValues)
        if (row.choice == choice || row.unit.choice == choice)
            return row.page;
    return Page::Efficiency;
}

} // namespace model
