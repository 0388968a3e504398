#include "model/reading_replay.h"

namespace model {

std::vector<Calculation> calculationsOf(const std::vector<ReadingValue>& values)
{
    std::vector<std::string> resultKeys;
    for (const ReadingValue& v : values)
        if (v.kind == ReadingValue::Kind::Result)
            resultKeys.push_back(v.key);
    return calculationsKept(resultKeys);
}

std::vector<ChangedResult> changedResults(const Calculator& calculator, const std::vector<ReadingValue>& values)
{
    std::vector<ChangedResult> changed;
    for (const ReadingValue& v : values) {
        const auto place = resultPlaceOf(v.key);
        const auto kept = plainValue(v.exact);
        if (!place || !kept)
            continue;
        const CalculationRecord* run = calculator.lastRun(place->calculation);
        const calc::Extended* now = run ? run->exact(place->text) : nullptr;
        if (now && *now != *kept)
            changed.push_back({v.key, v.shown, calculator.text(place->text)});
    }
    return changed;
}

} // namespace model
