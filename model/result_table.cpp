#include "model/result_table.h"

namespace model {

namespace {

// A figure's page text is its number and its unit, or empty: the number alone.
std::string numberOf(const std::string& shown, const std::string& unit)
{
    const std::string suffix = " " + unit;
    if (shown.size() > suffix.size() && shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0)
        return shown.substr(0, shown.size() - suffix.size());
    return shown;
}

class TableWriter {
public:
    explicit TableWriter(const Calculator& calculator)
        : c(calculator)
    {
    }

    void input(const char* key, const char* item, Text source, std::string unit = {})
    {
        rows.push_back({page, key, item, c.text(source), std::move(unit), RowKind::Input, source});
    }
    void selection(const char* key, const char* item, Choice choice)
    {
        rows.push_back({page, key, item, c.selection(choice).shown, {}, RowKind::Input, std::nullopt});
    }
    void result(const char* key, const char* item, Text source, std::string unit = {})
    {
        rows.push_back({page, key, item, c.text(source), std::move(unit), RowKind::Result, source});
    }
    void copy(const char* key, const char* item, Text source, std::string unit = {})
    {
        rows.push_back({page, key, item, c.text(source), std::move(unit), RowKind::Copy, source});
    }
    void figure(const char* key, const char* item, Text source, const char* unit)
    {
        rows.push_back({page, key, item, numberOf(c.text(source), unit), unit, RowKind::Figure, source});
    }

    // The figures of one reading, as its efficiency's page shows them.
    void figures(Text efficiency, const char* const (&keys)[3], const std::array<Text, 3>& sources)
    {
        figure(keys[0], "Excess Air", sources[0], "%");
        figure(keys[1], "CO2 (dry)", sources[1], "%");
        if (c.airFreeShown(efficiency))
            figure(keys[2], "Air-free Combustibles", sources[2], "PPM");
    }

    const Calculator& c;
    Page page = Page::Efficiency;
    std::vector<TableRow> rows;
};

} // namespace

const char* pageName(Page page)
{
    switch (page) {
    case Page::Efficiency:
        return "Efficiency";
    case Page::FuelCost:
        return "Fuel Cost";
    case Page::WhatIf:
        break;
    }
    return "What If";
}

std::string TableRow::shownValue() const
{
    return kind == RowKind::Figure && !value.empty() ? value + " " + unit : value;
}

std::string TableRow::unitBeside() const
{
    return kind == RowKind::Figure ? std::string() : unit;
}

std::vector<TableRow> resultTable(const Calculator& calculator)
{
    const Calculator& c = calculator;
    TableWriter t(c);
    t.page = Page::Efficiency;
    t.selection("fuel", "Fuel", Choice::FuelType);
    t.input("flueGasTemperature", "Flue Gas Temperature", Text::FlueGasTemperature,
            c.selection(Choice::TempUnits).shown);
    // At the air temperature the curves are fitted for, the row would say nothing the Assumptions
    // page does not, and the tables stay as they were before the field existed.
    if (c.airTemperatureSet())
        t.input("combustionAirTemperature", "Combustion Air Temperature", Text::CombustionAirTemperature,
                c.text(Text::AirTemperatureUnit));
    t.input("percentOxygen", "Percent Oxygen", Text::PercentOxygen, "%");
    t.selection("oxygenBasis", "Oxygen Basis", Choice::OxygenBasis);
    t.input("combustibles", "Combustibles", Text::PercentCombustibles, c.selection(Choice::CombustibleSelector).shown);
    t.result("efficiency", "Efficiency", Text::Efficiency, "%");
    t.figures(Text::Efficiency, {"excessAir", "carbonDioxide", "airFreeCombustibles"},
              {Text::ExcessAir, Text::CarbonDioxide, Text::AirFreeCombustibles});

    t.page = Page::FuelCost;
    t.input("boilerRating", "Boiler Rating", Text::BoilerRating, c.selection(Choice::RatingUnits).shown);
    t.input("hoursOfOperation", "Hours of Operation", Text::HoursOfOperation,
            c.selection(Choice::OperationUnits).shown);
    t.input("firingRate", "Firing Rate (%)", Text::FiringRate);
    t.input("fuelCost", "Fuel Cost ($)", Text::FuelCost, c.text(Text::FuelUnits));
    t.copy("fuelCostEfficiency", "Efficiency", Text::EfficiencyLabel);
    t.result("annualFuelConsumption", "Annual Fuel Consumption", Text::FuelPerYear, c.text(Text::FuelConsumptionLabel));
    t.result("annualFuelCost", "Annual Fuel Cost", Text::AnnualFuelCost);

    t.page = Page::WhatIf;
    t.copy("currentOxygen", "Current Oxygen", Text::CurrentOxygen);
    t.copy("currentCombustibles", "Current Combustibles", Text::CurrentCombustibles);
    t.copy("currentEfficiency", "Current Efficiency", Text::WhatIfEfficiency);
    t.copy("currentAnnualFuelConsumption", "Current Annual Fuel Consumption", Text::WhatIfConsumption,
           c.text(Text::WhatIfLabel));
    t.copy("currentAnnualFuelCost", "Current Annual Fuel Cost", Text::WhatIfCost);
    t.input("desiredOxygen", "Desired Oxygen", Text::DesiredOxygen, "%");
    t.selection("desiredOxygenBasis", "Desired Oxygen Basis", Choice::DesiredOxygenBasis);
    t.input("desiredCombustibles", "Desired Combustibles", Text::DesiredCombustibles,
            c.selection(Choice::DesiredCombustibleSelector).shown);
    t.result("newEfficiency", "New Efficiency", Text::NewEfficiency, "%");
    t.figures(Text::NewEfficiency, {"desiredExcessAir", "desiredCarbonDioxide", "desiredAirFreeCombustibles"},
              {Text::DesiredExcessAir, Text::DesiredCarbonDioxide, Text::DesiredAirFreeCombustibles});
    t.result("newAnnualFuelConsumption", "New Annual Fuel Consumption", Text::NewFuel, c.text(Text::WhatIfLabel2));
    t.result("newAnnualFuelCost", "New Annual Fuel Cost", Text::NewCost);
    t.result("annualFuelSavings", "Annual Fuel Savings", Text::Savings);
    return t.rows;
}

} // namespace model
