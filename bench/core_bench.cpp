// The cost of the exact working-precision model against the same formula in plain double.
#include "calc/annual_fuel.h"
#include "calc/efficiency.h"
#include "tests/calc/equivalence/efficiency_reference.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_ComputeEfficiency(benchmark::State& state)
{
    const auto fuel = static_cast<calc::FuelKind>(state.range(0));
    // Stored, as every caller's readings are (the pages and the command line store what they read).
    calc::Extended t = 600;
    const calc::Extended oxygen = 10;
    const calc::Extended combustibles = calc::store(0.02L);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::computeEfficiency(fuel, t, oxygen, combustibles));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeEfficiency)->DenseRange(0, 3)->ArgName("fuel");

// The extended road alone: what every reading cost before the bounded road, and what the readings
// it declines cost now.
void BM_ExtendedEfficiency(benchmark::State& state)
{
    const auto fuel = static_cast<calc::FuelKind>(state.range(0));
    calc::Extended t = 600;
    const calc::Extended oxygen = 10;
    const calc::Extended combustibles = calc::store(0.02L);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::extendedEfficiency(fuel, t, oxygen, combustibles));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExtendedEfficiency)->DenseRange(0, 3)->ArgName("fuel");

// The same efficiency with every power as exp(n ln T), as it was first written: the yardstick of
// the square-root form above.
void BM_ExpLogEfficiency(benchmark::State& state)
{
    const auto fuel = static_cast<calc::FuelKind>(state.range(0));
    calc::Extended t = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::referenceEfficiency(fuel, t, 10, 0.02L));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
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

void BM_ComputeAnnualFuel(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::computeAnnualFuel(calc::FuelKind::NaturalGas, 100, calc::RatingUnit::Horsepower,
                                                         82.5L, 8760, calc::OperationPeriod::PerYear, 75, 5));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAnnualFuel);

} // namespace
