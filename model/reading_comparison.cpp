#include "model/reading_comparison.h"

#include "model/calculator.h"
#include "model/reading_values.h"
#include "model/result_table.h"

#include <algorithm>
#include <map>

namespace model {

namespace {

// The captions of the result table's keys, from a calculator with every row it can show.
const std::map<std::string, std::string>& captions()
{
    static const std::map<std::string, std::string> byKey = [] {
        Calculator calculator;
        calculator.setText(Text::CombustionAirTemperature, "70");
        std::map<std::string, std::string> map;
        for (const TableRow& row : resultTable(calculator))
            map.emplace(row.key, row.item);
        return map;
    }();
    return byKey;
}

} // namespace

std::string captionOfKey(const std::string& key)
{
    const auto found = captions().find(key);
    if (found != captions().end())
        return found->second;
    // A row a fresh calculator does not show (the emissions, before any gas is measured).
    const ValueRow* row = rowOf(key);
    return row ? row->caption : key;
}

int decimalsShown(const std::string& shown, const NumberFormat& format)
{
    const std::string& point = format.symbols.decimalPoint;
    const auto sign = point.empty() ? std::string::npos : shown.rfind(point);
    if (sign == std::string::npos)
        return 0;
    int decimals = 0;
    for (auto i = sign + point.size(); i < shown.size() && shown[i] >= '0' && shown[i] <= '9'; ++i)
        ++decimals;
    return std::min(decimals, 6);
}

ReadingComparison compareReadings(const std::vector<ReadingValue>& first, const std::vector<ReadingValue>& second,
                                  const NumberFormat& format)
{
    ReadingComparison c;
    for (const std::vector<ReadingValue>* values : {&second, &first}) {
        const ReadingValue* units = findValue(*values, keyOf(Value::Units));
        if (const auto parsed = units ? parseUnits(units->shown) : std::nullopt; parsed && parsed->metric()) {
            c.units = *parsed;
            break;
        }
    }
    for (const ValuePair& pair : compare(first, second)) {
        const bool firstEmpty = !pair.first || pair.first->shown.empty();
        const bool secondEmpty = !pair.second || pair.second->shown.empty();
        if (firstEmpty && secondEmpty)
            continue;
        ComparedValue row;
        row.item = captionOfKey(pair.key);
        row.first = pair.first ? shownInFormat(*pair.first, format) : std::string();
        row.second = pair.second ? shownInFormat(*pair.second, format) : std::string();
        const ReadingValue* any = pair.second ? pair.second : pair.first;
        row.unit = any->unit;
        if (pair.difference) {
            const int decimals = std::max(decimalsShown(row.first, format), decimalsShown(row.second, format));
            row.difference = format.number(*pair.difference, 15, decimals);
        }
        c.rows.push_back(std::move(row));
    }
    const ReadingValue* firstEfficiency = findValue(first, keyOf(Value::Efficiency));
    const ReadingValue* secondEfficiency = findValue(second, keyOf(Value::Efficiency));
    if (!firstEfficiency || !secondEfficiency) {
        c.savingsBasis = "No savings: a reading without an efficiency.";
        return c;
    }
    // A reading imported from an analyzer's log has an efficiency but no boiler to cost it on.
    std::string missing;
    for (const Value value : {Value::BoilerRating, Value::HoursOfOperation, Value::FiringRate, Value::FuelCost}) {
        const ReadingValue* v = findValue(second, keyOf(value));
        if (!v || v->shown.empty()) {
            // Named without the unit its caption carries: the unit is what is missing too.
            const std::string caption = rowOf(value).caption;
            missing += (missing.empty() ? "" : ", ") + caption.substr(0, caption.find(" ("));
        }
    }
    if (!missing.empty()) {
        c.savingsBasis = "No savings: the second reading has no boiler data to work out the fuel cost on (" + missing +
                         "), as a reading imported from an analyzer's log has none. Save a reading with the Fuel "
                         "Cost page filled in to compare costs.";
        return c;
    }
    const Savings savings =
        savingsBetween(format, keptOf(*firstEfficiency), keptOf(*secondEfficiency), keptInputsOf(second));
    if (savings.error) {
        c.savingsBasis = "No savings: " + *savings.error;
        return c;
    }
    c.savings = savings.text;
    c.savingsBasis = "The annual fuel cost at the first reading's efficiency (" + firstEfficiency->shown +
                     " %) less that at the second's (" + secondEfficiency->shown +
                     " %), both with the second reading's boiler data.";
    return c;
}

} // namespace model
