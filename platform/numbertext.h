#pragma once

#include "model/number_format.h"

#include "calc/working_real.h"

#include <QString>

// Number texts in the user's locale, as Qt reports it: the calculator model's one reader and writer
// of number texts (model/number_format.h), given the locale's signs, digits and currency forms.
namespace platform {

// The number format of the user's locale (QLocale()): its decimal and group signs, plus and minus
// signs, digits, and the currency form Qt writes for it, with our digits in place of Qt's.
model::NumberFormat numberFormat();

// The model's reader and writers on QStrings, in the user's locale. A text that is not a number
// throws model::NumberTextError.
calc::Extended strToFloat(const QString& text);
QString formatFixed(calc::Extended value, int precision, int decimals);
QString formatNumber(calc::Extended value, int precision, int decimals);
QString formatCurrency(calc::Extended value, int precision, int decimals);

// One of the program's own number texts ("10.00", "14.0") in the user's locale, so that it always
// converts back.
QString programNumber(const char* plainText);

} // namespace platform
