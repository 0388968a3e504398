#include "calc/working_real.h"

#include <cmath>

namespace calc {

namespace {
constexpr int kSignificandBits = 40;
} // namespace

Extended workingRealMax() { return std::ldexp(2.0L - std::ldexp(1.0L, -39), 126); }
Extended workingRealMin() { return std::ldexp(1.0L, -128); }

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
    if (value == 0)
        return 0; // also turns -0 into +0, as the 6-byte real has no negative zero
    int exponent = 0;
    const Extended fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    // The scaled significand has 24 bits to spare below the units place, so roundl sees it exactly
    // and rounds a tie away from zero.
    const Extended significand = std::round(std::ldexp(fraction, kSignificandBits));
    Extended magnitude = std::ldexp(significand, exponent - kSignificandBits);
    if (magnitude > workingRealMax())
        throw FloatError(kOverflow);
    if (magnitude < workingRealMin())
        return 0;
    return value < 0 ? -magnitude : magnitude;
}

Extended divide(Extended x, Extended y)
{
    if (y == 0)
        throw FloatError(x == 0 || std::isnan(x) ? kInvalidOperation : kDivisionByZero);
    return checkFinite(x / y);
}

} // namespace calc
