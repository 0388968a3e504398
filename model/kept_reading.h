#pragma once

// A kept reading going back into the calculator: its inputs into the pages, in the calculator's
// number format, and the calculations it had run, so that they run again and their results can be
// held against the kept ones. The keys are those of the result table (model/result_table.h).

#include "model/calculator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// An input as a reading keeps it: the text as it was shown, the same number locale-free with a '.'
// decimal point (empty for a selection, or a text that was no number) and its unit.
struct KeptInput {
    std::string key;
    std::string shown;
    std::string plain;
    std::string unit;
};

// Where a result of the table comes from: the calculation that writes it and its text.
struct ResultPlace {
    Calculation calculation;
    Text text;
};
// For a number result's key ("efficiency", "annualFuelSavings"); nullopt for any other key.
std::optional<ResultPlace> resultPlaceOf(std::string_view key);

// The number text of a kept number in `format`: the text as it was shown when it reads back there
// as the same number, otherwise the locale-free number written with the format's signs, keeping the
// decimals the shown text had ("10,00" kept under German settings opens as "10.00" under US ones).
std::string textIn(const NumberFormat& format, const KeptInput& input);

// Puts the inputs into the pages, after a Clear Form: each selector to its kept item (the fuel's and the temperature
// unit's changes run as a user's change would, so that the units beside them follow), then each
// text. A key the calculator does not know, or an item no selector has, is left out. The outcome
// names every text and selector written, for a front end to show.
Outcome restoreInputs(Calculator& calculator, const std::vector<KeptInput>& inputs);

// The calculations a reading had run, by the results it kept, in the order a user runs them.
std::vector<Calculation> calculationsKept(const std::vector<std::string>& resultKeys);

// What a change from one reading to another saves in a year: the annual fuel cost at the first
// reading's efficiency less that at the second's, both worked out with the second reading's boiler
// data as the Fuel Cost page works out a cost from an efficiency, and shown as the What If page shows
// its savings. The error is the first page error met (a boiler without a rating, say).
struct Savings {
    std::string text;
    calc::Extended value = 0;
    std::optional<std::string> error;
};
Savings savingsBetween(const NumberFormat& format, const KeptInput& firstEfficiency, const KeptInput& secondEfficiency,
                       const std::vector<KeptInput>& secondInputs);

// The index of a selector's item by its text under the given units; -1 when the selector has no
// such item.
int itemIndex(Choice choice, std::string_view item, const Units& units = {});

} // namespace model
