/*
 * Converts between extended reals and decimal text, in both directions by way of exact big-integer
 * arithmetic. For output, roundDecimal expands the value to all its decimal digits and rounds them
 * once; the formatters then lay out that digit string in ASCII and swap in the locale's digits as
 * the last step. For input, parseDecimal collects the mantissa as ASCII digits with a power of
 * ten, and nearestExtended turns that pair into the nearest real. Apart from one constant computed
 * on first use, no state is kept between calls.
 */
#include "calc/decimal.h"

#include "calc/big_natural.h"

#include "text/utf8.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {

namespace {

// Every digit of a finite positive value, exactly: value = 0.d1 d2 d3 ... x 10^exponent. A binary
// fraction always ends in decimal too: m x 2^-k = (m x 5^k) x 10^-k.
void exactDigits(Extended magnitude, std::string& digits, int& exponent)
{
    int binaryExponent = 0;
    Extended fraction = std::frexp(magnitude, &binaryExponent); // in [0.5, 1)
    // The loop keeps magnitude = (significand + fraction) x 2^binaryExponent, moving 32 bits at a
    // time from the fraction into the integer. It ends because a binary fraction has finitely many
    // bits.
    BigNatural significand;
    while (fraction != 0) {
        fraction = std::ldexp(fraction, 32);
        const auto chunk = static_cast<std::uint32_t>(fraction);
        fraction -= chunk;
        significand.shiftLeft(32);
        significand.multiplyAdd(1, chunk);
        binaryExponent -= 32;
    }
    // Dropping factors of two keeps the power of five below as small as possible. For 0.75 the
    // significand 0xC0000000 x 2^-32 becomes 3 x 2^-2, then 3 x 25 = 75, and the exponent is 2 - 2
    // = 0, which reads 0.75.
    while (binaryExponent < 0 && !significand.isOdd()) {
        significand.shiftRightOne();
        ++binaryExponent;
    }
    if (binaryExponent >= 0) {
        significand.shiftLeft(binaryExponent);
        digits = significand.decimalDigits();
        exponent = static_cast<int>(digits.size());
    } else {
        significand.multiplyByPowerOf5(-binaryExponent);
        digits = significand.decimalDigits();
        exponent = static_cast<int>(digits.size()) + binaryExponent;
    }
}

// Decodes the first code point only. Lead bytes are tested from the longest form down, because a
// four-byte lead also passes the lower thresholds. The result 0 means that there is no digit set
// to use, and the callers then stay with 0 to 9.
char32_t codePointOf(std::string_view utf8)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.empty())
        return 0;
    if (byte(0) < 0x80)
        return byte(0);
    if (byte(0) >= 0xF0 && utf8.size() >= 4)
        return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    if (byte(0) >= 0xE0 && utf8.size() >= 3)
        return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    if (byte(0) >= 0xC0 && utf8.size() >= 2)
        return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return 0;
}

// The text with 0 to 9 written in the locale's own digits.
std::string withLocaleDigits(std::string text, const NumberSymbols& symbols)
{
    const char32_t zero = codePointOf(symbols.zeroDigit);
    if (zero == 0 || zero == U'0')
        return text;
    std::string local;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            text::appendUtf8(local, zero + static_cast<char32_t>(c - '0'));
        else
            local += c;
    }
    return local;
}

// A separator goes before a digit when the number of digits left, that one included, is a multiple
// of three: "1234567" gets one at i = 1 and i = 4. The test i > 0 keeps "123" from starting with a
// separator.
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
    // Positions past the stored digits are zeros, since trailing zeros were dropped: "12" with
    // exponent 3 gives "120". An exponent of 0 or less leaves the part empty, and it then becomes
    // "0".
    for (int i = 0; i < r.exponent; ++i)
        integerPart += i < count ? r.digits[static_cast<size_t>(i)] : '0';
    if (integerPart.empty())
        integerPart.push_back(0x30); // "0"; assigning a literal trips a false -Wrestrict in GCC 12
    for (int i = 0; i < decimals; ++i) {
        // A negative index is a zero between the decimal point and the first digit. 0.05 has
        // digits "5" and exponent -1, so three decimals read indexes -1, 0 and 1 and give "050".
        const int index = r.exponent + i;
        fractionPart += index >= 0 && index < count ? r.digits[static_cast<size_t>(index)] : '0';
    }
}

std::string fixedOrNumber(Extended value, int precision, int decimals, const NumberSymbols& symbols, bool grouped)
{
    // The length test has to use the rounded value, because a carry can add an integer digit:
    // 999.5 with precision 3 and no decimals becomes 1000, exponent 4, and goes to the general
    // form. That form gets the original value, so nothing is rounded twice.
    const DecimalDigits r = roundDecimal(value, precision, decimals);
    if (r.exponent > precision)
        return formatGeneral(value, precision, symbols);
    std::string integerPart, fractionPart;
    splitDigits(r, decimals, integerPart, fractionPart);
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals is written
    // "0.00".
    std::string text = r.negative && !r.isZero() ? symbols.minusSign : std::string();
    text += grouped ? groupThousands(integerPart, symbols.groupSeparator) : integerPart;
    if (decimals > 0)
        text += symbols.decimalPoint + fractionPart;
    return withLocaleDigits(std::move(text), symbols);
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
    // The sign is recorded even when the result ends up as zero, so the formatters must check
    // isZero() before they write a minus.
    result.negative = std::signbit(value);
    if (value == 0)
        return result;

    std::string digits;
    int exponent = 0;
    exactDigits(std::fabs(value), digits, exponent);

    // The number of leading digits to keep. 123.456 has exponent 3, so two decimals ask for 5
    // digits, and a precision of 4 would cut that to 4. The sum is made in long long so that a
    // huge `decimals` cannot overflow it.
    const long long wanted = std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
    // Below zero, even the first digit lies beyond the first dropped place, so the value is under
    // a tenth of the last kept unit and rounds to zero. Exactly zero must go on: 0.07 with one
    // decimal keeps no digits but still rounds up to 0.1.
    if (wanted < 0)
        return result;
    const auto keep = static_cast<size_t>(wanted);
    if (keep < digits.size()) {
        // The digits are exact, so a first dropped digit of 5 or more means at least a half:
        // a tie goes away from zero.
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            // The carry runs left through the nines. 0.996 with two decimals keeps "99", which
            // turns to "00" and gets a leading 1, so the exponent rises from 0 to 1 and the value
            // is 1. With no digits kept, the same branch supplies the single 1.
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
    // Returning before the exponent is set leaves zero in its one form, without digits and with
    // exponent 0.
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
    // Set on both paths, so the caller need not initialise it. The sign is dropped only when this
    // is false.
    scientific = r.exponent > precision;
    if (scientific)
        return formatGeneral(value, precision, symbols);
    std::string integerPart, fractionPart;
    splitDigits(r, decimals, integerPart, fractionPart);
    std::string text = groupThousands(integerPart, symbols.groupSeparator);
    if (decimals > 0)
        text += symbols.decimalPoint + fractionPart;
    return withLocaleDigits(std::move(text), symbols);
}

std::string formatGeneral(Extended value, int precision, const NumberSymbols& symbols)
{
    // With so large a number of decimals, only the precision limits the digits. Half of INT_MAX
    // leaves room for adding the exponent.
    const DecimalDigits r = roundDecimal(value, precision, INT_MAX / 2);
    if (r.isZero())
        return withLocaleDigits("0", symbols);
    std::string text = r.negative ? symbols.minusSign : std::string();
    const int count = static_cast<int>(r.digits.size());
    // The plain form goes down to 0.0001, which is 0.1 x 10^-3; 0.00001 has exponent -4 and
    // becomes "1E-5".
    if (r.exponent > precision || r.exponent < -3) {
        text += r.digits[0];
        if (count > 1)
            text += symbols.decimalPoint + r.digits.substr(1);
        // The stored form is 0.d1d2..., but the text shows d1.d2..., so the power is one lower:
        // 0.15 x 10^21 is written 1.5E20.
        const int exponent = r.exponent - 1;
        text += "E";
        if (exponent < 0)
            text += symbols.minusSign;
        text += std::to_string(std::abs(exponent));
        return withLocaleDigits(std::move(text), symbols);
    }
    std::string integerPart, fractionPart;
    // Asks for just the decimals that hold digits: "125" with exponent 1 needs two, and "12" with
    // exponent 4 needs none.
    splitDigits(r, std::max(0, count - r.exponent), integerPart, fractionPart);
    text += integerPart;
    if (!fractionPart.empty())
        text += symbols.decimalPoint + fractionPart;
    return withLocaleDigits(std::move(text), symbols);
}

namespace {

// The exact decimal digits × 10^scale, rounded to the nearest extended value, a tie to the even one.
// Returns false when it lies beyond the extended range.
bool nearestExtended(const std::string& digits, long long scale, Extended& result)
{
    using Limits = std::numeric_limits<Extended>;
    constexpr int kPrecision = Limits::digits;
    constexpr int kLowestBit = Limits::min_exponent - kPrecision; // weight of the smallest subnormal
    constexpr int kMaxExponent = Limits::max_exponent;

    // Far outside the range the answer is known without arithmetic on huge numbers.
    const long long magnitude = static_cast<long long>(digits.size()) + scale; // value < 10^magnitude
    // 30103/100000 approximates log10(2), turning a binary limit into a decimal one, and the 2
    // covers the truncated division. The bounds rely on `digits` having no leading zero, so that
    // the value is at least 10^(magnitude - 1). Too large is a failure, while too small succeeds
    // with zero.
    if (magnitude > kMaxExponent * 30103LL / 100000 + 2)
        return false;
    if (magnitude < kLowestBit * 30103LL / 100000 - 2) {
        result = 0;
        return true;
    }

    // Few digits and a small power of ten are exact in extended precision, and one correctly rounded
    // multiplication or division gives the nearest value.
    static const int exactPowers = [] {
        int count = 0;
        // Powers of five are counted because 10^n = 5^n x 2^n and the factor 2^n only moves the
        // exponent. A 64-bit significand holds 5^27 but not 5^28, so the count is then 27.
        for (Extended power = 5; power < std::ldexp(Extended(1), kPrecision); power *= 5)
            ++count;
        return count;
    }();
    // Any 19 digits fit in 64 bits, as 10^19 is below 2^64. The power is built up first and
    // applied once, because dividing by ten step by step would round at each step.
    if (digits.size() <= 19 && std::abs(scale) <= exactPowers) {
        std::uint64_t integer = 0;
        for (const char c : digits)
            integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
        if (integer < (std::uint64_t(1) << 63) || kPrecision >= 64) {
            Extended power = 1;
            for (long long i = 0; i < std::abs(scale); ++i)
                power *= 10;
            const auto value = static_cast<Extended>(integer);
            result = scale >= 0 ? value * power : value / power;
            return true;
        }
    }

    BigNatural numerator;
    // Nine digits at a time, since both the group and its factor of up to 10^9 fit in 32 bits. The
    // last group may be shorter, and its factor shrinks with it.
    for (size_t i = 0; i < digits.size(); i += 9) {
        const size_t count = std::min<size_t>(9, digits.size() - i);
        std::uint32_t group = 0;
        std::uint32_t factor = 1;
        for (size_t j = 0; j < count; ++j) {
            group = group * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
            factor *= 10;
        }
        numerator.multiplyAdd(factor, group);
    }
    BigNatural denominator(1);
    if (scale >= 0)
        numerator.multiplyByPowerOf10(static_cast<int>(scale));
    else
        denominator.multiplyByPowerOf10(static_cast<int>(-scale));

    // Scale the quotient to kPrecision + 2 or + 3 bits, divide, and keep whether anything remained.
    const int shift = kPrecision + 2 - (numerator.bitLength() - denominator.bitLength());
    if (shift >= 0)
        numerator.shiftLeft(shift);
    else
        denominator.shiftLeft(-shift);
    constexpr int kQuotientBits = kPrecision + 3;
    BigNatural divisor = denominator;
    divisor.shiftLeft(kQuotientBits);
    BigNatural quotient;
    // Binary long division: the divisor starts at denominator x 2^kQuotientBits and halves each
    // round, and a quotient bit is 1 when it still fits into what is left of the numerator.
    for (int bit = kQuotientBits; bit >= 0; --bit) {
        const bool one = compare(numerator, divisor) >= 0;
        if (one)
            numerator.subtract(divisor);
        quotient.multiplyAdd(2, one ? 1 : 0);
        divisor.shiftRightOne();
    }
    bool sticky = !numerator.isZero();

    // The quotient's bit 0 weighs 2^-shift. Keep kPrecision bits, fewer for a subnormal value.
    const int topBit = quotient.bitLength() - 1 - shift;
    // The weight of the last bit that the result can hold. A normal value drops 2 or 3 bits here;
    // near the bottom of the range kLowestBit takes over and more are dropped.
    const int lowestKept = std::max(topBit - kPrecision + 1, kLowestBit);
    const int drop = lowestKept + shift;
    if (drop > quotient.bitLength()) {
        result = 0; // below half the smallest subnormal
        return true;
    }
    bool roundBit = false;
    // Afterwards roundBit is the highest dropped bit and sticky tells whether anything nonzero lay
    // below it, the division's remainder included. Dropping 100 with no remainder is a tie; 101 is
    // more than half.
    for (int i = 0; i < drop; ++i) {
        sticky = sticky || roundBit;
        roundBit = quotient.isOdd();
        quotient.shiftRightOne();
    }
    int exponent = lowestKept;
    if (roundBit && (sticky || quotient.isOdd())) {
        quotient.multiplyAdd(1, 1);
        if (quotient.bitLength() > kPrecision) {
            quotient.shiftRightOne(); // a power of two: nothing is lost
            ++exponent;
        }
    }
    // Tested after rounding, because the carry may have lifted the value to 2^kMaxExponent, just
    // past the largest finite number.
    if (quotient.bitLength() + exponent > kMaxExponent)
        return false;
    // The quotient already has no more bits than the result can hold, subnormal or not, so ldexp
    // does not round a second time.
    result = std::ldexp(static_cast<Extended>(quotient.toLongDouble()), exponent);
    return true;
}

bool startsWith(std::string_view text, size_t at, std::string_view token)
{
    // An empty token never matches; otherwise an empty locale symbol would count as found at every
    // position.
    return !token.empty() && text.substr(at, token.size()) == token;
}

// A sign at `at`: '+', '-' or the locale's own. Moves past it and tells whether it is a minus.
bool readSign(std::string_view text, size_t& at, const NumberSymbols& symbols, bool& negative)
{
    // The locale's signs are tried before the ASCII ones. Without a match, `at` and `negative`
    // keep their values, so the caller's default stands.
    for (const auto& [token, minus] : {std::pair<std::string_view, bool>{symbols.minusSign, true},
                                       {symbols.plusSign, false},
                                       {"-", true},
                                       {"+", false}}) {
        if (startsWith(text, at, token)) {
            at += token.size();
            negative = minus;
            return true;
        }
    }
    return false;
}

// A digit at `at`, 0 to 9 or one of the locale's own; moves past it.
int readDigit(std::string_view text, size_t& at, char32_t localZero)
{
    // Returns -1 without moving `at` when no digit is there, which is how the loops in
    // parseDecimal end.
    if (at >= text.size())
        return -1;
    if (isDigit(text[at]))
        return text[at++] - '0';
    if (localZero == 0 || localZero == U'0' || static_cast<unsigned char>(text[at]) < 0x80)
        return -1;
    size_t length = 1;
    // Takes in the continuation bytes so that the whole character is decoded. With a local zero of
    // U+0660, the bytes D9 A7 give U+0667, the digit 7.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    const char32_t codePoint = codePointOf(text.substr(at, length));
    if (codePoint < localZero || codePoint > localZero + 9)
        return -1;
    at += length;
    return static_cast<int>(codePoint - localZero);
}

} // namespace

bool parseDecimal(std::string_view text, std::string_view decimalPoint, Extended& result)
{
    NumberSymbols symbols;
    symbols.decimalPoint = std::string(decimalPoint);
    return parseDecimal(text, symbols, result);
}

bool parseDecimal(std::string_view text, const NumberSymbols& symbols, Extended& result)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.substr(0, end);
    const char32_t localZero = codePointOf(symbols.zeroDigit);

    size_t at = begin;
    bool negative = false;
    readSign(text, at, symbols, negative);
    std::string mantissa; // every digit of the mantissa, in 0 to 9
    long long fractionDigits = 0;
    for (int digit; (digit = readDigit(text, at, localZero)) >= 0;)
        mantissa += static_cast<char>('0' + digit);
    // The point is optional, and digits may be absent on either side of it: "5." and ".5" both
    // pass, while "." alone fails on the empty mantissa.
    if (startsWith(text, at, symbols.decimalPoint)) {
        at += symbols.decimalPoint.size();
        for (int digit; (digit = readDigit(text, at, localZero)) >= 0; ++fractionDigits)
            mantissa += static_cast<char>('0' + digit);
    }
    if (mantissa.empty())
        return false;

    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool exponentNegative = false;
        readSign(text, at, symbols, exponentNegative);
        int exponentDigits = 0;
        for (int digit; (digit = readDigit(text, at, localZero)) >= 0; ++exponentDigits)
            exponent = std::min<long long>(exponent * 10 + digit, 1'000'000'000); // far beyond any range
        if (exponentDigits == 0)
            return false;
        if (exponentNegative)
            exponent = -exponent;
    }
    // Anything left over rejects the text. Group separators are not skipped, so "1,234" fails with
    // the default symbols.
    if (at != text.size())
        return false;

    const auto first = mantissa.find_first_not_of('0');
    Extended magnitude = 0;
    if (first != std::string::npos) {
        const auto last = mantissa.find_last_not_of('0');
        const std::string digits = mantissa.substr(first, last - first + 1);
        // Zeros at both ends are stripped and the trailing ones go into the scale. "00120.50"
        // gives digits "1205" and scale 0 - 2 + 1 = -1, which is 120.5. A mantissa of zeros only
        // skips this and is zero whatever its exponent.
        const long long scale = exponent - fractionDigits + static_cast<long long>(mantissa.size() - 1 - last);
        if (!nearestExtended(digits, scale, magnitude))
            return false;
    }
    // `result` is written only on success, and "-0" gives a negative zero.
    result = negative ? -magnitude : magnitude;
    return true;
}

} // namespace calc
