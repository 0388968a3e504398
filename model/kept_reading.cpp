#include "model/kept_reading.h"
#include "model/items.h"
#include "model/reading_values.h"
#include "model/result_table.h"

#include "calc/annual_fuel.h"
#include "calc/decimal.h"
#include "calc/metric.h"
#include "calc/what_if.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace model {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The plain text with at least as many decimals as the shown text had after its last '.' or ','.
std::string withShownDecimals(std::string plain, const std::string& shown)
{
    if (plain.find_first_of("eE") != std::string::npos)
        return plain;
    const std::size_t sign = shown.find_last_of(".,");
    if (sign == std::string::npos)
        return plain;
    std::size_t end = shown.size();
    while (end > sign + 1 && shown[end - 1] == ' ')
        --end;
    const bool digitsOnly = std::all_of(shown.begin() + static_cast<std::ptrdiff_t>(sign + 1),
                                        shown.begin() + static_cast<std::ptrdiff_t>(end), isDigit);
    if (!digitsOnly)
        return plain;
    const std::size_t wanted = end - sign - 1;
    const std::size_t point = plain.find('.');
    const std::size_t have = point == std::string::npos ? 0 : plain.size() - point - 1;
    if (wanted <= have)
        return plain;
    if (point == std::string::npos)
        plain += '.';
    plain.append(wanted - have, '0');
    return plain;
}

} // namespace

Number numberOf(std::string shown, const NumberFormat& format)
{
    Number number;
    try {
        // Eighteen digits give back any decimal text of up to eighteen digits exactly.
        number.plain = calc::formatGeneral(format.read(shown), 18);
    } catch (const NumberTextError&) {
        number.plain.clear();
    }
    number.shown = std::move(shown);
    return number;
}

std::string exactText(long double value)
{
    // Twenty-one significant digits tell every extended value from its neighbours.
    return calc::formatGeneral(value, 21);
}

std::optional<long double> plainValue(std::string_view plain)
{
    calc::Extended value = 0;
    if (plain.empty() || !calc::parseDecimal(plain, ".", value))
        return std::nullopt;
    return value;
}

std::string shownInFormat(const ReadingValue& value, const NumberFormat& format)
{
    const ValueRow* row = rowOf(value.key);
    if (!row || (row->form != ValueForm::Input && row->form != ValueForm::Result))
        return value.shown;
    const std::optional<long double> number = plainValue(value.plain);
    if (!number)
        return value.shown;
    // Whether the kept text reads as its number under a form: the plain text keeps no trailing zeros.
    const auto readsAs = [&](const NumberFormat& form, const std::string& text) {
        try {
            const long double read = form.read(text);
            return read == *number || std::fabs(read - *number) <= 1e-12L * std::fabs(*number);
        } catch (const NumberTextError&) {
            return false;
        }
    };
    if (readsAs(format, value.shown))
        return value.shown;
    // Kept in another form: its decimals are the digits after the sign that reads it rightly.
    for (const char sign : {'.', ','}) {
        NumberFormat form = format;
        form.symbols.decimalPoint.assign(1, sign);
        form.symbols.groupSeparator.assign(1, sign == '.' ? ',' : '.');
        // A result kept with its thousands grouped ("1.082,45") is read without the group signs.
        std::string ungrouped = value.shown;
        ungrouped.erase(std::remove(ungrouped.begin(), ungrouped.end(), sign == '.' ? ',' : '.'), ungrouped.end());
        if (!readsAs(form, ungrouped))
            continue;
        const auto at = value.shown.rfind(sign);
        int decimals = 0;
        for (std::size_t i = at == std::string::npos ? value.shown.size() : at + 1;
             i < value.shown.size() && value.shown[i] >= '0' && value.shown[i] <= '9'; ++i)
            ++decimals;
        // Typed inputs are written as typed, without grouping; results in the number form they are shown in.
        return row->form == ValueForm::Input ? format.fixed(*number, 15, decimals)
                                             : format.number(*number, 15, decimals);
    }
    return value.shown;
}

const ReadingValue* findValue(const std::vector<ReadingValue>& values, std::string_view key)
{
    for (const ReadingValue& value : values)
        if (value.key == key)
            return &value;
    return nullptr;
}

std::vector<ReadingValue> valuesOfTable(const std::vector<TableRow>& rows, const NumberFormat& format)
{
    std::vector<ReadingValue> values;
    for (const TableRow& row : rows) {
        if (row.kind == RowKind::Copy)
            continue;
        ReadingValue v;
        v.key = row.key;
        v.kind = row.kind == RowKind::Input ? ReadingValue::Kind::Input : ReadingValue::Kind::Result;
        v.shown = row.value;
        v.unit = row.unit;
        // A selection's text is no number, even when it reads as one.
        if (row.source)
            v.plain = numberOf(row.value, format).plain;
        values.push_back(std::move(v));
    }
    return values;
}

std::vector<ReadingValue> valuesOfCalculator(const Calculator& calculator)
{
    const std::vector<TableRow> rows = resultTable(calculator);
    std::vector<TableRow> kept;
    // The efficiency's basis is the program's, the same for every reading: no value of one.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), [](const TableRow& row) {
        return row.kind != RowKind::Note && std::string_view(row.key) != keyOf(Value::EfficiencyBasis);
    });
    std::vector<ReadingValue> values = valuesOfTable(kept, calculator.format());
    for (ReadingValue& v : values) {
        const auto place = resultPlaceOf(v.key);
        const CalculationRecord* run = place ? calculator.lastRun(place->calculation) : nullptr;
        const calc::Extended* exact = run ? run->exact(place->text) : nullptr;
        if (exact)
            v.exact = exactText(*exact);
    }
    return values;
}

KeptInput keptOf(const ReadingValue& value)
{
    return {value.key, value.shown, value.plain, value.unit};
}

std::vector<KeptInput> keptInputsOf(const std::vector<ReadingValue>& values)
{
    std::vector<KeptInput> inputs;
    for (const ReadingValue& value : values)
        if (value.kind == ReadingValue::Kind::Input)
            inputs.push_back(keptOf(value));
    return inputs;
}

std::vector<ValuePair> compare(const std::vector<ReadingValue>& first, const std::vector<ReadingValue>& second)
{
    std::vector<ValuePair> pairs;
    const auto numberIn = [](const ReadingValue* v) -> std::optional<long double> {
        if (!v)
            return std::nullopt;
        if (const auto exact = plainValue(v->exact))
            return exact;
        return plainValue(v->plain);
    };
    const auto add = [&](const std::string& key) {
        ValuePair pair{key, findValue(first, key), findValue(second, key), std::nullopt};
        const bool bothExact = pair.first && pair.second && !pair.first->exact.empty() && !pair.second->exact.empty();
        const std::optional<long double> a = bothExact    ? numberIn(pair.first)
                                             : pair.first ? plainValue(pair.first->plain)
                                                          : std::nullopt;
        const std::optional<long double> b = bothExact     ? numberIn(pair.second)
                                             : pair.second ? plainValue(pair.second->plain)
                                                           : std::nullopt;
        if (a && b)
            pair.difference = *b - *a;
        pairs.push_back(std::move(pair));
    };
    for (const ReadingValue& v : first)
        add(v.key);
    for (const ReadingValue& v : second)
        if (!findValue(first, v.key))
            add(v.key);
    return pairs;
}

std::optional<std::string> markOf(std::string_view label)
{
    const auto first = label.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    label = label.substr(first, label.find_last_not_of(" \t") - first + 1);
    if (label.size() != 5 && label.size() != 6)
        return std::nullopt;
    std::string lower(label);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "before" || lower == "after")
        return lower;
    return std::nullopt;
}

TrendValues trendValuesOf(const std::vector<ReadingValue>& values)
{
    TrendValues figures;
    const auto number = [](const ReadingValue* v, bool exactFirst) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        std::optional<long double> value = exactFirst ? plainValue(v->exact) : std::nullopt;
        if (!value)
            value = plainValue(v->plain);
        if (!value || !std::isfinite(static_cast<double>(*value)))
            return std::nullopt;
        return static_cast<double>(*value);
    };
    figures.efficiency = number(findValue(values, keyOf(Value::Efficiency)), true);
    figures.oxygen = number(findValue(values, keyOf(Value::PercentOxygen)), false);
    if (const ReadingValue* basis = findValue(values, keyOf(Value::OxygenBasis)); basis && figures.oxygen) {
        if (basis->shown == items::oxygenBasisText(calc::OxygenBasis::Dry))
            figures.oxygenDry = true;
        else if (basis->shown == items::oxygenBasisText(calc::OxygenBasis::Wet))
            figures.oxygenDry = false;
    }
    const ReadingValue* temperature = findValue(values, keyOf(Value::FlueGasTemperature));
    if (const std::optional<double> t = number(temperature, false)) {
        if (temperature->unit == items::temperatureUnitText(calc::TemperatureUnit::DegreesF))
            figures.flueTemperatureF = *t;
        else if (temperature->unit == items::temperatureUnitText(calc::TemperatureUnit::DegreesC))
            figures.flueTemperatureF = static_cast<double>(calc::fahrenheitOfCelsius(*plainValue(temperature->plain)));
    }
    return figures;
}

std::optional<ResultPlace> resultPlaceOf(std::string_view key)
{
    const ValueRow* row = rowOf(key);
    if (!row || !row->keepsExact())
        return std::nullopt;
    return ResultPlace{calculationOf(row->page), *row->text};
}

std::string textIn(const NumberFormat& format, const KeptInput& input)
{
    calc::Extended kept = 0;
    if (input.plain.empty() || !calc::parseDecimal(input.plain, ".", kept))
        return input.shown;
    try {
        if (format.read(input.shown) == kept)
            return input.shown;
    } catch (const NumberTextError&) {
    }
    return format.programNumber(withShownDecimals(input.plain, input.shown));
}

Outcome restoreInputs(Calculator& calculator, const std::vector<KeptInput>& inputs)
{
    Outcome outcome;
    const auto keep = [&outcome](const Outcome& step) {
        outcome.texts.insert(outcome.texts.end(), step.texts.begin(), step.texts.end());
        outcome.choices.insert(outcome.choices.end(), step.choices.begin(), step.choices.end());
    };
    const auto choose = [&](Choice choice, std::string_view item) {
        const int index = itemIndex(choice, item, calculator.units());
        if (index < 0)
            return;
        calculator.select(choice, index);
        outcome.choices.push_back(choice);
        if (choice == Choice::FuelType)
            keep(calculator.changeFuelType());
        else if (choice == Choice::TempUnits)
            keep(calculator.changeTempUnits());
    };
    // From an empty form, so that no text of before stays beside the kept ones: a reading that kept
    // no combustion air temperature was taken at the default one.
    // The units and currency the reading was typed in come first: the unit items are theirs.
    const auto keptAs = [&inputs](std::string_view key) -> const KeptInput* {
        const auto found =
            std::find_if(inputs.begin(), inputs.end(), [key](const KeptInput& input) { return input.key == key; });
        return found == inputs.end() ? nullptr : &*found;
    };
    const KeptInput* units = keptAs(keyOf(Value::Units));
    keep(calculator.clearForm(units ? parseUnits(units->shown).value_or(Units{}) : Units{}));
    const KeptInput* currency = keptAs(keyOf(Value::Currency));
    calculator.setCurrency(currency ? findCurrency(currency->shown) : nullptr);
    // In the table's order, which puts the selectors whose changes set other texts first.
    for (const ValueRow& place : readingValues()) {
        if (place.form != ValueForm::Input && place.form != ValueForm::Selection)
            continue;
        const KeptInput* kept = keptAs(place.key);
        if (!kept)
            continue;
        if (place.unit.choice)
            choose(*place.unit.choice, kept->unit);
        if (place.choice)
            choose(*place.choice, kept->shown);
        if (place.text) {
            calculator.setText(*place.text, textIn(calculator.format(), *kept));
            outcome.texts.push_back(*place.text);
        }
    }
    return outcome;
}

Savings savingsBetween(const NumberFormat& format, const KeptInput& firstEfficiency, const KeptInput& secondEfficiency,
                       const std::vector<KeptInput>& secondInputs)
{
    Calculator calculator(format);
    restoreInputs(calculator, secondInputs);
    const auto costAt = [&calculator](const KeptInput& efficiency) -> std::optional<std::string> {
        calculator.setText(Text::Efficiency, textIn(calculator.format(), efficiency));
        return calculator.calculateAnnualFuelCost().error;
    };
    Savings savings;
    if ((savings.error = costAt(firstEfficiency)))
        return savings;
    // As on the What If page: the first cost as it was stored, against the second.
    const calc::Extended firstCost = calculator.currentAnnualCost;
    if ((savings.error = costAt(secondEfficiency)))
        return savings;
    const calc::Extended secondCost = *calculator.lastRun(Calculation::AnnualFuelCost)->exact(Text::AnnualFuelCost);
    try {
        savings.value = calc::annualSavings(firstCost, secondCost);
        // In the currency the second reading was kept in, which the calculator took from its inputs.
        savings.text = calculator.format().currency(savings.value, 15, 0);
    } catch (const calc::FloatError& error) {
        savings.error = error.what();
    }
    return savings;
}

std::vector<Calculation> calculationsKept(const std::vector<std::string>& resultKeys)
{
    std::vector<Calculation> kept;
    for (const Calculation calculation : {Calculation::Efficiency, Calculation::AnnualFuelCost, Calculation::WhatIf}) {
        const bool has = std::any_of(resultKeys.begin(), resultKeys.end(), [calculation](const std::string& key) {
            const auto place = resultPlaceOf(key);
            return place && place->calculation == calculation;
        });
        if (has)
            kept.push_back(calculation);
    }
    return kept;
}

} // namespace model
