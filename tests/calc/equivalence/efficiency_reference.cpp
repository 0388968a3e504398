// The efficiency as first written, every power as exp(n * ln T): kept unchanged as the yardstick
// that the faster powers of calc/efficiency.cpp must match digit for digit.
#include "tests/calc/equivalence/efficiency_reference.h"

#include <cmath>

namespace calc {

namespace {

// T^n as exp(n * ln T), in extended precision. The logarithm is taken once per temperature.
class Powers {
public:
    explicit Powers(Extended t)
        : m_logT(std::log(t))
    {
    }
    Extended operator()(Extended n) const { return checkFinite(std::exp(n * m_logT)); }
    Extended logT() const { return m_logT; }

private:
    Extended m_logT;
};

EfficiencyCoefficients naturalGas(Extended t)
{
    const Powers power(t);
    EfficiencyCoefficients k;
    k.numeratorConstant = store(0.91638039L - 0.00020535688L * t);
    k.numeratorOxygen = store(divide(1, (0.0013714309L * t - 23.708784L) - 3.8921602e-5L * power(1.5L)));
    k.numeratorCombustibles = store(divide(1, divide(459.48262L, t) - 30.399147L));
    k.denominatorOxygen = store(1.008903e-9L * power(2) + (-0.046688128L - 2.0324161e-6L * t));
    k.denominatorCombustibles =
        store(8.2662898e-21L * power(6) + ((1.1149382e-8L * power(2) - 0.00335862L) - 1.666431e-14L * power(4)));
    return k;
}

EfficiencyCoefficients lightOil(Extended t)
{
    const Powers power(t);
    EfficiencyCoefficients k;
    k.numeratorConstant = store(0.95650925L - 0.00019600478L * t);
    k.numeratorOxygen = store(divide(10.623647L, power(2)) + (1.5079549e-13L * power(3) - 0.044400005L));
    k.numeratorCombustibles = store(-0.030473581L - divide(0.050772176L, power(0.5L)));
    k.denominatorOxygen = store(-0.046554775L - power.logT() * (4.4114362e-6L * power(0.5L)));
    k.denominatorCombustibles = store(0.0014604688L - divide(0.071287947L, power(0.5L)));
    return k;
}

EfficiencyCoefficients heavyOil(Extended t)
{
    const Powers power(t);
    EfficiencyCoefficients k;
    k.numeratorConstant = store(0.96367838L - 0.00019818659L * t);
    k.numeratorOxygen = store(power.logT() * (5.6805016e-10L * power(2)) + (-0.04462494L - 3.8495451e-9L * power(2)));
    k.numeratorCombustibles = store((4.1422198e-6L * t - 0.034584427L) - 2.0466804e-9L * power(2));
    k.denominatorOxygen = store(6.7901759e-11L * power(2.5L) + (-0.046928889L - 2.6839718e-9L * power(2)));
    k.denominatorCombustibles = store((9.7635589e-9L * power(2) - 0.0026860694L) - 2.5034829e-10L * power(2.5L));
    return k;
}

EfficiencyCoefficients coal(Extended t)
{
    const Powers power(t);
    EfficiencyCoefficients k;
    k.numeratorConstant = store(0.97356245L - 0.00020372833L * t);
    k.numeratorOxygen = store(divide(0.041041847L, t) + (2.5275564e-13L * power(3) - 0.045267359L));
    k.numeratorCombustibles = store((2.231439e-7L * power(1.5L) - 0.035002189L) - 5.343937e-9L * power(2));
    k.denominatorOxygen = store(2.871856e-13L * power(3) + (-0.046773844L - 9.9925433e-7L * t));
    k.denominatorCombustibles = store((5.7001213e-9L * power(2) - 0.0025886509L) - 3.9201894e-12L * power(3));
    return k;
}

} // namespace

EfficiencyCoefficients referenceCoefficients(FuelKind fuel, Extended flueTempF)
{
    const Extended t = store(flueTempF);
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

Extended referenceEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct)
{
    const EfficiencyCoefficients k = referenceCoefficients(fuel, flueTempF);
    const Extended o = store(oxygenPct);
    const Extended c = store(combustiblesPct);
    const Extended numerator = store(k.numeratorCombustibles * c + (k.numeratorOxygen * o + k.numeratorConstant));
    const Extended denominator = store(k.denominatorCombustibles * c + (k.denominatorOxygen * o + 1));
    return checkFinite(divide(numerator, denominator) * 100);
}

} // namespace calc
