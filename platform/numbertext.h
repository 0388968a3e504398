#pragma once

#include "calc/working_real.h"

#include <QString>

#include <stdexcept>

namespace platform {

// A text that is not a number: "'%s' is not a valid floating point value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& text);
};

// Decimal text with optional sign, the locale's decimal separator and an optional exponent,
// blanks around it allowed; anything else (empty text, thousands separators, currency symbols,
// "inf", "nan", hexadecimal, trailing characters, a value beyond the extended range) throws.
calc::Extended strToFloat(const QString& text);

// The three number forms, rounded once from the exact value, a half away from zero; a value whose
// integer part has more digits than the precision is written in the scientific form.
QString formatFixed(calc::Extended value, int precision, int decimals);
QString formatNumber(calc::Extended value, int precision, int decimals);
QString formatCurrency(calc::Extended value, int precision, int decimals);

// One of the program's own number texts ("10.00", "14.0") with the locale's decimal separator,
// so that it always converts back.
QString programNumber(const char* plainText);

} // namespace platform
