#include "calc/flue_gas.h"

namespace calc {

// Burning a million BTU of fuel with just enough air gives Fd standard cubic feet of dry flue gas
// and Fw of wet, the water of combustion included. Excess air adds its own volume, V, to both:
// oxygen being 20.9 % of air, the oxygen it carries, 0.209 V, is the dry reading's share of the
// dry gas,
//
//     O2d / 100 = 0.209 V / (Fd + V),   so   V = Fd * O2d / (20.9 - O2d),
//
// and the excess air as a fraction of the stoichiometric air is taken, as analyzers take it, as
// V / Fd = O2d / (20.9 - O2d): the dry stoichiometric flue gas standing in for the air it came from.
// The same oxygen in the wet gas is a smaller share:
//
//     O2w = O2d * (Fd + V) / (Fw + V).
//
// Neglected: the humidity the excess air brings in (a percent or two of V), and the oxygen's
// nonideal behaviour; analyzers make the same approximations. Carbon dioxide on the dry basis is
// Fc / Fd at no excess air, diluted by it: CO2d = 100 Fc / (Fd + V) = (Fc / Fd) 100 (20.9 - O2d) / 20.9.
//
// Each named quantity is stored, as every value of the calculations is.

FFactors fFactorsOf(FuelKind fuel)
{
    switch (fuel) {
    case FuelKind::NaturalGas:
        return {8710, 10610, 1040};
    case FuelKind::LightOil:
    case FuelKind::HeavyOil:
        return {9190, 10320, 1420};
    case FuelKind::Coal:
        return {9780, 10640, 1800};
    }
    throw FloatError(kInvalidOperation);
}

namespace {

// The excess air's volume per million BTU, V above.
Extended excessAirVolume(const FFactors& f, Extended dryOxygenPct)
{
    return store(divide(f.dry * dryOxygenPct, kOxygenInAirPct - dryOxygenPct));
}

} // namespace

Extended wetOxygenFromDry(FuelKind fuel, Extended dryOxygenPct)
{
    const FFactors f = fFactorsOf(fuel);
    const Extended o = store(dryOxygenPct);
    const Extended v = excessAirVolume(f, o);
    return store(divide(o * (f.dry + v), f.wet + v));
}

// The same relation solved for the dry reading: O2d = 20.9 Fw O2w / (20.9 Fd + O2w (Fw - Fd)).
Extended dryOxygenFromWet(FuelKind fuel, Extended wetOxygenPct)
{
    const FFactors f = fFactorsOf(fuel);
    const Extended o = store(wetOxygenPct);
    return store(divide(kOxygenInAirPct * f.wet * o, kOxygenInAirPct * f.dry + o * (f.wet - f.dry)));
}

Extended excessAirPct(Extended dryOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    return store(divide(o * 100, kOxygenInAirPct - o));
}

Extended maximumCarbonDioxidePct(FuelKind fuel)
{
    const FFactors f = fFactorsOf(fuel);
    return store(f.carbon / f.dry * 100);
}

Extended dryCarbonDioxidePct(FuelKind fuel, Extended dryOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    return store(maximumCarbonDioxidePct(fuel) * (kOxygenInAirPct - o) / kOxygenInAirPct);
}

Extended wetOxygenOf(FuelKind fuel, Extended oxygenPct, OxygenBasis basis)
{
    return basis == OxygenBasis::Wet ? oxygenPct : wetOxygenFromDry(fuel, oxygenPct);
}

FlueGasFigures flueGasFigures(FuelKind fuel, Extended oxygenPct, OxygenBasis basis)
{
    FlueGasFigures figures;
    if (basis == OxygenBasis::Dry) {
        figures.dryOxygenPct = store(oxygenPct);
        figures.wetOxygenPct = wetOxygenFromDry(fuel, figures.dryOxygenPct);
    } else {
        figures.wetOxygenPct = store(oxygenPct);
        figures.dryOxygenPct = dryOxygenFromWet(fuel, figures.wetOxygenPct);
    }
    figures.excessAirPct = excessAirPct(figures.dryOxygenPct);
    figures.dryCarbonDioxidePct = dryCarbonDioxidePct(fuel, figures.dryOxygenPct);
    return figures;
}

Extended airFree(Extended measured, Extended dryOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    return store(divide(store(measured) * kOxygenInAirPct, kOxygenInAirPct - o));
}

} // namespace calc
