// The axes of a chart: round tick steps in exact multiples, and the default tick text in the
// locale's form with the decimals of the step.
#include "platform/chart.h"
#include "tests/platform/chart_test_support.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

using namespace platform;
using namespace chart_tests;

namespace {

// ---- Round ticks ----------------------------------------------------------------------------

struct TickCase {
    const char* name;
    // The ends go to roundTicks as they stand, so a case may give them equal or reversed.
    double low;
    double high;
    // Compared with exact equality, so a step that differs from this literal in its last bit
    // fails.
    double step;  // expected
    double first; // expected
    double last;  // expected
};

// The step as mantissa and exponent, when it is 1, 2 or 5 times a power of ten.
bool roundStep(double step, int& mantissa, int& exponent)
{
    // The small addend keeps a logarithm that falls a hair below a whole number from being floored
    // to the power beneath. For 20000 the logarithm is about 4.3, so the exponent is 4 and the
    // mantissa 2 matches as "2e4".
    exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    for (int m : {1, 2, 5}) {
        if (QStringLiteral("%1e%2").arg(m).arg(exponent).toDouble() == step) {
            mantissa = m;
            return true;
        }
    }
    // The exponent has been written even here; the mantissa is set only on success.
    return false;
}

TEST(RoundTicks, steps_of_one_two_or_five_cover_the_range_in_exact_multiples)
{
    // The limit of 8 ticks decides the step. For 149 to 538, a step of 50 would need ten ticks
    // from 100 to 550, while 100 needs six from 100 to 600.
    const TickCase cases[] = {
        {"oxygen 0.2-14 %", 0.2, 14, 2, 0, 14},
        {"flue gas 149-538 degrees C", 149, 538, 100, 100, 600},
        {"flue gas 300-1000 degrees F", 300, 1000, 100, 300, 1000},
        {"one value 69.8", 69.8, 69.8, 2, 66, 74},
        {"negative savings", -66709, 12000, 20000, -80000, 20000},
        {"tenths", 0.1, 0.7, 0.1, 0.1, 0.7},
        {"tiny", 1e-9, 3e-9, 5e-10, 1e-9, 3e-9},
        {"huge", 0, 6e22, 1e22, 0, 6e22},
        {"reversed", 14, 0.2, 2, 0, 14},
        {"zero alone", 0, 0, 0.5, -1, 1},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticks ticks = roundTicks(c.low, c.high, 8);
        EXPECT_EQ(ticks.step, c.step);
        // Stops the case here, because front() and back() below need a vector that is not empty.
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.size(), 8u);
        EXPECT_EQ(ticks.values.front(), c.first);
        EXPECT_EQ(ticks.values.back(), c.last);
        int mantissa = 0;
        int exponent = 0;
        ASSERT_TRUE(roundStep(ticks.step, mantissa, exponent)) << ticks.step;
        // Every tick is the double nearest to its decimal k * m e n: read from its text, not computed.
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            // Rounding removes the error of the division. For -80000 and 20000 the first k is -4,
            // which with mantissa 2 and exponent 4 is read as "-8e4".
            const long long k = std::llround(ticks.values.front() / ticks.step) + static_cast<long long>(i);
            // Adding 0.1 three times gives 0.30000000000000004, whereas "3e-1" reads as 0.3, so
            // ticks summed up step by step would fail the tenths case.
            const double decimal = QStringLiteral("%1e%2").arg(k * mantissa).arg(exponent).toDouble();
            EXPECT_EQ(ticks.values[i], decimal) << "tick " << i;
        }
    }
}

TEST(RoundTicks, fewer_ticks_when_fewer_are_asked_and_a_range_without_finite_ends_still_has_ticks)
{
    for (int maxTicks : {2, 3, 4, 5, 6}) {
        const Ticks ticks = roundTicks(149, 538, maxTicks);
        EXPECT_LE(ticks.values.size(), static_cast<std::size_t>(maxTicks)) << maxTicks;
        // Saving ticks must not cut the range: the outer ticks still enclose it. With two allowed,
        // a step of 500 is too fine, since it needs 0, 500 and 1000.
        EXPECT_LE(ticks.values.front(), 149);
        EXPECT_GE(ticks.values.back(), 538);
    }
    // The last pair has finite ends, but their distance of 2e308 is beyond the largest double and
    // overflows to infinity.
    for (const auto& [low, high] :
         {std::pair{kNaN, kNaN}, std::pair{kNaN, 5.0}, std::pair{-std::numeric_limits<double>::infinity(), 3.0},
          std::pair{-1e308, 1e308}}) {
        const Ticks ticks = roundTicks(low, high);
        ASSERT_GE(ticks.values.size(), 2u);
        for (double v : ticks.values)
            EXPECT_TRUE(std::isfinite(v)) << low << ' ' << high;
    }
}

TEST(RoundTicks, the_default_tick_text_has_the_decimals_of_the_step)
{
    // The default locale is shared by the whole process, so it is set here rather than taken from
    // the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(defaultTickText(0.30000000000000004, 0.1), QStringLiteral("0.3"));
    EXPECT_EQ(defaultTickText(14, 2), QStringLiteral("14"));
    EXPECT_EQ(defaultTickText(-80000, 20000), QStringLiteral("-80,000"));
    EXPECT_EQ(defaultTickText(0.25, 0.05), QStringLiteral("0.25"));
    // Negative zero must lose its sign, or an axis could show "-0".
    EXPECT_EQ(defaultTickText(-0.0, 1), QStringLiteral("0"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(defaultTickText(1.5, 0.5), QStringLiteral("1,5"));
    // The checks above don't leave the test when they fail, so this line is reached and later
    // tests don't inherit the German locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
