#pragma once

#include "calc/decimal.h"
#include "calc/working_real.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// A text that is not a number, with the message the user sees: "'%s' is not a valid floating point
// value", the text in place of %s. A NUL character in the text is written as the visible symbol for
// it (U+2400), so that the message survives every C string it passes through whole.
class NumberTextError : public std::runtime_error {
public:
    explicit NumberTextError(std::string_view text);
};

// Text a user typed, fit to be quoted in a message: a NUL character becomes the visible symbol for
// it (U+2400), so that the message is whole wherever it goes as a C string; and a text with
// bidirectional controls (a right-to-left override, say) is set in an isolate of its own (U+2068 to
// U+2069), its own isolates balanced, so that it cannot reverse the words of the message around it.
// Any other text comes back as it is.
std::string visibleText(std::string_view text);
// A text between two quote marks: "'abc'". (Written so, a quote mark and a text joined with + trip a
// false -Wrestrict in GCC 12's optimized builds.)
std::string quoted(char mark, std::string_view text);

// How an amount of money is written around its digits: "$" and "" for $1,234, "($" and ")" for the
// negative ($1,234).
struct CurrencyForm {
    std::string prefix;
    std::string suffix;
};

// The number texts of one locale: its signs and digits, and its currency forms. The program reads
// and writes every number text through one of these, the windows with the user's locale, the
// command line with a named one; the defaults are plain C, which writes as US English does.
struct NumberFormat {
    calc::NumberSymbols symbols;
    CurrencyForm positiveCurrency{"$", ""};
    CurrencyForm negativeCurrency{"($", ")"};
    // The symbol the currency forms hold, so that another currency's can take its place.
    std::string currencySymbol = "$";

    // Decimal text with optional sign, the locale's decimal sign and an optional exponent, blanks
    // around it allowed; the locale's own digits and signs as well as 0 to 9, '+' and '-'; where the
    // decimal sign is one a Latin keyboard lacks (Arabic "٫"), "." as well, unless "." groups
    // thousands. Anything else (empty text, group signs, currency symbols, "inf", "nan", trailing
    // characters, a value beyond the extended range) throws NumberTextError.
    calc::Extended read(std::string_view text) const;

    // The three number forms, rounded once from the exact value, a half away from zero; a value whose
    // integer part has more digits than the precision is written in the scientific form, which
    // carries no currency symbol.
    std::string fixed(calc::Extended value, int precision, int decimals) const;
    std::string number(calc::Extended value, int precision, int decimals) const;
    std::string currency(calc::Extended value, int precision, int decimals) const;
    // The general form: the shortest of up to `precision` significant digits, trailing zeros left
    // out, the scientific form for very large and very small values.
    std::string general(calc::Extended value, int precision) const;

    // The same format with another currency's symbol where this one's stands, placed as the locale
    // places its own ("1.234 CHF" under German settings, "CHF1,234" under US ones).
    NumberFormat withCurrencySymbol(std::string_view symbol) const;

    // One of the program's own number texts ("10.00", "14.0"), written with the locale's decimal sign
    // and digits so that it always reads back.
    std::string programNumber(std::string_view plainText) const;
};

// The locales the command line knows by name, each writing exactly what the window writes under it:
// C and en_US (the same texts), en_GB, de_DE, fr_FR.
struct NamedFormat {
    std::string name;
    NumberFormat format;
};
const std::vector<NamedFormat>& namedFormats();

// The named format, or nullptr. "POSIX" is C; a ".UTF-8" or ".utf8" suffix is accepted.
const NumberFormat* findNamedFormat(std::string_view name);

} // namespace model
