#pragma once

// Two kept readings of a boiler compared, as the readings window shows them and the before-and-after
// report prints them: a row per value either reading has, the second less the first where both are
// numbers, and what the change saves in a year. Texts only, in the calculator's number format; the
// windows copy them.

#include "model/kept_reading.h"
#include "model/number_format.h"
#include "model/units.h"

#include <optional>
#include <string>
#include <vector>

namespace model {

// One value of the two readings: its caption, each side as shown (the number alone, empty where
// that reading has none), its unit, and the second less the first with the decimals the sides show
// ("-1.5"), empty unless both are numbers.
struct ComparedValue {
    std::string item;
    std::string first;
    std::string second;
    std::string unit;
    std::string difference;
};

struct ReadingComparison {
    std::vector<ComparedValue> rows;
    // The Annual Fuel Savings as the calculator shows money, empty when there are none, and the
    // sentence that says how they were worked out or why there are none.
    std::string savings;
    std::string savingsBasis;
    // The units the readings were typed in, when either is metric (the second's first).
    Units units;
};

// The first reading (the older) against the second. A value neither reading shows (a What If page
// never calculated) is left out.
ReadingComparison compareReadings(const std::vector<ReadingValue>& first, const std::vector<ReadingValue>& second,
                                  const NumberFormat& format);

// The caption of a key of the result table ("Flue Gas Temperature"); a key with none as it is.
std::string captionOfKey(const std::string& key);

// The decimals a number text shows after its decimal sign ("10.00": 2), at most 6.
int decimalsShown(const std::string& shown, const NumberFormat& format);

} // namespace model
