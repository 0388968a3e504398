#include "calc/efficiency.h"

#include "calc/working_real_inline.h"

#include <cmath>

namespace calc {

namespace {

// The powers of T that the formulas use, from square roots and products rather than exp(n ln T):
// each is as accurate as the exponential form (the difference lies dozens of bits below what the
// working real keeps) at a fraction of its cost. T itself is positive and finite here, so no power
// can leave the extended range.
struct Powers {
    explicit Powers(Extended t)
        : t(t)
        , t2(t * t)
    {
    }
    Extended root() const { return std::sqrt(t); }      // T^0.5
    Extended oneAndHalf() const { return t * root(); }  // T^1.5
    Extended twoAndHalf() const { return t2 * root(); } // T^2.5
    Extended cube() const { return t2 * t; }            // T^3
    Extended t;
    Extended t2;
};

EfficiencyCoefficients naturalGas(Extended t)
{
    const Powers p(t);
    const Extended t4 = p.t2 * p.t2;
    const Extended t6 = t4 * p.t2;
    EfficiencyCoefficients k;
    k.numeratorConstant = storeInline(0.91638039L - 0.00020535688L * t);
    k.numeratorOxygen = storeInline(divideInline(1, (0.0013714309L * t - 23.708784L) - 3.8921602e-5L * p.oneAndHalf()));
    k.numeratorCombustibles = storeInline(divideInline(1, divideInline(459.48262L, t) - 30.399147L));
    k.denominatorOxygen = storeInline(1.008903e-9L * p.t2 + (-0.046688128L - 2.0324161e-6L * t));
    k.denominatorCombustibles =
        storeInline(8.2662898e-21L * t6 + ((1.1149382e-8L * p.t2 - 0.00335862L) - 1.666431e-14L * t4));
    return k;
}

EfficiencyCoefficients lightOil(Extended t)
{
    const Powers p(t);
    const Extended root = p.root();
    const Extended logT = std::log(t); // the formula itself has ln T
    EfficiencyCoefficients k;
    k.numeratorConstant = storeInline(0.95650925L - 0.00019600478L * t);
    k.numeratorOxygen = storeInline(divideInline(10.623647L, p.t2) + (1.5079549e-13L * p.cube() - 0.044400005L));
    k.numeratorCombustibles = storeInline(-0.030473581L - divideInline(0.050772176L, root));
    k.denominatorOxygen = storeInline(-0.046554775L - logT * (4.4114362e-6L * root));
    k.denominatorCombustibles = storeInline(0.0014604688L - divideInline(0.071287947L, root));
    return k;
}

EfficiencyCoefficients heavyOil(Extended t)
{
    const Powers p(t);
    const Extended t25 = p.twoAndHalf();
    const Extended logT = std::log(t); // the formula itself has ln T
    EfficiencyCoefficients k;
    k.numeratorConstant = storeInline(0.96367838L - 0.00019818659L * t);
    k.numeratorOxygen = storeInline(logT * (5.6805016e-10L * p.t2) + (-0.04462494L - 3.8495451e-9L * p.t2));
    k.numeratorCombustibles = storeInline((4.1422198e-6L * t - 0.034584427L) - 2.0466804e-9L * p.t2);
    k.denominatorOxygen = storeInline(6.7901759e-11L * t25 + (-0.046928889L - 2.6839718e-9L * p.t2));
    k.denominatorCombustibles = storeInline((9.7635589e-9L * p.t2 - 0.0026860694L) - 2.5034829e-10L * t25);
    return k;
}

EfficiencyCoefficients coal(Extended t)
{
    const Powers p(t);
    const Extended t3 = p.cube();
    EfficiencyCoefficients k;
    k.numeratorConstant = storeInline(0.97356245L - 0.00020372833L * t);
    k.numeratorOxygen = storeInline(divideInline(0.041041847L, t) + (2.5275564e-13L * t3 - 0.045267359L));
    k.numeratorCombustibles = storeInline((2.231439e-7L * p.oneAndHalf() - 0.035002189L) - 5.343937e-9L * p.t2);
    k.denominatorOxygen = storeInline(2.871856e-13L * t3 + (-0.046773844L - 9.9925433e-7L * t));
    k.denominatorCombustibles = storeInline((5.7001213e-9L * p.t2 - 0.0025886509L) - 3.9201894e-12L * t3);
    return k;
}

// Shared by both public functions and inlined into each, so that the efficiency does not pass its
// five coefficients back through memory.
inline EfficiencyCoefficients coefficientsAt(FuelKind fuel, Extended flueTempF)
{
    const Extended t = storeInline(flueTempF);
    // ln T and the divisions by T need a positive temperature; fail the way the hardware would.
    if (t == 0)
        throw FloatError(kDivisionByZero);
    if (t < 0)
        throw FloatError(kInvalidOperation);
    switch (fuel) {
    case FuelKind::NaturalGas:
        return naturalGas(t);
    case FuelKind::LightOil:
        return lightOil(t);
    case FuelKind::HeavyOil:
        return heavyOil(t);
    case FuelKind::Coal:
        return coal(t);
    }
    throw FloatError(kInvalidOperation);
}

} // namespace

EfficiencyCoefficients computeCoefficients(FuelKind fuel, Extended flueTempF)
{
    return coefficientsAt(fuel, flueTempF);
}

Extended computeEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct)
{
    const EfficiencyCoefficients k = coefficientsAt(fuel, flueTempF);
    const Extended o = storeInline(oxygenPct);
    const Extended c = storeInline(combustiblesPct);
    const Extended numerator = storeInline(k.numeratorCombustibles * c + (k.numeratorOxygen * o + k.numeratorConstant));
    const Extended denominator = storeInline(k.denominatorCombustibles * c + (k.denominatorOxygen * o + 1));
    return checkFiniteInline(divideInline(numerator, denominator) * 100);
}

Extended fahrenheitFromCelsius(Extended celsius)
{
    return store(store(celsius) * 1.8L + 32);
}
Extended percentFromPpm(Extended ppm)
{
    return store(store(ppm) * 0.0001L);
}

} // namespace calc
