#pragma once

#include <stdexcept>
#include <string>

namespace calc {

// Arithmetic between two stores runs in 80-bit extended precision: long double on x86-64 with GCC.
using Extended = long double;

// A floating point fault, carrying exactly the message the user sees in the error box.
class FloatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// Largest and smallest magnitudes of the 6-byte real: (2 - 2^-39) * 2^126 and 2^-128.
Extended workingRealMax();
Extended workingRealMin();

// Rounds a value to the 6-byte working real, as every store into a named working value does:
// a 40-bit significand, a tie rounded away from zero; below the range the value becomes 0,
// above it the store fails with "Floating point overflow". A NaN fails as an invalid operation.
Extended store(Extended value);

// x / y with the faults the hardware would raise: 0/0 is invalid, x/0 a division by zero.
Extended divide(Extended x, Extended y);

// Fails with the matching fault unless the value is finite.
Extended checkFinite(Extended value);

} // namespace calc
