#include "calc/working_real.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace calc {

namespace {
constexpr int kSignificandBits = 40;
} // namespace

Extended workingRealMax()
{
    return std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
}
Extended workingRealMin()
{
    return std::ldexp(1.0L, -128);
}

Extended checkFinite(Extended value)
{
    if (std::isnan(value))
        throw FloatError(kInvalidOperation);
    if (std::isinf(value))
        throw FloatError(kOverflow);
    return value;
}

Extended store(Extended value)
{
    checkFinite(value);
#if defined(VELTRIX_INEXACT_EXTENDED)
    if (value == 0)
        return 0; // also turns -0 into +0, as the 6-byte real has no negative zero
    int exponent = 0;
    const Extended fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    const Extended significand = std::round(std::ldexp(fraction, kSignificandBits));
    const Extended magnitude = std::ldexp(significand, exponent - kSignificandBits);
    if (magnitude > workingRealMax())
        throw FloatError(kOverflow);
    if (magnitude < workingRealMin())
        return 0;
    return value < 0 ? -magnitude : magnitude;
#else
    // Rounded on the bits of the x87 format: a 64-bit significand with an explicit leading one and a
    // 15-bit exponent. Keeping 40 significant bits drops the low 24; adding half of the last kept
    // bit before dropping them rounds a tie away from zero.
    struct Bits {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
    } bits{};
    static_assert(sizeof(Extended) >= 10);
    std::memcpy(&bits, &value, 10);
    int exponent = (bits.signAndExponent & 0x7FFF) - 16383;
    if ((bits.signAndExponent & 0x7FFF) == 0)
        return 0; // zero or far below the range
    constexpr int kDropped = 64 - kSignificandBits;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDropped - 1);
    std::uint64_t significand = bits.significand + kHalf;
    if (significand < bits.significand) { // carried out of the top bit: the next power of two
        significand = std::uint64_t{1} << 63;
        ++exponent;
    }
    significand &= ~((std::uint64_t{1} << kDropped) - 1);
    if (exponent > 126)
        throw FloatError(kOverflow);
    if (exponent < -128)
        return 0;
    bits.significand = significand;
    bits.signAndExponent = static_cast<std::uint16_t>((bits.signAndExponent & 0x8000) | (exponent + 16383));
    Extended result = 0;
    std::memcpy(&result, &bits, 10);
    return result;
#endif
}

Extended divide(Extended x, Extended y)
{
    if (y == 0)
        throw FloatError(x == 0 || std::isnan(x) ? kInvalidOperation : kDivisionByZero);
    return checkFinite(x / y);
}

} // namespace calc
