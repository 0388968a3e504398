#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// A natural number of any size, just enough arithmetic to turn binary floating point values into
// exact decimal digits and decimal text into the nearest binary value, without the C library's
// locale-dependent conversions.
class BigNatural {
public:
    BigNatural() = default;
    explicit BigNatural(std::uint64_t value);

    bool isZero() const { return m_limbs.empty(); }
    int bitLength() const;
    bool isOdd() const { return !m_limbs.empty() && (m_limbs[0] & 1) != 0; }
    // The value as a long double; exact while the value has no more bits than its significand.
    long double toLongDouble() const;

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend); // *this = *this * factor + addend
    void multiplyByPowerOf5(int exponent);
    void multiplyByPowerOf10(int exponent);
    void shiftLeft(int bits);
    void shiftRightOne();
    void subtract(const BigNatural& other); // other must not exceed *this
    std::uint32_t divideSmall(std::uint32_t divisor); // returns the remainder

    // The decimal digits, most significant first, without leading zeros; "" for zero.
    std::string decimalDigits() const;

    friend int compare(const BigNatural& a, const BigNatural& b);

private:
    void trim();

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zero limb
};

} // namespace calc
