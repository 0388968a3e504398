#pragma once

#include "calc/working_real.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {

// A double together with a bound on how far it may lie from the exact value of the expression it
// was computed from (exact: with the constants as the extended type holds them and the inputs as
// given). Every operation below carries the bound forward: the bounds of the operands propagated
// through the operation plus the rounding of the operation itself, at most half an ulp, which is
// at most kUnit times the result.
//
// This is the fast road to a working-real store. The extended computation lies within 2^-11 of that
// same bound of the exact value (its roundings are 2^11 times finer); if no rounding tie of the
// 40-bit working real falls within the bound around the double, the exact value, the extended
// result and the double all round to the same working real, and storeInline() returns it. When a
// tie may lie within reach, or the value leaves the range where the store is plain rounding, the
// store gives NaN, NaN runs through the rest of the formula, and the caller computes the whole
// formula again in extended precision. Fast and exact or slow and exact: never a different digit.
struct BoundedReal {
    static constexpr double kUnit = 0x1p-53;

    double value = 0;
    double error = 0;

    constexpr BoundedReal() = default;
    constexpr BoundedReal(double v, double e)
        : value(v)
        , error(e)
    {
    }
    // A constant of the extended formulas: its rounding to double is part of the bound.
    constexpr BoundedReal(long double constant)
        : value(static_cast<double>(constant))
        , error(static_cast<double>(magnitudeOf(constant - static_cast<double>(constant))))
    {
    }
    constexpr BoundedReal(int constant)
        : value(constant)
    {
    }

    static constexpr long double magnitudeOf(long double x) { return x < 0 ? -x : x; }
    static constexpr double nan() { return std::numeric_limits<double>::quiet_NaN(); }
};

inline BoundedReal operator+(BoundedReal a, BoundedReal b)
{
    const double sum = a.value + b.value;
    return {sum, a.error + b.error + BoundedReal::kUnit * std::fabs(sum)};
}

inline BoundedReal operator-(BoundedReal a, BoundedReal b)
{
    const double difference = a.value - b.value;
    return {difference, a.error + b.error + BoundedReal::kUnit * std::fabs(difference)};
}

inline BoundedReal operator-(BoundedReal a)
{
    return {-a.value, a.error};
}

inline BoundedReal operator*(BoundedReal a, BoundedReal b)
{
    const double product = a.value * b.value;
    return {product, std::fabs(a.value) * b.error + std::fabs(b.value) * a.error + a.error * b.error +
                         BoundedReal::kUnit * std::fabs(product)};
}

// With the divisor's bound as large as the divisor itself, the divisor may be zero and there is no
// bound on the quotient: NaN, and the formula is computed in extended precision, which then decides.
inline BoundedReal divideInline(BoundedReal a, BoundedReal b)
{
    const double room = std::fabs(b.value) - b.error;
    if (!(room > 0))
        return {BoundedReal::nan(), 0};
    const double quotient = a.value / b.value;
    return {quotient, (a.error + std::fabs(quotient) * b.error) / room + BoundedReal::kUnit * std::fabs(quotient)};
}

// Within the bound of a positive operand the square root changes by at most error / sqrt(value).
inline BoundedReal sqrt(BoundedReal a)
{
    if (!(a.value > a.error))
        return {BoundedReal::nan(), 0};
    const double root = std::sqrt(a.value);
    return {root, a.error / root + BoundedReal::kUnit * std::fabs(root)};
}

// Only of an exact operand (the stored temperature). The C library's logarithm is good to about
// half an ulp; two ulps are allowed for it.
inline BoundedReal log(BoundedReal a)
{
    if (a.error != 0 || !(a.value > 0))
        return {BoundedReal::nan(), 0};
    const double logarithm = std::log(a.value);
    return {logarithm, 4 * BoundedReal::kUnit * std::fabs(logarithm)};
}

// The working real the value rounds to, with a bound of zero; NaN unless that is certain (above).
inline BoundedReal storeInline(BoundedReal a)
{
    constexpr double kSmallest = 0x1p-100;
    constexpr double kLargest = 0x1p100;
    const double magnitude = std::fabs(a.value);
    if (!(magnitude > kSmallest && magnitude < kLargest))
        return {BoundedReal::nan(), 0};
    // A double has 13 bits below the working real's 40; ties lie at 0x1000 in them. The bound is
    // widened by a 256th for the extended result's own distance from the exact value.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a.value);
    const std::uint64_t below = bits & 0x1FFF;
    const std::uint64_t distanceToTie = below > 0x1000 ? below - 0x1000 : 0x1000 - below;
    const double ulp = std::bit_cast<double>((bits & 0x7FF0000000000000) - (std::uint64_t{52} << 52));
    const double reach = a.error * (1 + 0x1p-8);
    // Within 1024 ulps the next binade's ties, at 2048 ulps from its edge, stay out of reach too.
    if (!(reach < static_cast<double>(distanceToTie) * ulp && reach < 1024 * ulp))
        return {BoundedReal::nan(), 0};
    return {std::bit_cast<double>((bits + 0x1000) & ~std::uint64_t{0x1FFF}), 0};
}

} // namespace calc
