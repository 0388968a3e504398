// The cost of the exact working-precision model against the same formula in plain double.
#include "calc/annual_fuel.h"
#include "calc/efficiency.h"
#include "tests/calc/equivalence/efficiency_reference.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The same natural gas formula in plain double: powers as exp(n ln T), no stores, no fault checks.
double power(double logT, double n)
{
    return std::exp(n * logT);
}

double plainGasEfficiency(double t, double o, double k)
{
    const double logT = std::log(t);
    const double a = 0.91638039 - 0.00020535688 * t;
    const double b = 1 / ((0.0013714309 * t - 23.708784) - 3.8921602e-5 * power(logT, 1.5));
    const double c = 1 / (459.48262 / t - 30.399147);
    const double d = 1.008903e-9 * power(logT, 2) + (-0.046688128 - 2.0324161e-6 * t);
    const double e =
        8.2662898e-21 * power(logT, 6) + ((1.1149382e-8 * power(logT, 2) - 0.00335862) - 1.666431e-14 * power(logT, 4));
    return (c * k + (b * o + a)) / (e * k + (d * o + 1)) * 100;
}

using EfficiencyFunction = calc::Extended (*)(calc::FuelKind, calc::Extended, calc::Extended, calc::Extended);

// One reading, the Efficiency page's first (600 degrees F, 10 % oxygen, 200 ppm combustibles),
// stored as every caller stores its readings (the pages and the command line store what they read).
void timeEfficiency(benchmark::State& state, EfficiencyFunction efficiency)
{
    const auto fuel = static_cast<calc::FuelKind>(state.range(0));
    calc::Extended t = 600;
    const calc::Extended oxygen = 10;
    const calc::Extended combustibles = calc::store(0.02L);
    for (auto _ : state) {
        benchmark::DoNotOptimize(efficiency(fuel, t, oxygen, combustibles));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ComputeEfficiency(benchmark::State& state)
{
    timeEfficiency(state, calc::computeEfficiency);
}
BENCHMARK(BM_ComputeEfficiency)->DenseRange(0, 3)->ArgName("fuel");

// The extended road alone: what every reading cost before the bounded road, and what the readings
// it declines cost now.
void BM_ExtendedEfficiency(benchmark::State& state)
{
    timeEfficiency(state, calc::extendedEfficiency);
}
BENCHMARK(BM_ExtendedEfficiency)->DenseRange(0, 3)->ArgName("fuel");

// The same efficiency with every power as exp(n ln T), as it was first written: the yardstick of
// the square-root form above.
void BM_ExpLogEfficiency(benchmark::State& state)
{
    timeEfficiency(state, calc::referenceEfficiency);
}
BENCHMARK(BM_ExpLogEfficiency)->DenseRange(0, 3)->ArgName("fuel");

void BM_PlainDoubleGasEfficiency(benchmark::State& state)
{
    double t = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(plainGasEfficiency(t, 10, 0.02));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainDoubleGasEfficiency);

// Readings spread over the pages' ranges, all fuels, stored as the pages store them: the fast road's
// declines (one or two in a hundred) are paid here at their true rate.
struct Reading {
    calc::FuelKind fuel;
    calc::Extended t, o, c;
};

const std::vector<Reading>& mixedReadings()
{
    static const std::vector<Reading> readings = [] {
        std::mt19937_64 random(42);
        std::uniform_int_distribution<int> fuel(0, 3);
        std::uniform_real_distribution<double> t(149, 1832), o(0.2, 14), c(0, 5);
        std::vector<Reading> list(4096);
        for (Reading& r : list)
            r = {static_cast<calc::FuelKind>(fuel(random)), calc::store(t(random)), calc::store(o(random)),
                 calc::store(c(random))};
        return list;
    }();
    return readings;
}

void BM_ComputeEfficiencyMixed(benchmark::State& state)
{
    const std::vector<Reading>& readings = mixedReadings();
    std::size_t i = 0;
    for (auto _ : state) {
        const Reading& r = readings[i++ & 4095];
        benchmark::DoNotOptimize(calc::computeEfficiency(r.fuel, r.t, r.o, r.c));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeEfficiencyMixed);

void BM_PlainDoubleGasEfficiencyMixed(benchmark::State& state)
{
    const std::vector<Reading>& readings = mixedReadings();
    std::size_t i = 0;
    for (auto _ : state) {
        const Reading& r = readings[i++ & 4095];
        benchmark::DoNotOptimize(plainGasEfficiency(static_cast<double>(r.t), static_cast<double>(r.o),
                                                    static_cast<double>(r.c)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainDoubleGasEfficiencyMixed);

void BM_ComputeAnnualFuel(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::computeAnnualFuel(calc::FuelKind::NaturalGas, 100, calc::RatingUnit::Horsepower,
                                                         82.5L, 8760, calc::OperationPeriod::PerYear, 75, 5));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAnnualFuel);

} // namespace
