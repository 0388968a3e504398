#include "model/result_table.h"

#include "model/items.h"

#include <algorithm>
#include <initializer_list>

namespace model {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What may stand around a currency symbol in a locale's pattern: blanks (a space, a no-break
// space, a narrow no-break space) and the marks that keep a right-to-left symbol in its place.
constexpr std::string_view kAroundSymbol[] = {" ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x8F", "\xE2\x80\x8E",
                                              "\xD8\x9C"};

std::string trimmedSymbol(std::string text)
{
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (const std::string_view mark : kAroundSymbol) {
            if (startsWith(text, mark)) {
                text.erase(0, mark.size());
                trimmed = true;
            }
            if (endsWith(text, mark)) {
                text.erase(text.size() - mark.size());
                trimmed = true;
            }
        }
    }
    return text;
}

// A figure's page text is its number and its unit, or empty: the number alone.
std::string numberOf(const std::string& shown, const std::string& unit)
{
    const std::string suffix = " " + unit;
    if (shown.size() > suffix.size() && endsWith(shown, suffix))
        return shown.substr(0, shown.size() - suffix.size());
    return shown;
}

struct PlainCell {
    std::string value;
    std::string unit;
};

// A copy's page text, a number with the unit written after it ("10.00 % dry"), split before the
// first of the units it ends with.
PlainCell splitUnit(const std::string& shown, std::initializer_list<const char*> units)
{
    for (const char* unit : units) {
        const std::string suffix = std::string(" ") + unit;
        if (shown.size() > suffix.size() && endsWith(shown, suffix))
            return {shown.substr(0, shown.size() - suffix.size()), unit};
    }
    return {shown, {}};
}

// An amount as the format writes money, split into its number (a negative one with the minus sign
// instead of the negative pattern's marks) and the currency symbol. A text in neither pattern (empty,
// or a value so large that it is written without a symbol) stays whole.
PlainCell splitCurrency(const std::string& shown, const NumberFormat& format)
{
    const auto digitsIn = [&](const CurrencyForm& form) -> std::optional<std::string> {
        if (shown.size() <= form.prefix.size() + form.suffix.size() || !startsWith(shown, form.prefix) ||
            !endsWith(shown, form.suffix))
            return std::nullopt;
        std::string digits = shown.substr(form.prefix.size(), shown.size() - form.prefix.size() - form.suffix.size());
        if (!readsAsNumber(digits, format))
            return std::nullopt;
        return digits;
    };
    const std::string symbol = trimmedSymbol(format.positiveCurrency.prefix + format.positiveCurrency.suffix);
    // The negative pattern first: it may hold the positive one ("-5 €" around "5 €").
    if (const auto digits = digitsIn(format.negativeCurrency))
        return {format.symbols.minusSign + *digits, symbol};
    if (const auto digits = digitsIn(format.positiveCurrency))
        return {*digits, symbol};
    return {shown, {}};
}

// What a field is called where a note names it, and the page it is on. The unit labels have no
// name: they change only with the selector beside them, which is named.
struct FieldName {
    const char* caption;
    Page page;
};

constexpr std::array<FieldName, kTextCount> kTextNames = {{
    {"Flue Gas Temperature", Page::Efficiency},
    {"Percent Oxygen", Page::Efficiency},
    {"Combustibles", Page::Efficiency},
    {"Combustion Air Temperature", Page::Efficiency},
    {nullptr, Page::Efficiency}, // AirTemperatureUnit
    {"Efficiency", Page::Efficiency},
    {"Excess Air", Page::Efficiency},
    {"CO2 (dry)", Page::Efficiency},
    {"Air-free Combustibles", Page::Efficiency},
    {"Boiler Rating", Page::FuelCost},
    {"Hours of Operation", Page::FuelCost},
    {"Firing Rate (%)", Page::FuelCost},
    {"Fuel Cost ($)", Page::FuelCost},
    {nullptr, Page::FuelCost}, // FuelUnits
    {"Efficiency", Page::FuelCost},
    {"Annual Fuel Consumption", Page::FuelCost},
    {nullptr, Page::FuelCost}, // FuelConsumptionLabel
    {"Annual Fuel Cost", Page::FuelCost},
    {"Current Oxygen", Page::WhatIf},
    {"Current Combustibles", Page::WhatIf},
    {"Current Efficiency", Page::WhatIf},
    {"Current Annual Fuel Consumption", Page::WhatIf},
    {nullptr, Page::WhatIf}, // WhatIfLabel
    {"Current Annual Fuel Cost", Page::WhatIf},
    {"Desired Oxygen", Page::WhatIf},
    {"Desired Combustibles", Page::WhatIf},
    {"New Efficiency", Page::WhatIf},
    {"New Annual Fuel Consumption", Page::WhatIf},
    {nullptr, Page::WhatIf}, // WhatIfLabel2
    {"New Annual Fuel Cost", Page::WhatIf},
    {"Annual Fuel Savings", Page::WhatIf},
    {"Desired Excess Air", Page::WhatIf},
    {"Desired CO2 (dry)", Page::WhatIf},
    {"Desired Air-free Combustibles", Page::WhatIf},
}};

constexpr std::array<FieldName, kChoiceCount> kChoiceNames = {{
    {"Fuel", Page::Efficiency},
    {"Temperature Unit", Page::Efficiency},
    {"Oxygen Basis", Page::Efficiency},
    {"Combustibles Unit", Page::Efficiency},
    {"Boiler Rating Unit", Page::FuelCost},
    {"Hours of Operation Period", Page::FuelCost},
    {"Desired Oxygen Basis", Page::WhatIf},
    {"Desired Combustibles Unit", Page::WhatIf},
}};

// A page's texts as its results came from them: what the page's calculation last read and wrote,
// and its results that the run did not write empty; before the first run, the texts as they stand.
class PageView {
public:
    PageView(const Calculator& calculator, Calculation calculation, std::initializer_list<Text> results)
        : c(calculator)
        , m_run(calculator.lastRun(calculation))
        , m_results(results)
    {
    }

    std::string text(Text text) const
    {
        if (m_run) {
            if (const std::string* written = m_run->written(text))
                return *written;
            if (const std::string* read = m_run->read(text))
                return *read;
            if (std::find(m_results.begin(), m_results.end(), text) != m_results.end())
                return {};
        }
        return c.text(text);
    }

    const Selection& selection(Choice choice) const
    {
        if (m_run) {
            if (const Selection* read = m_run->read(choice))
                return *read;
        }
        return c.selection(choice);
    }

    // Whether the combustion air the efficiency took differs from the air its curves are fitted for.
    bool airTemperatureSet() const
    {
        for (const calc::TemperatureUnit unit : {calc::TemperatureUnit::DegreesF, calc::TemperatureUnit::DegreesC}) {
            if (text(Text::AirTemperatureUnit) == items::temperatureUnitText(unit))
                return !isDefaultAirTemperature(text(Text::CombustionAirTemperature), unit, c.format());
        }
        return c.airTemperatureSet();
    }

private:
    const Calculator& c;
    const CalculationRecord* m_run;
    std::vector<Text> m_results;
};

// The fields the calculation's last run read that hold another text now, named as a note names
// them, each once: "Percent Oxygen", "Flue Gas Temperature (Efficiency page)".
std::string changedFields(const Calculator& c, Calculation calculation, Page page)
{
    std::vector<std::string> names;
    const auto name = [&](const FieldName& field) {
        if (!field.caption)
            return;
        std::string named = field.caption;
        if (field.page != page)
            named += std::string(" (") + pageName(field.page) + " page)";
        if (std::find(names.begin(), names.end(), named) == names.end())
            names.push_back(named);
    };
    for (const Text text : c.textsChangedSince(calculation))
        name(kTextNames[static_cast<size_t>(text)]);
    for (const Choice choice : c.choicesChangedSince(calculation))
        name(kChoiceNames[static_cast<size_t>(choice)]);
    std::string list;
    for (const std::string& named : names)
        list += (list.empty() ? "" : ", ") + named;
    return list;
}

class TableWriter {
public:
    TableWriter(const Calculator& calculator, const PageView& pageView)
        : c(calculator)
        , view(&pageView)
    {
    }

    // A choice of the calculator's that no page field holds (its units, its currency).
    void setting(const char* key, const char* item, const std::string& value)
    {
        add({page, key, item, value, {}, RowKind::Input, std::nullopt, value, {}});
    }
    void input(const char* key, const std::string& item, Text source, std::string unit = {})
    {
        const std::string value = view->text(source);
        add({page, key, item, value, unit, RowKind::Input, source, value, unit});
    }
    void selection(const char* key, const char* item, Choice choice)
    {
        const std::string& shown = view->selection(choice).shown;
        add({page, key, item, shown, {}, RowKind::Input, std::nullopt, shown, {}});
    }
    void result(const char* key, const char* item, Text source, std::string unit = {})
    {
        const std::string value = view->text(source);
        add({page, key, item, value, unit, RowKind::Result, source, value, unit});
    }
    void money(const char* key, const char* item, Text source, RowKind kind = RowKind::Result)
    {
        const std::string value = view->text(source);
        PlainCell plain = splitCurrency(value, c.format());
        add({page, key, item, value, {}, kind, source, std::move(plain.value), std::move(plain.unit)});
    }
    // A copy whose text carries its unit after the number, split at the first of the given units.
    void copy(const char* key, const char* item, Text source, std::initializer_list<const char*> units)
    {
        const std::string value = view->text(source);
        PlainCell plain = splitUnit(value, units);
        add({page, key, item, value, {}, RowKind::Copy, source, std::move(plain.value), std::move(plain.unit)});
    }
    // A copy with its unit beside it.
    void copyBeside(const char* key, const char* item, Text source, std::string unit)
    {
        const std::string value = view->text(source);
        add({page, key, item, value, unit, RowKind::Copy, source, value, unit});
    }
    void figure(const char* key, const char* item, Text source, const char* unit)
    {
        const std::string value = numberOf(view->text(source), unit);
        add({page, key, item, value, unit, RowKind::Figure, source, value, unit});
    }

    // The figures of one reading, as its efficiency's page shows them, captioned as given.
    void figures(Text efficiency, const char* const (&keys)[3], const char* const (&items)[3],
                 const std::array<Text, 3>& sources)
    {
        figure(keys[0], items[0], sources[0], "%");
        figure(keys[1], items[1], sources[1], "%");
        if (c.airFreeShown(efficiency))
            figure(keys[2], items[2], sources[2], "PPM");
    }

    // The page's note of the fields changed since its calculation ran, when there are any.
    void changesSince(Calculation calculation)
    {
        const std::string changed = changedFields(c, calculation, page);
        if (!changed.empty())
            add({page, "changedSince", "Changed Since Calculated", changed, {}, RowKind::Note, std::nullopt, changed,
                 {}});
    }

    void add(TableRow row) { rows.push_back(std::move(row)); }

    const Calculator& c;
    const PageView* view;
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

bool readsAsNumber(std::string_view text, const NumberFormat& format)
{
    std::string digits(text);
    const std::string& group = format.symbols.groupSeparator;
    if (!group.empty()) {
        for (auto at = digits.find(group); at != std::string::npos; at = digits.find(group, at))
            digits.erase(at, group.size());
    }
    try {
        format.read(digits);
        return true;
    } catch (const NumberTextError&) {
        return false;
    }
}

std::string inertCell(std::string_view cell, const NumberFormat& format)
{
    if (cell.empty() || std::string_view("=+-@").find(cell.front()) == std::string_view::npos ||
        readsAsNumber(cell, format))
        return std::string(cell);
    std::string inert;
    inert.reserve(cell.size() + 1);
    inert += '\'';
    inert += cell;
    return inert;
}

std::vector<TableRow> resultTable(const Calculator& calculator)
{
    const Calculator& c = calculator;
    const PageView efficiency(c, Calculation::Efficiency,
                              {Text::Efficiency, Text::ExcessAir, Text::CarbonDioxide, Text::AirFreeCombustibles});
    TableWriter t(c, efficiency);
    t.page = Page::Efficiency;
    t.selection("fuel", "Fuel", Choice::FuelType);
    t.input("flueGasTemperature", "Flue Gas Temperature", Text::FlueGasTemperature,
            efficiency.selection(Choice::TempUnits).shown);
    // At the air temperature the curves are fitted for, the row would say nothing the Assumptions
    // page does not, and the tables stay as they were before the field existed.
    if (efficiency.airTemperatureSet())
        t.input("combustionAirTemperature", "Combustion Air Temperature", Text::CombustionAirTemperature,
                efficiency.text(Text::AirTemperatureUnit));
    t.input("percentOxygen", "Percent Oxygen", Text::PercentOxygen, "%");
    t.selection("oxygenBasis", "Oxygen Basis", Choice::OxygenBasis);
    t.input("combustibles", "Combustibles", Text::PercentCombustibles,
            efficiency.selection(Choice::CombustibleSelector).shown);
    t.result("efficiency", "Efficiency", Text::Efficiency, "%");
    t.figures(Text::Efficiency, {"excessAir", "carbonDioxide", "airFreeCombustibles"},
              {"Excess Air", "CO2 (dry)", "Air-free Combustibles"},
              {Text::ExcessAir, Text::CarbonDioxide, Text::AirFreeCombustibles});
    t.changesSince(Calculation::Efficiency);

    const PageView fuelCost(c, Calculation::AnnualFuelCost, {Text::FuelPerYear, Text::AnnualFuelCost});
    t.view = &fuelCost;
    t.page = Page::FuelCost;
    if (c.units().metric())
        t.setting(kUnitsKey, "Units", unitsCaption(c.units()));
    if (c.currency())
        t.setting(kCurrencyKey, "Currency", c.currency()->code);
    t.input("boilerRating", "Boiler Rating", Text::BoilerRating, fuelCost.selection(Choice::RatingUnits).shown);
    t.input("hoursOfOperation", "Hours of Operation", Text::HoursOfOperation,
            fuelCost.selection(Choice::OperationUnits).shown);
    t.input("firingRate", "Firing Rate (%)", Text::FiringRate);
    t.input("fuelCost", c.priceCaption(), Text::FuelCost, fuelCost.text(Text::FuelUnits));
    t.copy("fuelCostEfficiency", "Efficiency", Text::EfficiencyLabel, {"%"});
    t.result("annualFuelConsumption", "Annual Fuel Consumption", Text::FuelPerYear,
             fuelCost.text(Text::FuelConsumptionLabel));
    t.money("annualFuelCost", "Annual Fuel Cost", Text::AnnualFuelCost);
    t.changesSince(Calculation::AnnualFuelCost);

    const PageView whatIf(c, Calculation::WhatIf,
                          {Text::NewEfficiency, Text::DesiredExcessAir, Text::DesiredCarbonDioxide,
                           Text::DesiredAirFreeCombustibles, Text::NewFuel, Text::NewCost, Text::Savings});
    t.view = &whatIf;
    t.page = Page::WhatIf;
    t.copy("currentOxygen", "Current Oxygen", Text::CurrentOxygen, {"% dry", "%"});
    t.copy("currentCombustibles", "Current Combustibles", Text::CurrentCombustibles, {"%", "PPM"});
    t.copy("currentEfficiency", "Current Efficiency", Text::WhatIfEfficiency, {"%"});
    t.copyBeside("currentAnnualFuelConsumption", "Current Annual Fuel Consumption", Text::WhatIfConsumption,
                 whatIf.text(Text::WhatIfLabel));
    t.money("currentAnnualFuelCost", "Current Annual Fuel Cost", Text::WhatIfCost, RowKind::Copy);
    t.input("desiredOxygen", "Desired Oxygen", Text::DesiredOxygen, "%");
    t.selection("desiredOxygenBasis", "Desired Oxygen Basis", Choice::DesiredOxygenBasis);
    t.input("desiredCombustibles", "Desired Combustibles", Text::DesiredCombustibles,
            whatIf.selection(Choice::DesiredCombustibleSelector).shown);
    t.result("newEfficiency", "New Efficiency", Text::NewEfficiency, "%");
    t.figures(Text::NewEfficiency, {"desiredExcessAir", "desiredCarbonDioxide", "desiredAirFreeCombustibles"},
              {"Desired Excess Air", "Desired CO2 (dry)", "Desired Air-free Combustibles"},
              {Text::DesiredExcessAir, Text::DesiredCarbonDioxide, Text::DesiredAirFreeCombustibles});
    t.result("newAnnualFuelConsumption", "New Annual Fuel Consumption", Text::NewFuel, whatIf.text(Text::WhatIfLabel2));
    t.money("newAnnualFuelCost", "New Annual Fuel Cost", Text::NewCost);
    t.money("annualFuelSavings", "Annual Fuel Savings", Text::Savings);
    t.changesSince(Calculation::WhatIf);
    return t.rows;
}

} // namespace model
