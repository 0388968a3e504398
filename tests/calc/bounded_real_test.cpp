// The error bounds of BoundedReal must hold: for operands anywhere within their bounds, the exact
// result of each operation (taken in extended precision, 2^11 times finer) lies within the bound of
// the result. And its store must either decline or give exactly the working real's store.
#include "calc/bounded_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

using calc::BoundedReal;
using calc::Extended;

struct Operation {
    const char* name;
    std::function<BoundedReal(BoundedReal, BoundedReal)> bounded;
    std::function<Extended(Extended, Extended)> exact;
    bool exactLeftOperand; // the logarithm takes exact operands only
};

TEST(BoundedReal, every_result_lies_within_its_bound_for_operands_anywhere_within_theirs)
{
    const Operation operations[] = {
        {"sum", [](BoundedReal a, BoundedReal b) { return a + b; }, [](Extended a, Extended b) { return a + b; }, false},
        {"difference", [](BoundedReal a, BoundedReal b) { return a - b; }, [](Extended a, Extended b) { return a - b; },
         false},
        {"product", [](BoundedReal a, BoundedReal b) { return a * b; }, [](Extended a, Extended b) { return a * b; },
         false},
        {"quotient", [](BoundedReal a, BoundedReal b) { return calc::divideInline(a, b); },
         [](Extended a, Extended b) { return a / b; }, false},
        {"square root", [](BoundedReal a, BoundedReal) { return sqrt(a); },
         [](Extended a, Extended) { return std::sqrt(a); }, false},
        {"logarithm", [](BoundedReal a, BoundedReal) { return log(a); }, [](Extended a, Extended) { return std::log(a); },
         true},
    };
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> magnitude(-8, 8), relativeError(0, 0x1p-40), where(-1, 1);
    for (const Operation& operation : operations) {
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            const auto operand = [&](bool exact) {
                const double value = std::pow(10.0, magnitude(random)) * (i % 3 == 0 ? -1 : 1);
                return BoundedReal(value, exact ? 0 : std::fabs(value) * relativeError(random));
            };
            const BoundedReal a = operand(operation.exactLeftOperand);
            const BoundedReal b = operand(false);
            const BoundedReal result = operation.bounded(a, b);
            if (std::isnan(result.value))
                continue; // declined: a divisor or radicand that may be zero or negative
            // The exact operands: anywhere within the bounds, the ends included.
            const auto within = [&](BoundedReal x) {
                const double w = i % 4 == 0 ? (i % 8 == 0 ? 1 : -1) : where(random);
                return static_cast<Extended>(x.value) + static_cast<Extended>(x.error) * w;
            };
            const Extended exact = operation.exact(within(a), within(b));
            ASSERT_LE(std::fabs(exact - result.value), static_cast<Extended>(result.error))
                << operation.name << " of " << a.value << " (±" << a.error << ") and " << b.value << " (±" << b.error
                << ")";
            ++checked;
        }
        EXPECT_GT(checked, 50000) << operation.name;
    }
}

// The constants of the formulas are extended values; as doubles they carry their own rounding.
TEST(BoundedReal, a_constant_carries_its_rounding_to_double)
{
    constexpr BoundedReal third(1.0L / 3);
    EXPECT_EQ(third.value, 1.0 / 3);
    EXPECT_EQ(static_cast<Extended>(third.error), std::fabs(1.0L / 3 - static_cast<Extended>(1.0 / 3)));
    EXPECT_GT(third.error, 0);
    EXPECT_EQ(BoundedReal(0.5L).error, 0);
}

// Values of every kind around the working real's rounding ties, each with the bound of its
// rounding to double: the store either declines or rounds exactly as the working real does.
TEST(BoundedReal, the_store_declines_or_gives_exactly_the_working_real)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponentDist(-90, 90);
    std::uniform_int_distribution<std::uint64_t> bitsDist;
    std::uniform_int_distribution<int> nudge(-3000, 3000);
    int stored = 0, declined = 0;
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t bits = bitsDist(random) | (std::uint64_t{1} << 63);
        if (i % 2 == 0) // an exact tie of the working real, or a few double ulps from one
            bits = (bits & ~((std::uint64_t{1} << 24) - 1)) + (std::uint64_t{1} << 23) +
                   static_cast<std::uint64_t>(static_cast<std::int64_t>(nudge(random)) * (i % 4 == 0 ? 0 : 2048));
        Extended value = std::ldexp(static_cast<Extended>(bits), exponentDist(random) - 63);
        if (i % 3 == 0)
            value = -value;
        const auto asDouble = static_cast<double>(value);
        const BoundedReal bounded(asDouble, static_cast<double>(std::fabs(value - asDouble)) * (1 + 0x1p-20));
        const BoundedReal result = calc::storeInline(bounded);
        if (std::isnan(result.value)) {
            ++declined;
            continue;
        }
        ASSERT_EQ(static_cast<Extended>(result.value), calc::store(value)) << static_cast<double>(value);
        EXPECT_EQ(result.error, 0);
        ++stored;
    }
    EXPECT_GT(stored, 100000);
    EXPECT_GT(declined, 70000); // the exact ties at least
}

TEST(BoundedReal, the_store_declines_outside_the_range_of_plain_rounding)
{
    for (const double value : {0.0, -0.0, 0x1p-101, 0x1p101, -0x1p120, std::nan("")})
        EXPECT_TRUE(std::isnan(calc::storeInline(BoundedReal(value, 0)).value)) << value;
    EXPECT_EQ(calc::storeInline(BoundedReal(0x1p-99, 0)).value, 0x1p-99);
}

} // namespace
