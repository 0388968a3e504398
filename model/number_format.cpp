#include "model/number_format.h"

#include "text/bidi.h"

#include <cmath>
#include <cstdint>

namespace model {

namespace {

// The isolates, in UTF-8, which the visible text pairs up.
constexpr std::string_view kIsolateOpeners[] = {"\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8"}; // LRI RLI FSI
constexpr std::string_view kPopIsolate = "\xE2\x81\xA9";                                         // PDI
constexpr std::string_view kFirstStrongIsolate = "\xE2\x81\xA8";

// A decimal sign that a Latin keyboard has no key for (the Arabic one, say) would leave its users no
// way to type a fraction, so "." reads as the decimal sign too; never where the locale groups
// thousands with it, where "1.000" must stay a refused text rather than become one.
bool readsLatinPoint(const calc::NumberSymbols& symbols)
{
    const std::string& point = symbols.decimalPoint;
    const bool onLatinKeyboard = point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x80;
    return !onLatinKeyboard && symbols.groupSeparator != ".";
}

} // namespace

std::string visibleText(std::string_view text)
{
    bool bidi = false;
    for (std::size_t i = 0; i < text.size() && !bidi; ++i)
        bidi = text::startsWithBidiControl(text.substr(i));

    std::string visible;
    if (bidi)
        visible += kFirstStrongIsolate;
    int openIsolates = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (text[i] == '\0') {
            visible += "\xE2\x90\x80"; // U+2400 SYMBOL FOR NULL
            continue;
        }
        if (rest.substr(0, 3) == kPopIsolate) {
            // A pop with nothing of the text's own to close would close the isolate around it.
            if (openIsolates > 0) {
                --openIsolates;
                visible += kPopIsolate;
            }
            i += 2;
            continue;
        }
        for (const std::string_view opener : kIsolateOpeners)
            if (rest.substr(0, 3) == opener)
                ++openIsolates;
        visible += text[i];
    }
    if (bidi) {
        for (; openIsolates > 0; --openIsolates)
            visible += kPopIsolate;
        visible += kPopIsolate; // also ends every embedding and override the text left open
    }
    return visible;
}

std::string quoted(char mark, std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(mark);
    out.append(text);
    out.push_back(mark);
    return out;
}

NumberTextError::NumberTextError(std::string_view text)
    : std::runtime_error(quoted('\'', visibleText(text)) + " is not a valid floating point value")
{
}

namespace {

using Wide = unsigned __int128;

// 10^k for k up to 38, the most a 128-bit number holds.
Wide powerOfTen(int k)
{
    Wide p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// The short decimals that logs and fields hold ("612", "-3.25", " 10,00 "), read without the general
// reader's big arithmetic: at most 19 digits make an integer m that a 64-bit significand holds
// exactly, 10^k is exact for k up to 27, and one division of two exact values rounds once, to the
// nearest with ties to even, which is the general reader's rounding. Anything else (an exponent, a
// locale's own digits or signs, more digits) says false and takes the general road.
bool readShortDecimal(std::string_view text, const calc::NumberSymbols& symbols, calc::Extended& result)
{
    if (symbols.decimalPoint.size() != 1)
        return false;
    const char point = symbols.decimalPoint[0];
    std::size_t at = 0, end = text.size();
    while (at < end && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fractionDigits = 0;
    bool inFraction = false;
    for (; at < end; ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            if (++digits > 19)
                return false;
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            fractionDigits += inFraction;
        } else if (c == point && !inFraction) {
            inFraction = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    static const calc::Extended kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                             1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                             1e16L, 1e17L, 1e18L, 1e19L};
    const calc::Extended magnitude = static_cast<calc::Extended>(mantissa) / kPowers[fractionDigits];
    result = negative ? -magnitude : magnitude;
    return true;
}

// The fixed form of a value whose digits fit the precision, with the general writer's rounding (once,
// from the exact binary value, a half away from zero) done on integers: the value is M x 2^-s with a
// 64-bit M, so M x 10^decimals rounded at bit s is the exact answer. False sends the value the
// general way: a locale's own digits, a value too large or too small, one written in the general form.
bool writeShortFixed(calc::Extended value, int precision, int decimals, const calc::NumberSymbols& symbols,
                     std::string& text)
{
    if (symbols.zeroDigit != "0" || decimals < 0 || decimals > 6 || precision < 1 || precision > 30 ||
        symbols.minusSign.size() > 8 || symbols.decimalPoint.size() > 8 || !std::isfinite(value))
        return false;
    int exponent = 0;
    const calc::Extended fraction = std::frexp(std::fabs(value), &exponent);
    const int shift = 64 - exponent;
    if (shift <= 0 || shift > 120)
        return false;
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const Wide scaled = Wide(significand) * powerOfTen(decimals);
    Wide rounded = scaled >> shift;
    // Digits beyond the precision are rounded at the precision, the general writer's business.
    if (rounded >= powerOfTen(precision))
        return false;
    if ((scaled >> (shift - 1)) & 1)
        ++rounded; // at least a half: away from zero
    char digits[48];
    int count = 0;
    // Dividing 128 bits by ten is a library call; the figures a log holds fit in 64.
    const auto writeDigits = [&digits, &count, decimals](auto q) {
        for (; q > 0 || count <= decimals; q /= 10)
            digits[count++] = static_cast<char>('0' + static_cast<int>(q % 10));
    };
    if ((rounded >> 64) == 0)
        writeDigits(static_cast<std::uint64_t>(rounded));
    else
        writeDigits(rounded);
    if (count - decimals > precision)
        return false; // written in the general form
    // Laid out in a buffer first and stored in one step: at most 36 digits and two short signs.
    char out[64];
    std::size_t length = 0;
    const auto put = [&out, &length](std::string_view piece) {
        piece.copy(out + length, piece.size());
        length += piece.size();
    };
    if (std::signbit(value) && rounded != 0)
        put(symbols.minusSign);
    for (int i = count - 1; i >= decimals; --i)
        out[length++] = digits[i];
    if (decimals > 0) {
        put(symbols.decimalPoint);
        for (int i = decimals - 1; i >= 0; --i)
            out[length++] = digits[i];
    }
    text.assign(out, length);
    return true;
}

} // namespace

calc::Extended NumberFormat::read(std::string_view text) const
{
    calc::Extended value = 0;
    if (readShortDecimal(text, symbols, value) || calc::parseDecimal(text, symbols, value))
        return value;
    if (readsLatinPoint(symbols)) {
        const calc::NumberSymbols latin{".", symbols.groupSeparator, symbols.minusSign, symbols.plusSign,
                                        symbols.zeroDigit};
        if (calc::parseDecimal(text, latin, value))
            return value;
    }
    throw NumberTextError(text);
}

std::string NumberFormat::fixed(calc::Extended value, int precision, int decimals) const
{
    std::string text;
    if (writeShortFixed(value, precision, decimals, symbols, text))
        return text;
    return calc::formatFixed(value, precision, decimals, symbols);
}

std::string NumberFormat::number(calc::Extended value, int precision, int decimals) const
{
    return calc::formatNumber(value, precision, decimals, symbols);
}

std::string NumberFormat::currency(calc::Extended value, int precision, int decimals) const
{
    bool scientific = false;
    const std::string magnitude = calc::formatNumberMagnitude(value, precision, decimals, symbols, scientific);
    if (scientific)
        return magnitude;
    const calc::DecimalDigits rounded = calc::roundDecimal(value, precision, decimals);
    const CurrencyForm& form = rounded.negative && !rounded.isZero() ? negativeCurrency : positiveCurrency;
    return form.prefix + magnitude + form.suffix;
}

std::string NumberFormat::general(calc::Extended value, int precision) const
{
    return calc::formatGeneral(value, precision, symbols);
}

NumberFormat NumberFormat::withCurrencySymbol(std::string_view symbol) const
{
    NumberFormat other = *this;
    other.currencySymbol = symbol;
    for (CurrencyForm* form : {&other.positiveCurrency, &other.negativeCurrency}) {
        bool replaced = false;
        for (std::string* side : {&form->prefix, &form->suffix}) {
            const size_t at = currencySymbol.empty() ? std::string::npos : side->find(currencySymbol);
            if (at != std::string::npos) {
                side->replace(at, currencySymbol.size(), symbol);
                replaced = true;
                break;
            }
        }
        // A locale whose forms show no symbol: the chosen one goes before the digits.
        if (!replaced)
            form->prefix += symbol;
    }
    return other;
}

std::string NumberFormat::programNumber(std::string_view plainText) const
{
    std::string text;
    for (const char c : plainText) {
        if (c == '.')
            text += symbols.decimalPoint;
        else if (c >= '0' && c <= '9')
            text += calc::formatGeneral(c - '0', 1, symbols); // the locale's own digit
        else
            text += c;
    }
    return text;
}

const std::vector<NamedFormat>& namedFormats()
{
    // The no-break space before the euro sign and the narrow no-break space that groups French
    // thousands are written as UTF-8 bytes.
    static const std::vector<NamedFormat> formats = {
        {"C", {{".", ",", "-"}, {"$", ""}, {"($", ")"}, "$"}},
        {"en_US", {{".", ",", "-"}, {"$", ""}, {"($", ")"}, "$"}},
        {"en_GB", {{".", ",", "-"}, {"\xC2\xA3", ""}, {"(\xC2\xA3", ")"}, "\xC2\xA3"}},
        {"de_DE", {{",", ".", "-"}, {"", "\xC2\xA0\xE2\x82\xAC"}, {"-", "\xC2\xA0\xE2\x82\xAC"}, "\xE2\x82\xAC"}},
        {"fr_FR",
         {{",", "\xE2\x80\xAF", "-"}, {"", "\xC2\xA0\xE2\x82\xAC"}, {"(", "\xC2\xA0\xE2\x82\xAC)"}, "\xE2\x82\xAC"}},
    };
    return formats;
}

const NumberFormat* findNamedFormat(std::string_view name)
{
    for (const std::string_view suffix : {".UTF-8", ".utf8"}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    }
    if (name == "POSIX")
        name = "C";
    for (const NamedFormat& named : namedFormats()) {
        if (named.name == name)
            return &named.format;
    }
    return nullptr;
}

} // namespace model
