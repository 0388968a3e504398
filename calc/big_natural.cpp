/*
 * Does unsigned arithmetic of any length on 32-bit limbs, carrying through 64-bit intermediates.
 * Zero is the empty vector and the top limb is never zero; bitLength and compare read the size of
 * the number from the limb count and rely on this. Operations that can leave zero limbs on top
 * therefore end in trim. The powers of five and ten are built from multiplyAdd and shiftLeft, and
 * the decimal digits from repeated divideSmall.
 */
#include "calc/big_natural.h"

#include <algorithm>
#include <bit>

namespace calc {

BigNatural::BigNatural(std::uint64_t value)
{
    while (value != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigNatural::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

int BigNatural::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    // Only the top limb can be partly filled: 2^32 is held as {0, 1}, which gives 32 + 1 = 33
    // bits.
    return static_cast<int>(m_limbs.size() - 1) * 32 + std::bit_width(m_limbs.back());
}

long double BigNatural::toLongDouble() const
{
    long double value = 0;
    for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb)
        value = value * 4294967296.0L + *limb;
    return value;
}

void BigNatural::multiplyAdd(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : m_limbs) {
        // This cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 stays below 2^64.
        const std::uint64_t product = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    // For zero the loop does not run, so a nonzero addend becomes the first limb here.
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

void BigNatural::multiplyByPowerOf5(int exponent)
{
    constexpr std::uint32_t kFivePow13 = 1220703125; // the largest power of 5 in 32 bits
    // An exponent of 30 takes two steps of 5^13 and leaves 5^4 = 625 for the last multiplication.
    for (; exponent >= 13; exponent -= 13)
        multiplyAdd(kFivePow13, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 5;
    multiplyAdd(rest, 0);
}

void BigNatural::multiplyByPowerOf10(int exponent)
{
    multiplyByPowerOf5(exponent);
    shiftLeft(exponent);
}

void BigNatural::shiftLeft(int bits)
{
    // Zero must return here, or the insert below would give it zero limbs and isZero would fail.
    if (m_limbs.empty() || bits <= 0)
        return;
    const auto limbShift = static_cast<size_t>(bits / 32);
    const int bitShift = bits % 32;
    // With whole limbs only, the shift by 32 - bitShift would be by 32, which is undefined for a
    // 32-bit limb. A shift of 35 moves 3 bits here and one limb below.
    if (bitShift != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint32_t next = limb >> (32 - bitShift);
            limb = (limb << bitShift) | carry;
            carry = next;
        }
        if (carry != 0)
            m_limbs.push_back(carry);
    }
    m_limbs.insert(m_limbs.begin(), limbShift, 0);
}

void BigNatural::shiftRightOne()
{
    for (size_t i = 0; i < m_limbs.size(); ++i) {
        // Working upwards, the next limb is still unshifted when its lowest bit is taken.
        const std::uint32_t high = i + 1 < m_limbs.size() ? m_limbs[i + 1] << 31 : 0;
        m_limbs[i] = (m_limbs[i] >> 1) | high;
    }
    trim();
}

void BigNatural::subtract(const BigNatural& other)
{
    std::int64_t borrow = 0;
    for (size_t i = 0; i < m_limbs.size(); ++i) {
        // Limbs that other lacks count as zero. A borrow left after the top limb is dropped, so a
        // larger other would give a wrapped result.
        std::int64_t difference = std::int64_t(m_limbs[i]) - borrow - (i < other.m_limbs.size() ? other.m_limbs[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0)
            difference += std::int64_t(1) << 32;
        m_limbs[i] = static_cast<std::uint32_t>(difference);
    }
    trim();
}

std::uint32_t BigNatural::divideSmall(std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (auto limb = m_limbs.rbegin(); limb != m_limbs.rend(); ++limb) {
        // The remainder is below the divisor, so each quotient fits in 32 bits. The divisor must
        // not be zero.
        const std::uint64_t current = (remainder << 32) | *limb;
        *limb = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

std::string BigNatural::decimalDigits() const
{
    // Nine digits at a time, least significant group first.
    BigNatural rest = *this;
    std::string reversed;
    while (!rest.isZero()) {
        std::uint32_t group = rest.divideSmall(1000000000);
        // Each group yields all nine digits, to keep its inner zeros: 5000000007 splits into 7 and
        // 5, and the 7 must supply eight zeros. The padding of the top group is removed below.
        for (int i = 0; i < 9; ++i) {
            reversed.push_back(static_cast<char>('0' + group % 10));
            group /= 10;
        }
    }
    while (!reversed.empty() && reversed.back() == '0')
        reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
}

int compare(const BigNatural& a, const BigNatural& b)
{
    // Without leading zero limbs, the number with more limbs is the larger; equal lengths are
    // decided by the highest limb that differs.
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    for (size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

} // namespace calc
