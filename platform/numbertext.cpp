#include "platform/numbertext.h"

#include "calc/decimal.h"
#include "platform/errorbox.h"

#include <QLocale>

#include <string_view>

namespace platform {

namespace {

calc::NumberSymbols localeSymbols(const QLocale& locale)
{
    calc::NumberSymbols symbols;
    symbols.decimalPoint = locale.decimalPoint().toStdString();
    symbols.groupSeparator = locale.groupSeparator().toStdString();
    symbols.minusSign = locale.negativeSign().toStdString();
    symbols.plusSign = locale.positiveSign().toStdString();
    symbols.zeroDigit = locale.zeroDigit().toStdString();
    return symbols;
}

} // namespace

ConversionError::ConversionError(const QString& text)
    : std::runtime_error(errorMessage(QStringLiteral("'%1' is not a valid floating point value").arg(text)))
{
}

calc::Extended strToFloat(const QString& text)
{
    calc::Extended value = 0;
    if (!calc::parseDecimal(text.toStdString(), localeSymbols(QLocale()), value))
        throw ConversionError(text);
    return value;
}

QString formatFixed(calc::Extended value, int precision, int decimals)
{
    return QString::fromStdString(calc::formatFixed(value, precision, decimals, localeSymbols(QLocale())));
}

QString formatNumber(calc::Extended value, int precision, int decimals)
{
    return QString::fromStdString(calc::formatNumber(value, precision, decimals, localeSymbols(QLocale())));
}

QString formatCurrency(calc::Extended value, int precision, int decimals)
{
    const QLocale locale;
    bool scientific = false;
    const QString magnitude = QString::fromStdString(
        calc::formatNumberMagnitude(value, precision, decimals, localeSymbols(locale), scientific));
    if (scientific)
        return magnitude; // the general form carries no currency symbol
    const bool negative = calc::roundDecimal(value, precision, decimals).negative &&
                          !calc::roundDecimal(value, precision, decimals).isZero();
    // The locale's pattern, symbol placement and negative form, with our digits put in for the one.
    const QString pattern = locale.toCurrencyString(negative ? -1.0 : 1.0, QString(), 0);
    const QString one = locale.toString(1);
    const auto at = pattern.lastIndexOf(one);
    if (at < 0)
        return (negative ? locale.negativeSign() : QString()) + magnitude;
    QString text = pattern;
    text.replace(at, one.size(), magnitude);
    return text;
}

QString programNumber(const char* plainText)
{
    // Its digits read back exactly: written through the same form as every other number text.
    const QLocale locale;
    QString text;
    for (const char c : std::string_view(plainText)) {
        if (c == '.')
            text += locale.decimalPoint();
        else if (c >= '0' && c <= '9')
            text += QString::fromStdString(calc::formatGeneral(c - '0', 1, localeSymbols(locale)));
        else
            text += QLatin1Char(c);
    }
    return text;
}

} // namespace platform
