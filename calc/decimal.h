#pragma once

#include "calc/working_real.h"

#include <string>
#include <string_view>

namespace calc {

// A value rounded to a decimal grid: value = 0.d1 d2 d3 ... x 10^exponent, with no leading zero
// digit. Zero has no digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// Rounds the exact binary value once, a half away from zero, to at most `precision` significant
// digits and at most `decimals` digits after the decimal point, whichever is coarser.
// Trailing zero digits are dropped. The value must be finite.
DecimalDigits roundDecimal(Extended value, int precision, int decimals);

// The symbols that a locale puts into number texts, each as UTF-8; the defaults are those of plain C.
// A locale with digits of its own (Arabic-Indic, Devanagari, ...) names its zero: the ten digits are
// the ten code points from it.
struct NumberSymbols {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
    std::string minusSign = "-";
    std::string plusSign = "+";
    std::string zeroDigit = "0";
};

// The three number forms. Each is given a precision in significant digits and a number of
// decimals; a value whose integer part has more digits than the precision is written in the
// general form instead, which for such values is scientific ("1.5E20").
std::string formatFixed(Extended value, int precision, int decimals, const NumberSymbols& symbols = {});
std::string formatNumber(Extended value, int precision, int decimals, const NumberSymbols& symbols = {});
std::string formatGeneral(Extended value, int precision, const NumberSymbols& symbols = {});

// The unsigned part of the number form, for wrapping into a currency pattern by the caller.
// Returns the general form (with its sign) when the integer part is too long; `scientific` says so.
std::string formatNumberMagnitude(Extended value, int precision, int decimals, const NumberSymbols& symbols,
                                  bool& scientific);

// Decimal text with optional sign, the given decimal point and optional exponent, blanks around it
// allowed; nothing else. Returns false for any other text and for a value beyond the extended range.
// The value is the extended number nearest to the exact decimal (a tie to the even one); a value
// below the extended range becomes zero.
bool parseDecimal(std::string_view text, std::string_view decimalPoint, Extended& result);
// The same with a locale's symbols: its decimal point, its plus and minus signs as well as '+' and
// '-', and its own digits as well as 0 to 9.
bool parseDecimal(std::string_view text, const NumberSymbols& symbols, Extended& result);

} // namespace calc
