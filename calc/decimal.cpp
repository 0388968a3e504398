#include "calc/decimal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <stdlib.h>
#include <vector>

namespace calc {

namespace {

// Every digit of a finite long double: a binary fraction always ends, so printing as many
// fractional digits as the value has binary places below its units digit is exact.
std::string exactDigits(Extended magnitude, int& pointPosition)
{
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    const int fractionDigits = std::max(0, 64 - binaryExponent);
    std::vector<char> buffer(static_cast<size_t>(fractionDigits) + 5000);
    std::snprintf(buffer.data(), buffer.size(), "%.*Lf", fractionDigits, magnitude);
    std::string text(buffer.data());
    const auto point = text.find('.');
    pointPosition = static_cast<int>(point == std::string::npos ? text.size() : point);
    if (point != std::string::npos)
        text.erase(point, 1);
    return text;
}

std::string groupThousands(const std::string& integerDigits, const std::string& separator)
{
    std::string grouped;
    const auto count = integerDigits.size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            grouped += separator;
        grouped += integerDigits[i];
    }
    return grouped;
}

// Integer and fraction parts of a rounded value, the fraction padded or cut to `decimals` digits.
void splitDigits(const DecimalDigits& r, int decimals, std::string& integerPart, std::string& fractionPart)
{
    integerPart.clear();
    fractionPart.clear();
    const int count = static_cast<int>(r.digits.size());
    for (int i = 0; i < r.exponent; ++i)
        integerPart += i < count ? r.digits[static_cast<size_t>(i)] : '0';
    if (integerPart.empty())
        integerPart.push_back(0x30); // "0"; assigning a literal trips a false -Wrestrict in GCC 12
    for (int i = 0; i < decimals; ++i) {
        const int index = r.exponent + i;
        fractionPart += index >= 0 && index < count ? r.digits[static_cast<size_t>(index)] : '0';
    }
}

std::string fixedOrNumber(Extended value, int precision, int decimals, const NumberSymbols& symbols, bool grouped)
{
    const DecimalDigits r = roundDecimal(value, precision, decimals);
    if (r.exponent > precision)
        return formatGeneral(value, precision, symbols);
    std::string integerPart, fractionPart;
    splitDigits(r, decimals, integerPart, fractionPart);
    std::string text = r.negative && !r.isZero() ? symbols.minusSign : std::string();
    text += grouped ? groupThousands(integerPart, symbols.groupSeparator) : integerPart;
    if (decimals > 0)
        text += symbols.decimalPoint + fractionPart;
    return text;
}

locale_t plainCLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

DecimalDigits roundDecimal(Extended value, int precision, int decimals)
{
    checkFinite(value);
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;

    int pointPosition = 0;
    const std::string all = exactDigits(std::fabs(value), pointPosition);
    const auto first = all.find_first_not_of('0');
    if (first == std::string::npos)
        return result;
    std::string digits = all.substr(first);
    int exponent = pointPosition - static_cast<int>(first);

    const long long wanted = std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
    if (wanted < 0)
        return result;
    const auto keep = static_cast<size_t>(wanted);
    if (keep < digits.size()) {
        // The digits are exact, so a first dropped digit of 5 or more means at least a half:
        // a tie goes away from zero.
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return result;
    result.digits = std::move(digits);
    result.exponent = exponent;
    return result;
}

std::string formatFixed(Extended value, int precision, int decimals, const NumberSymbols& symbols)
{
    return fixedOrNumber(value, precision, decimals, symbols, false);
}

std::string formatNumber(Extended value, int precision, int decimals, const NumberSymbols& symbols)
{
    return fixedOrNumber(value, precision, decimals, symbols, true);
}

std::string formatNumberMagnitude(Extended value, int precision, int decimals, const NumberSymbols& symbols,
                                  bool& scientific)
{
    const DecimalDigits r = roundDecimal(value, precision, decimals);
    scientific = r.exponent > precision;
    if (scientific)
        return formatGeneral(value, precision, symbols);
    std::string integerPart, fractionPart;
    splitDigits(r, decimals, integerPart, fractionPart);
    std::string text = groupThousands(integerPart, symbols.groupSeparator);
    if (decimals > 0)
        text += symbols.decimalPoint + fractionPart;
    return text;
}

std::string formatGeneral(Extended value, int precision, const NumberSymbols& symbols)
{
    const DecimalDigits r = roundDecimal(value, precision, INT_MAX / 2);
    if (r.isZero())
        return "0";
    std::string text = r.negative ? symbols.minusSign : std::string();
    const int count = static_cast<int>(r.digits.size());
    if (r.exponent > precision || r.exponent < -3) {
        text += r.digits[0];
        if (count > 1)
            text += symbols.decimalPoint + r.digits.substr(1);
        const int exponent = r.exponent - 1;
        text += "E";
        if (exponent < 0)
            text += symbols.minusSign;
        text += std::to_string(std::abs(exponent));
        return text;
    }
    std::string integerPart, fractionPart;
    splitDigits(r, std::max(0, count - r.exponent), integerPart, fractionPart);
    text += integerPart;
    if (!fractionPart.empty())
        text += symbols.decimalPoint + fractionPart;
    return text;
}

bool parseDecimal(std::string_view text, std::string_view decimalPoint, Extended& result)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    std::string plain; // the same number with '.' as decimal point, for the C library
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    size_t mantissaDigits = 0;
    while (i < end && isDigit(text[i])) {
        plain += text[i++];
        ++mantissaDigits;
    }
    if (!decimalPoint.empty() && i + decimalPoint.size() <= end &&
        text.substr(i, decimalPoint.size()) == decimalPoint) {
        plain += '.';
        i += decimalPoint.size();
        while (i < end && isDigit(text[i])) {
            plain += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        size_t exponentDigits = 0;
        while (i < end && isDigit(text[i])) {
            plain += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != end)
        return false;

    const Extended value = strtold_l(plain.c_str(), nullptr, plainCLocale());
    if (std::isinf(value) || std::isnan(value))
        return false;
    result = value;
    return true;
}

} // namespace calc
