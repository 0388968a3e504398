#include "model/kept_reading.h"
#include "model/result_table.h"

#include "calc/annual_fuel.h"
#include "calc/decimal.h"
#include "calc/what_if.h"

#include <algorithm>
#include <array>

namespace model {

namespace {

// Where an input of the result table goes back: its text or its selector, and the selector that
// holds its unit.
struct InputPlace {
    const char* key;
    std::optional<Text> text;
    std::optional<Choice> choice;
    std::optional<Choice> unit;
};

// The order is the order they are put back: the selectors whose changes set other texts first.
const std::array<InputPlace, 13> kInputs = {{
    {"fuel", std::nullopt, Choice::FuelType, std::nullopt},
    {"flueGasTemperature", Text::FlueGasTemperature, std::nullopt, Choice::TempUnits},
    {"combustionAirTemperature", Text::CombustionAirTemperature, std::nullopt, std::nullopt},
    {"percentOxygen", Text::PercentOxygen, std::nullopt, std::nullopt},
    {"oxygenBasis", std::nullopt, Choice::OxygenBasis, std::nullopt},
    {"combustibles", Text::PercentCombustibles, std::nullopt, Choice::CombustibleSelector},
    {"boilerRating", Text::BoilerRating, std::nullopt, Choice::RatingUnits},
    {"hoursOfOperation", Text::HoursOfOperation, std::nullopt, Choice::OperationUnits},
    {"firingRate", Text::FiringRate, std::nullopt, std::nullopt},
    {"fuelCost", Text::FuelCost, std::nullopt, std::nullopt},
    {"desiredOxygen", Text::DesiredOxygen, std::nullopt, std::nullopt},
    {"desiredOxygenBasis", std::nullopt, Choice::DesiredOxygenBasis, std::nullopt},
    {"desiredCombustibles", Text::DesiredCombustibles, std::nullopt, Choice::DesiredCombustibleSelector},
}};

struct ResultKey {
    const char* key;
    ResultPlace place;
};
const std::array<ResultKey, 7> kResults = {{
    {"efficiency", {Calculation::Efficiency, Text::Efficiency}},
    {"annualFuelConsumption", {Calculation::AnnualFuelCost, Text::FuelPerYear}},
    {"annualFuelCost", {Calculation::AnnualFuelCost, Text::AnnualFuelCost}},
    {"newEfficiency", {Calculation::WhatIf, Text::NewEfficiency}},
    {"newAnnualFuelConsumption", {Calculation::WhatIf, Text::NewFuel}},
    {"newAnnualFuelCost", {Calculation::WhatIf, Text::NewCost}},
    {"annualFuelSavings", {Calculation::WhatIf, Text::Savings}},
}};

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

std::optional<ResultPlace> resultPlaceOf(std::string_view key)
{
    for (const ResultKey& result : kResults)
        if (key == result.key)
            return result.place;
    return std::nullopt;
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
    const KeptInput* units = keptAs(kUnitsKey);
    keep(calculator.clearForm(units ? parseUnits(units->shown).value_or(Units{}) : Units{}));
    const KeptInput* currency = keptAs(kCurrencyKey);
    calculator.setCurrency(currency ? findCurrency(currency->shown) : nullptr);
    for (const InputPlace& place : kInputs) {
        const auto kept = std::find_if(inputs.begin(), inputs.end(),
                                       [&place](const KeptInput& input) { return input.key == place.key; });
        if (kept == inputs.end())
            continue;
        if (place.unit)
            choose(*place.unit, kept->unit);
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
