#pragma once

#include "calc/working_real.h"

namespace calc {

// store(), divide() and checkFinite() for the inner loops of the models, with the same results and
// the same faults. The out-of-line functions pass every long double through memory, and a value
// that was just written as 80 bits and is read back stalls the pipeline: inside one formula that
// cost more than the arithmetic. These keep the common case in registers and hand every other case
// (zero, values near the ends of the working range, NaN, infinity, a zero divisor) to the
// out-of-line function, which then decides.

inline bool isFiniteInline(Extended value)
{
    return value - value == 0; // NaN and infinity give NaN
}

inline Extended checkFiniteInline(Extended value)
{
    return isFiniteInline(value) ? value : checkFinite(value);
}

inline Extended divideInline(Extended x, Extended y)
{
    if (y == 0)
        return divide(x, y);
    const Extended quotient = x / y;
    return isFiniteInline(quotient) ? quotient : divide(x, y);
}

#if defined(VELTRIX_INEXACT_EXTENDED)

inline Extended storeInline(Extended value)
{
    return store(value);
}

#else

// Rounds to the 40-bit significand by Veltkamp's splitting: with 64-bit arithmetic rounded to
// nearest, c = x * (2^24 + 1) and c - (c - x) is x rounded to the nearest value of 40 bits, exactly.
// Only at a tie may the split go either way; a tie is a value of exactly 41 bits (the same split at
// 23 bits gives it back), and the working real takes the neighbour away from zero, which is
// 2x - hi, exact too. Far from the ends of the range, so that neither the split overflows nor the
// store would underflow or overflow.
inline Extended storeInline(Extended value)
{
    constexpr Extended kSmallest = 0x1p-100L;
    constexpr Extended kLargest = 0x1p100L;
    const Extended magnitude = value < 0 ? -value : value;
    if (!(magnitude > kSmallest && magnitude < kLargest))
        return store(value);
    const Extended c = value * 16777217.0L; // 2^24 + 1
    Extended high = c - (c - value);
    // value - high is exact. At a tie its magnitude is half a unit of the 40th bit, 2^(e-40) for
    // value in [2^e, 2^(e+1)), which is at least magnitude * 2^-41: only then can it be one.
    const Extended low = value - high;
    if ((low < 0 ? -low : low) >= magnitude * 0x1p-41L) {
        const Extended c41 = value * 8388609.0L; // 2^23 + 1
        const Extended high41 = c41 - (c41 - value);
        const Extended highMagnitude = high < 0 ? -high : high;
        if (high41 == value && highMagnitude < magnitude)
            high = 2 * value - high;
    }
    return high;
}

#endif

} // namespace calc
