#pragma once

#include "calc/decimal.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The number texts of one locale, as the calculator window writes them under it: separators, and
// the currency pattern for a positive and a negative amount ('#' stands for the digits).
struct NumberLocale {
    std::string name;
    calc::NumberSymbols symbols;
    std::string currencyPositive;
    std::string currencyNegative;
};

// The locales the command line knows: C and en_US (the same texts), en_GB, de_DE, fr_FR.
const std::vector<NumberLocale>& numberLocales();

// The named locale, or nullptr. "C", "POSIX" and the names with a ".UTF-8" suffix are accepted.
const NumberLocale* findNumberLocale(std::string_view name);

// The currency form: rounded once as formatNumber rounds, then put into the locale's pattern; a
// value whose integer part has more digits than the precision is written in the general form
// without a currency symbol.
std::string formatCurrency(calc::Extended value, int precision, int decimals, const NumberLocale& locale);

} // namespace cli
