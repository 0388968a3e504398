#pragma once

// A kept reading's rules: its values taken from the calculator as the result table shows them, each
// number also locale-free and each result with the exact value it was rounded from; its inputs put
// back into the pages in the calculator's number format, and the calculations it had run, so that
// they run again and their results can be held against the kept ones; two readings compared, and the
// savings between them. The keys are those of the table of a reading's values (model/reading_values.h).
// The store keeps these values as they are; it does not read them.

#include "model/calculator.h"
#include "model/result_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// A number as the user saw it and the same number locale-free (a '.' decimal point, no group signs,
// an 'E' exponent when it needs one), so that it reads back under any locale. The plain text is
// empty when the shown one is no number.
struct Number {
    std::string shown;
    std::string plain;
};

// The number of a text shown under `format`; its plain text has the digits of the text read, no more.
Number numberOf(std::string shown, const NumberFormat& format);
// A value as locale-free text that reads back to exactly the same extended value.
std::string exactText(long double value);
// The value of a locale-free text; nullopt when it is none.
std::optional<long double> plainValue(std::string_view plain);

// One input or result of a reading, by its key ("flueGasTemperature", "oxygenBasis", "efficiency"):
// the text as shown with its unit, the same number locale-free, and for a result the exact value it
// was rounded from (empty for a selection, or for an input).
struct ReadingValue {
    enum class Kind { Input, Result };
    std::string key;
    Kind kind = Kind::Input;
    std::string shown;
    std::string unit;
    std::string plain;
    std::string exact;
};

// A kept value's text in the user's number form: an input's or a result's number written again from
// its locale-free text with the decimals it was kept with (so that a reading kept under other
// settings, or imported from a log, reads as the rest of the window does); any other text, a money
// figure among them, as it was kept.
std::string shownInFormat(const ReadingValue& value, const NumberFormat& format);
// The value of a key among a reading's values; null when it has none.
const ReadingValue* findValue(const std::vector<ReadingValue>& values, std::string_view key);

// The values of a reading from the calculator's result table as a front end shows it (Copy Results,
// Save Report): inputs and results with their units, each number's plain text read under `format`;
// a page's copies of another page's texts left out. The exact values are not in the table: the
// caller sets `exact` from what the calculation kept.
std::vector<ReadingValue> valuesOfTable(const std::vector<TableRow>& rows, const NumberFormat& format);

// The values of a reading from what the calculator's last calculations read and wrote: those of
// its result table, without the notes of fields changed since, each number result with the exact
// value it was rounded from.
std::vector<ReadingValue> valuesOfCalculator(const Calculator& calculator);

// Two readings side by side, key by key: every key of the first in its order, then those only the
// second has. A side without the key is null; the difference (second less first) is there when
// both sides are numbers, worked out from their exact values where both have one.
struct ValuePair {
    std::string key;
    const ReadingValue* first = nullptr;
    const ReadingValue* second = nullptr;
    std::optional<long double> difference;
};
std::vector<ValuePair> compare(const std::vector<ReadingValue>& first, const std::vector<ReadingValue>& second);

// The numbers of a reading a trend plots: the efficiency (its exact value where it kept one), the
// oxygen as it was given with its basis (dry: true), and the flue gas temperature in degrees F
// whichever unit it was given in, so that readings in both units share one axis. Empty where the
// reading has none, or a text that is no number.
struct TrendValues {
    std::optional<double> efficiency;
    std::optional<double> oxygen;
    std::optional<bool> oxygenDry;
    std::optional<double> flueTemperatureF;
};
TrendValues trendValuesOf(const std::vector<ReadingValue>& values);
// The label "before" or "after" in any case and without the spaces around it, else none.
std::optional<std::string> markOf(std::string_view label);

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
// A value as the calculator takes it back, and a reading's inputs so.
KeptInput keptOf(const ReadingValue& value);
std::vector<KeptInput> keptInputsOf(const std::vector<ReadingValue>& values);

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
