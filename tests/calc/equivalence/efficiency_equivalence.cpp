// The efficiency with its powers from square roots and products against the exp(n ln T) form it
// replaced: on millions of random readings over the whole range the pages let through, and on
// readings searched out to land next to a rounding tie of the shown one decimal, both must show
// the same text. Before that, the in-register store against the out-of-line one on random values
// of every magnitude and on exact ties, which must agree bit for bit, faults included. Prints what
// it compared; exits 1 on the first difference that matters.
//
//   efficiency_equivalence [RANDOM_COUNT [TIE_COUNT [SEED]]]
#include "tests/calc/equivalence/efficiency_reference.h"

#include "calc/decimal.h"
#include "calc/efficiency.h"
#include "calc/working_real_inline.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using calc::Extended;
using calc::FuelKind;

struct Tally {
    long long compared = 0;
    long long rawDifferences = 0;
    long long shownDifferences = 0;
    Extended largestRelative = 0;
};

std::string shown(Extended efficiency)
{
    return calc::formatFixed(efficiency, 5, 1);
}

// Both functions on one reading; the texts are formatted only when the values differ at all.
bool compare(FuelKind fuel, Extended t, Extended o, Extended k, Tally& tally)
{
    ++tally.compared;
    const Extended before = calc::referenceEfficiency(fuel, t, o, k);
    const Extended now = calc::computeEfficiency(fuel, t, o, k);
    if (before == now)
        return true;
    ++tally.rawDifferences;
    const Extended relative = std::fabs((now - before) / before);
    if (relative > tally.largestRelative)
        tally.largestRelative = relative;
    if (shown(before) == shown(now))
        return true;
    ++tally.shownDifferences;
    std::fprintf(stderr, "shown text differs: fuel %d, T %.21Lg, O %.21Lg, K %.21Lg: %s before, %s now\n",
                 static_cast<int>(fuel), t, o, k, shown(before).c_str(), shown(now).c_str());
    return false;
}

// Arbitrary stored reals over the ranges that reach the model (below).
void storedReading(std::mt19937_64& random, Extended& t, Extended& o, Extended& k)
{
    std::uniform_real_distribution<double> tDist(149, 1832), oDist(0.2, 14), kDist(0, 5);
    t = calc::store(tDist(random));
    o = calc::store(oDist(random));
    k = calc::store(kDist(random));
}

// Readings spread over the ranges that reach the model: temperatures 149 to 1832 degrees F (the
// upper end is 1000 typed under degrees C), oxygen 0.2 to 14 %, combustibles 0 to 5 %. Half are
// arbitrary stored reals, half what a user types: whole degrees F or C, oxygen with two decimals,
// combustibles in whole ppm.
void randomReadings(std::mt19937_64& random, long long count, Tally& tally)
{
    std::uniform_int_distribution<int> fuelDist(0, 3);
    std::uniform_int_distribution<int> typedF(149, 1000), typedC(149, 1000), typedO(20, 1400), typedPpm(0, 50000);
    for (long long i = 0; i < count; ++i) {
        const auto fuel = static_cast<FuelKind>(fuelDist(random));
        Extended t = 0, o = 0, k = 0;
        if (i % 2 == 0) {
            storedReading(random, t, o, k);
        } else {
            t = (i % 4 == 1) ? calc::store(typedF(random)) : calc::fahrenheitFromCelsius(typedC(random));
            o = calc::store(static_cast<Extended>(typedO(random)) / 100);
            k = calc::percentFromPpm(typedPpm(random));
        }
        if (!compare(fuel, t, o, k, tally))
            return;
    }
}

// Readings whose old efficiency lies next to a tie n.n5 of the shown decimal: oxygen is bisected
// over stored reals (the efficiency falls as oxygen rises) until the two neighbours straddle the
// tie, and both neighbours are compared.
void tieReadings(std::mt19937_64& random, long long count, Tally& tally)
{
    std::uniform_int_distribution<int> fuelDist(0, 3);
    std::uniform_real_distribution<double> tDist(149, 1832), oDist(0.2, 14), kDist(0, 5);
    long long found = 0;
    while (found < count) {
        const auto fuel = static_cast<FuelKind>(fuelDist(random));
        const Extended t = calc::store(tDist(random));
        const Extended k = calc::store(kDist(random));
        const Extended start = calc::referenceEfficiency(fuel, t, calc::store(oDist(random)), k);
        const Extended tie = (std::floor(start * 10) + 0.5L) / 10;
        Extended low = 0.2L, high = 14; // efficiency(low) >= tie >= efficiency(high) wanted
        if (calc::referenceEfficiency(fuel, t, low, k) < tie || calc::referenceEfficiency(fuel, t, high, k) > tie)
            continue;
        for (int step = 0; step < 200; ++step) {
            const Extended middle = calc::store((low + high) / 2);
            if (middle == low || middle == high)
                break;
            if (calc::referenceEfficiency(fuel, t, middle, k) >= tie)
                low = middle;
            else
                high = middle;
        }
        ++found;
        if (!compare(fuel, t, low, k, tally) || !compare(fuel, t, high, k, tally))
            return;
    }
}

// What a store does to a value: the stored bits, or the fault's message.
std::string storeOutcome(Extended (*storeFunction)(Extended), Extended value)
{
    try {
        const Extended stored = storeFunction(value);
        unsigned char bytes[10];
        std::memcpy(bytes, &stored, 10);
        return std::string(reinterpret_cast<const char*>(bytes), 10);
    } catch (const calc::FloatError& error) {
        return error.what();
    }
}

// The in-register store must be the store: random significands over the whole exponent range of
// the working real and beyond, exact ties (40 bits and a half) of either sign, values whose rounding
// carries into the next power of two, zero, the range ends, NaN and infinity.
long long compareStores(std::mt19937_64& random, long long count)
{
    const auto outOfLine = [](Extended v) { return calc::store(v); };
    const auto inlined = [](Extended v) { return calc::storeInline(v); };
    std::vector<Extended> values = {0.0L,
                                    -0.0L,
                                    1.0L,
                                    -1.0L,
                                    calc::workingRealMax(),
                                    calc::workingRealMin(),
                                    std::numeric_limits<Extended>::infinity(),
                                    std::numeric_limits<Extended>::quiet_NaN(),
                                    0x1p-100L,
                                    0x1p100L,
                                    0x1.8p-100L};
    std::uniform_int_distribution<int> exponentDist(-140, 140);
    std::uniform_int_distribution<std::uint64_t> bitsDist;
    for (long long i = 0; i < count; ++i) {
        const int exponent = exponentDist(random);
        const std::uint64_t bits = bitsDist(random) | (std::uint64_t{1} << 63);
        Extended value = std::ldexp(static_cast<Extended>(bits), exponent - 63);
        switch (i % 4) {
        case 1: { // an exact tie: 40 bits, then a one, then zeros
            const std::uint64_t tie = (bits & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23);
            value = std::ldexp(static_cast<Extended>(tie), exponent - 63);
            break;
        }
        case 2: { // all ones above the tie: rounding carries into the next power of two
            const std::uint64_t carry = ~std::uint64_t{0} << (bits % 24);
            value = std::ldexp(static_cast<Extended>(carry), exponent - 63);
            break;
        }
        default:
            break;
        }
        for (const Extended v : {value, -value})
            values.push_back(v);
    }
    long long differences = 0;
    for (const Extended v : values) {
        if (storeOutcome(outOfLine, v) != storeOutcome(inlined, v)) {
            if (++differences <= 5)
                std::fprintf(stderr, "store differs for %.21Lg\n", v);
        }
    }
    std::printf("%zu values stored both ways, %lld differ\n", values.size(), differences);
    return differences;
}

// The two roads of computeEfficiency must give the same bits whenever the bounded road gives a
// result. Readings over the pages' ranges, and arbitrary working reals of any sign and magnitude: the
// bounded road must decline wherever it cannot prove its stores (near a rounding tie of one, far out
// of range, on a zero divisor) rather than answer differently.
long long compareRoads(std::mt19937_64& random, long long count)
{
    std::uniform_int_distribution<int> fuelDist(0, 3), exponentDist(-60, 60), signDist(0, 3);
    std::uniform_real_distribution<double> unit(1, 2);
    const auto anyReal = [&](bool positive) {
        const Extended magnitude = std::ldexp(static_cast<Extended>(unit(random)), exponentDist(random));
        const int sign = signDist(random);
        if (sign == 0)
            return Extended(0);
        return calc::store(!positive && sign == 1 ? -magnitude : magnitude);
    };
    long long declined = 0, declinedOnPages = 0, differences = 0;
    for (long long i = 0; i < count; ++i) {
        const auto fuel = static_cast<FuelKind>(fuelDist(random));
        Extended t = 0, o = 0, k = 0;
        if (i % 2 == 0) {
            storedReading(random, t, o, k);
        } else {
            t = anyReal(true);
            o = anyReal(false);
            k = anyReal(false);
        }
        const std::optional<Extended> bounded = calc::boundedEfficiency(fuel, t, o, k);
        if (!bounded) {
            ++declined;
            declinedOnPages += i % 2 == 0;
            continue;
        }
        Extended extended = 0;
        try {
            extended = calc::extendedEfficiency(fuel, t, o, k);
        } catch (const calc::FloatError& error) {
            std::fprintf(stderr, "the bounded road answered where the extended one fails (%s)\n", error.what());
        }
        if (std::memcmp(&extended, &*bounded, 10) != 0 && ++differences <= 5)
            std::fprintf(stderr, "roads differ: fuel %d, T %.21Lg, O %.21Lg, K %.21Lg: %.21Lg and %.21Lg\n",
                         static_cast<int>(fuel), t, o, k, *bounded, extended);
    }
    std::printf("%lld readings on both roads, %lld declined by the bounded road (%lld of the %lld in the pages' "
                "ranges), %lld differ\n",
                count, declined, declinedOnPages, (count + 1) / 2, differences);
    return differences;
}

long long argument(int argc, char** argv, int index, long long fallback)
{
    return argc > index ? std::atoll(argv[index]) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    const long long randomCount = argument(argc, argv, 1, 2'000'000);
    const long long tieCount = argument(argc, argv, 2, 100'000);
    std::mt19937_64 random(static_cast<std::uint64_t>(argument(argc, argv, 3, 20261215)));

    if (compareStores(random, randomCount) != 0 || compareRoads(random, randomCount) != 0)
        return 1;
    Tally tally;
    randomReadings(random, randomCount, tally);
    if (tally.shownDifferences == 0)
        tieReadings(random, tieCount, tally);
    std::printf("%lld readings compared (%lld random, %lld next to a tie, both neighbours)\n", tally.compared,
                randomCount, tieCount);
    std::printf("%lld differ in the last bits of the extended result (largest relative difference %.3Lg); "
                "%lld show a different text\n",
                tally.rawDifferences, tally.largestRelative, tally.shownDifferences);
    return tally.shownDifferences == 0 && tally.compared > 0 ? 0 : 1;
}
