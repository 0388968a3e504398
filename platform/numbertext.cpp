/*
 * Translates between Qt's locale data and the model's number format. numberFormat reads the
 * default locale afresh at each call, so a changed default counts from the next text on, and the
 * other functions only convert strings around the model's reader and writers.
 */
#include "platform/numbertext.h"

#include <QLocale>

namespace platform {

namespace {

// Qt's currency pattern for a positive or negative amount, split around the digits of a 1.
model::CurrencyForm currencyForm(const QLocale& locale, bool negative)
{
    const QString pattern = locale.toCurrencyString(negative ? -1.0 : 1.0, QString(), 0);
    // Written in the locale's own digits, so that it is also found where these are not 0 to 9. A
    // pattern "-1 €" splits into "-" before the amount and " €" after it.
    const QString one = locale.toString(1);
    const auto at = pattern.lastIndexOf(one);
    // Without a recognisable 1 only the minus sign of a negative amount is kept, with no currency
    // symbol.
    if (at < 0)
        return {negative ? locale.negativeSign().toStdString() : std::string(), {}};
    return {pattern.left(at).toStdString(), pattern.mid(at + one.size()).toStdString()};
}

} // namespace

model::NumberFormat numberFormat()
{
    const QLocale locale;
    model::NumberFormat format;
    // Signs and digits pass as UTF-8 strings, not single chars: a minus sign such as U+2212 takes
    // three bytes.
    format.symbols.decimalPoint = locale.decimalPoint().toStdString();
    format.symbols.groupSeparator = locale.groupSeparator().toStdString();
    format.symbols.minusSign = locale.negativeSign().toStdString();
    format.symbols.plusSign = locale.positiveSign().toStdString();
    format.symbols.zeroDigit = locale.zeroDigit().toStdString();
    format.positiveCurrency = currencyForm(locale, false);
    format.negativeCurrency = currencyForm(locale, true);
    format.currencySymbol = locale.currencySymbol().toStdString();
    return format;
}

calc::Extended strToFloat(const QString& text)
{
    return numberFormat().read(text.toStdString());
}

QString formatFixed(calc::Extended value, int precision, int decimals)
{
    return QString::fromStdString(numberFormat().fixed(value, precision, decimals));
}

QString formatNumber(calc::Extended value, int precision, int decimals)
{
    return QString::fromStdString(numberFormat().number(value, precision, decimals));
}

QString formatCurrency(calc::Extended value, int precision, int decimals)
{
    return QString::fromStdString(numberFormat().currency(value, precision, decimals));
}

QString programNumber(const char* plainText)
{
    return QString::fromStdString(numberFormat().programNumber(plainText));
}

} // namespace platform
