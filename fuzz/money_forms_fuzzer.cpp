// Any value, in several locales, through the three number forms the calculator shows: the text
// must read back, in the locale's own notation, as the value rounded once (a half away from zero),
// with the sign shown exactly when that rounded value is negative and the currency symbol where the
// locale puts it. The rounding here is worked out on the exact decimal expansion of the binary
// value, apart from the code under test.
#include "fuzz/shown_number.h"

#include "platform/numbertext.h"

#include <QLocale>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

[[noreturn]] void failed(const char* what, const QString& shownText, const std::string& detail)
{
    std::fprintf(stderr, "money forms: %s\n  shown: \"%s\"\n  %s\n", what, shownText.toUtf8().constData(),
                 detail.c_str());
    std::abort();
}

// Base 10^9 digits, least significant first.
using Big = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimb = 1000000000;

void multiply(Big& number, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimb);
        carry = product / kLimb;
    }
    while (carry > 0) {
        number.push_back(static_cast<std::uint32_t>(carry % kLimb));
        carry /= kLimb;
    }
}

std::string toDecimal(const Big& number)
{
    std::string text = std::to_string(number.back());
    for (auto limb = number.rbegin() + 1; limb != number.rend(); ++limb) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%09u", *limb);
        text += buffer;
    }
    return text;
}

// Every decimal digit of a finite, non-zero magnitude: value = 0.digits x 10^exponent.
shown::Value exactDigits(long double magnitude)
{
    static_assert(LDBL_MANT_DIG <= 64, "the significand is read as a 64-bit integer");
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int shift = binaryExponent - 64; // magnitude = significand x 2^shift, exactly

    Big number = {static_cast<std::uint32_t>(significand % kLimb),
                  static_cast<std::uint32_t>(significand / kLimb % kLimb),
                  static_cast<std::uint32_t>(significand / kLimb / kLimb)};
    while (number.size() > 1 && number.back() == 0)
        number.pop_back();
    int fractionDigits = 0;
    for (; shift >= 29; shift -= 29)
        multiply(number, 1u << 29);
    if (shift > 0)
        multiply(number, 1u << shift);
    // x 2^-n = x 5^n / 10^n
    for (; shift <= -13; shift += 13, fractionDigits += 13)
        multiply(number, 1220703125u); // 5^13
    for (; shift < 0; ++shift, ++fractionDigits)
        multiply(number, 5);

    shown::Value value;
    value.digits = toDecimal(number);
    value.exponent = static_cast<int>(value.digits.size()) - fractionDigits;
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    return value;
}

// Keeps `keep` significant digits, a half away from zero.
shown::Value roundTo(shown::Value exact, long long keep)
{
    if (keep < 0)
        return {};
    if (static_cast<std::size_t>(keep) < exact.digits.size()) {
        const bool up = exact.digits[static_cast<std::size_t>(keep)] >= '5';
        exact.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            std::size_t i = exact.digits.size();
            while (i > 0 && exact.digits[i - 1] == '9')
                exact.digits[--i] = '0';
            if (i == 0) {
                exact.digits.insert(exact.digits.begin(), '1');
                ++exact.exponent;
            } else {
                ++exact.digits[i - 1];
            }
        }
    }
    while (!exact.digits.empty() && exact.digits.back() == '0')
        exact.digits.pop_back();
    if (exact.digits.empty())
        return {};
    return exact;
}

// What a form with this precision and number of decimals must show for the value.
shown::Value expected(long double value, int precision, int decimals)
{
    // Far below the smallest decimal place every form rounds to zero; no need to expand it.
    if (value == 0 || std::fabs(value) < 1e-30L)
        return {};
    const shown::Value exact = exactDigits(std::fabs(value));
    shown::Value rounded = roundTo(exact, std::min<long long>(precision, exact.exponent + 0LL + decimals));
    if (rounded.exponent > precision) {
        rounded = roundTo(exact, precision);
        rounded.scientific = true;
    }
    rounded.negative = value < 0 && !rounded.digits.empty();
    return rounded;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t byte() { return size > 0 ? (--size, *data++) : 0; }
    template <typename T> T raw()
    {
        T value{};
        const std::size_t count = std::min(size, sizeof(T));
        std::memcpy(&value, data, count);
        data += count;
        size -= count;
        return value;
    }
};

long double valueFrom(Reader& in)
{
    switch (in.byte() % 3) {
    case 0: { // any bit pattern, NaNs and infinities included
        long double value = 0;
        const auto bytes = in.raw<std::array<std::uint8_t, 10>>();
        std::memcpy(&value, bytes.data(), bytes.size());
        return value;
    }
    case 1: { // an integer scaled by a power of two: costs, consumptions, halves and their neighbours
        const int shift = static_cast<int>(in.byte() % 96) - 48;
        return std::ldexp(static_cast<long double>(in.raw<std::int64_t>()), shift);
    }
    default: { // a decimal text as a person would think of it
        long double value = 0;
        // The library's reader looks one character past the range: give it a terminated copy.
        const std::string text(reinterpret_cast<const char*>(in.data), in.size);
        std::from_chars(text.data(), text.data() + text.size(), value);
        in.size = 0;
        return value;
    }
    }
}

const QLocale& localeFrom(std::uint8_t choice)
{
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale::c(),
    };
    return locales[choice % std::size(locales)];
}

void check(long double value, int precision, int decimals, const QLocale& locale, shown::Form form)
{
    QString text;
    try {
        switch (form) {
        case shown::Form::Fixed:
            text = platform::formatFixed(value, precision, decimals);
            break;
        case shown::Form::Number:
            text = platform::formatNumber(value, precision, decimals);
            break;
        case shown::Form::Currency:
            text = platform::formatCurrency(value, precision, decimals);
            break;
        }
    } catch (const std::exception& error) {
        if (std::isfinite(value))
            failed("a finite value was refused", QString(), error.what());
        return; // infinities and NaNs are refused: the caller shows an error instead of a number
    }
    if (text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
        failed("infinity or NaN shown", text, {});
    if (!std::isfinite(value))
        failed("a non-finite value was shown as a number", text, {});

    QString why;
    const auto read = shown::read(text, locale, form, &why);
    if (!read)
        failed("not a number of the locale", text,
               (why + QStringLiteral(" (locale %1)").arg(locale.name())).toStdString());
    const shown::Value want = expected(value, precision, decimals);
    char detail[160];
    std::snprintf(detail, sizeof detail, "value %.21Lg, precision %d, decimals %d, locale %s: want %s, read %s", value,
                  precision, decimals, locale.name().toUtf8().constData(), shown::describe(want).c_str(),
                  shown::describe(*read).c_str());
    if (read->digits != want.digits || (!want.digits.empty() && read->exponent != want.exponent))
        failed("wrong digits", text, detail);
    if (read->negative != want.negative)
        failed("sign shown for a value that is not negative, or missing", text, detail);
    if (read->scientific != want.scientific)
        failed("scientific form where the fixed one fits, or the reverse", text, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    const QLocale& locale = localeFrom(in.byte());
    QLocale::setDefault(locale);
    // Mostly the program's own forms; sometimes any precision and number of decimals.
    int precision = 15, decimals = 0;
    if (const std::uint8_t shape = in.byte(); shape >= 128) {
        precision = 1 + shape % 18;
        decimals = shape / 18 % 5;
    }
    const long double value = valueFrom(in);
    check(value, precision, decimals, locale, shown::Form::Currency);
    check(value, precision, decimals, locale, shown::Form::Number);
    check(value, 5, 1, locale, shown::Form::Fixed);
    return 0;
}
