#include "calc/efficiency.h"

#include "calc/bounded_real.h"
#include "calc/working_real_inline.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace calc {

namespace {

// The formulas below are written once for two kinds of real: Extended, the working-precision model
// itself, and BoundedReal, a double with an error bound that gives the same stores when it can
// prove them and NaN when it cannot (see calc/bounded_real.h).
template <typename Real> struct Coefficients {
    Real numeratorConstant;
    Real numeratorOxygen;
    Real numeratorCombustibles;
    Real denominatorOxygen;
    Real denominatorCombustibles;
};

// The powers of T that the formulas use, from square roots and products rather than exp(n ln T):
// each is as accurate as the exponential form (the difference lies dozens of bits below what the
// working real keeps) at a fraction of its cost. T itself is positive and finite here, so no power
// can leave the extended range.
template <typename Real> struct Powers {
    explicit Powers(Real t)
        : t(t)
        , t2(t * t)
    {
    }
    Real root() const
    {
        using std::sqrt;
        return sqrt(t);
    }                                               // T^0.5
    Real oneAndHalf() const { return t * root(); }  // T^1.5
    Real twoAndHalf() const { return t2 * root(); } // T^2.5
    Real cube() const { return t2 * t; }            // T^3
    Real t;
    Real t2;
};

template <typename Real> Real naturalLog(Real t)
{
    using std::log;
    return log(t);
}

template <typename Real> [[gnu::always_inline]] inline Coefficients<Real> naturalGas(Real t)
{
    const Powers<Real> p(t);
    const Real t4 = p.t2 * p.t2;
    const Real t6 = t4 * p.t2;
    Coefficients<Real> k;
    k.numeratorConstant = storeInline(0.91638039L - 0.00020535688L * t);
    k.numeratorOxygen = storeInline(divideInline(1, (0.0013714309L * t - 23.708784L) - 3.8921602e-5L * p.oneAndHalf()));
    k.numeratorCombustibles = storeInline(divideInline(1, divideInline(459.48262L, t) - 30.399147L));
    k.denominatorOxygen = storeInline(1.008903e-9L * p.t2 + (-0.046688128L - 2.0324161e-6L * t));
    k.denominatorCombustibles =
        storeInline(8.2662898e-21L * t6 + ((1.1149382e-8L * p.t2 - 0.00335862L) - 1.666431e-14L * t4));
    return k;
}

template <typename Real> [[gnu::always_inline]] inline Coefficients<Real> lightOil(Real t)
{
    const Powers<Real> p(t);
    const Real root = p.root();
    const Real logT = naturalLog(t); // the formula itself has ln T
    Coefficients<Real> k;
    k.numeratorConstant = storeInline(0.95650925L - 0.00019600478L * t);
    k.numeratorOxygen = storeInline(divideInline(10.623647L, p.t2) + (1.5079549e-13L * p.cube() - 0.044400005L));
    k.numeratorCombustibles = storeInline(-0.030473581L - divideInline(0.050772176L, root));
    k.denominatorOxygen = storeInline(-0.046554775L - logT * (4.4114362e-6L * root));
    k.denominatorCombustibles = storeInline(0.0014604688L - divideInline(0.071287947L, root));
    return k;
}

template <typename Real> [[gnu::always_inline]] inline Coefficients<Real> heavyOil(Real t)
{
    const Powers<Real> p(t);
    const Real t25 = p.twoAndHalf();
    const Real logT = naturalLog(t); // the formula itself has ln T
    Coefficients<Real> k;
    k.numeratorConstant = storeInline(0.96367838L - 0.00019818659L * t);
    k.numeratorOxygen = storeInline(logT * (5.6805016e-10L * p.t2) + (-0.04462494L - 3.8495451e-9L * p.t2));
    k.numeratorCombustibles = storeInline((4.1422198e-6L * t - 0.034584427L) - 2.0466804e-9L * p.t2);
    k.denominatorOxygen = storeInline(6.7901759e-11L * t25 + (-0.046928889L - 2.6839718e-9L * p.t2));
    k.denominatorCombustibles = storeInline((9.7635589e-9L * p.t2 - 0.0026860694L) - 2.5034829e-10L * t25);
    return k;
}

template <typename Real> [[gnu::always_inline]] inline Coefficients<Real> coal(Real t)
{
    const Powers<Real> p(t);
    const Real t3 = p.cube();
    Coefficients<Real> k;
    k.numeratorConstant = storeInline(0.97356245L - 0.00020372833L * t);
    k.numeratorOxygen = storeInline(divideInline(0.041041847L, t) + (2.5275564e-13L * t3 - 0.045267359L));
    k.numeratorCombustibles = storeInline((2.231439e-7L * p.oneAndHalf() - 0.035002189L) - 5.343937e-9L * p.t2);
    k.denominatorOxygen = storeInline(2.871856e-13L * t3 + (-0.046773844L - 9.9925433e-7L * t));
    k.denominatorCombustibles = storeInline((5.7001213e-9L * p.t2 - 0.0025886509L) - 3.9201894e-12L * t3);
    return k;
}

template <typename Real> [[gnu::always_inline]] inline Coefficients<Real> coefficientsOf(FuelKind fuel, Real t)
{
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

// (a + b*O + c*K) and (1 + d*O + e*K), each stored.
template <typename Real> struct Fraction {
    Real numerator;
    Real denominator;
};

template <typename Real>
[[gnu::always_inline]] inline Fraction<Real> fractionOf(const Coefficients<Real>& k, Real o, Real c)
{
    return {storeInline(k.numeratorCombustibles * c + (k.numeratorOxygen * o + k.numeratorConstant)),
            storeInline(k.denominatorCombustibles * c + (k.denominatorOxygen * o + 1))};
}

// The stored temperature: ln T and the divisions by T need it positive; fail the way the hardware
// would.
Extended storedTemperature(Extended flueTempF)
{
    const Extended t = storeInline(flueTempF);
    if (t == 0)
        throw FloatError(kDivisionByZero);
    if (t < 0)
        throw FloatError(kInvalidOperation);
    return t;
}

#if !defined(VELTRIX_INEXACT_EXTENDED)

// An input as the exact double of the working real it is. The callers store what they read, so an
// input that is not a working real is rare; the extended road takes it, and its faults.
bool isWorkingReal(Extended value, double& asDouble)
{
    asDouble = static_cast<double>(value);
    return asDouble == value && (std::bit_cast<std::uint64_t>(asDouble) & 0x1FFF) == 0;
}

#endif

// The bounded road, inlined into both functions that take it so that its result stays in a
// register: false when it declines.
[[gnu::always_inline]] inline bool byBounds(FuelKind fuel, Extended flueTempF, Extended oxygenPct,
                                            Extended combustiblesPct, Extended& efficiency)
{
#if defined(VELTRIX_INEXACT_EXTENDED)
    (void)fuel, (void)flueTempF, (void)oxygenPct, (void)combustiblesPct, (void)efficiency;
    return false;
#else
    double t = 0, o = 0, c = 0;
    if (!isWorkingReal(flueTempF, t) || !isWorkingReal(oxygenPct, o) || !isWorkingReal(combustiblesPct, c) || !(t > 0))
        return false;
    const Fraction<BoundedReal> f =
        fractionOf(coefficientsOf(fuel, BoundedReal(t, 0)), BoundedReal(o, 0), BoundedReal(c, 0));
    if (std::isnan(f.numerator.value) || std::isnan(f.denominator.value))
        return false;
    // Both are working reals between 2^-100 and 2^100 in magnitude: the quotient cannot fault.
    efficiency = static_cast<Extended>(f.numerator.value) / f.denominator.value * 100;
    return true;
#endif
}

} // namespace

EfficiencyCoefficients computeCoefficients(FuelKind fuel, Extended flueTempF)
{
    const Coefficients<Extended> k = coefficientsOf(fuel, storedTemperature(flueTempF));
    return {k.numeratorConstant, k.numeratorOxygen, k.numeratorCombustibles, k.denominatorOxygen,
            k.denominatorCombustibles};
}

std::optional<Extended> boundedEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct,
                                          Extended combustiblesPct)
{
    Extended efficiency = 0;
    if (byBounds(fuel, flueTempF, oxygenPct, combustiblesPct, efficiency))
        return efficiency;
    return std::nullopt;
}

Extended extendedEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct)
{
    const Coefficients<Extended> k = coefficientsOf(fuel, storedTemperature(flueTempF));
    const Fraction<Extended> f = fractionOf(k, storeInline(oxygenPct), storeInline(combustiblesPct));
    return checkFiniteInline(divideInline(f.numerator, f.denominator) * 100);
}

Extended computeEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct)
{
    Extended efficiency = 0;
    if (byBounds(fuel, flueTempF, oxygenPct, combustiblesPct, efficiency))
        return efficiency;
    return extendedEfficiency(fuel, flueTempF, oxygenPct, combustiblesPct);
}

Extended fahrenheitFromCelsius(Extended celsius)
{
    return store(store(celsius) * 1.8L + 32);
}
Extended celsiusFromFahrenheit(Extended fahrenheit)
{
    return store(divide(store(fahrenheit) - 32, 1.8L));
}

Extended flueTemperatureForAir(Extended flueTempF, Extended airTempF)
{
    return store(store(flueTempF) - store(store(airTempF) - kFittedAirTempF));
}

Extended percentFromPpm(Extended ppm)
{
    return store(store(ppm) * 0.0001L);
}

} // namespace calc
