#pragma once

// A kept reading opened in the calculator again: the calculations it had run, in the order a user
// runs them, and the kept results that the calculation gives otherwise now (a calculation changed
// since the reading was kept).

#include "model/calculator.h"
#include "model/kept_reading.h"

#include <string>
#include <vector>

namespace model {

// The calculations the reading's kept results come from, in the order a user runs them.
std::vector<Calculation> calculationsOf(const std::vector<ReadingValue>& values);

// A kept result the calculator's last run of its calculation gives otherwise: its key, the text
// kept and the text shown now.
struct ChangedResult {
    std::string key;
    std::string kept;
    std::string now;
};
std::vector<ChangedResult> changedResults(const Calculator& calculator, const std::vector<ReadingValue>& values);

} // namespace model
