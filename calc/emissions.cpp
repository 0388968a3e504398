#include "calc/emissions.h"

#include "calc/flue_gas.h"

namespace calc {

Extended molarMassOf(Gas gas)
{
    switch (gas) {
    case Gas::CarbonMonoxide:
        return 28.010L;
    case Gas::NitrogenOxides:
        return 46.006L;
    case Gas::SulfurDioxide:
        return 64.064L;
    }
    throw FloatError(kInvalidOperation);
}

Extended method19FactorOf(Gas gas)
{
    switch (gas) {
    case Gas::CarbonMonoxide:
        return 7.268e-8L;
    case Gas::NitrogenOxides:
        return 1.194e-7L;
    case Gas::SulfurDioxide:
        return 1.660e-7L;
    }
    throw FloatError(kInvalidOperation);
}

Extended defaultReferenceOxygenPct(FuelKind fuel)
{
    return fuel == FuelKind::Coal ? 6 : 3;
}

Extended atReferenceOxygen(Extended measured, Extended dryOxygenPct, Extended referenceOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    const Extended reference = store(referenceOxygenPct);
    return store(divide(store(measured) * (kReferenceRuleOxygenPct - reference), kReferenceRuleOxygenPct - o));
}

Extended milligramsPerCubicMetre(Extended ppm, Gas gas)
{
    return store(store(ppm) * molarMassOf(gas) / kMolarVolumeLitres);
}

Extended poundsPerMillionBtu(Extended ppm, Gas gas, Extended dryFFactor, Extended dryOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    const Extended perScf = store(store(ppm) * method19FactorOf(gas));
    return store(divide(perScf * store(dryFFactor) * kOxygenInAirPct, kOxygenInAirPct - o));
}

Extended poundsPerMillionBtu(Extended ppm, Gas gas, FuelKind fuel, Extended dryOxygenPct)
{
    return poundsPerMillionBtu(ppm, gas, fFactorsOf(fuel).dry, dryOxygenPct);
}

Extended airRatio(Extended dryOxygenPct)
{
    const Extended o = store(dryOxygenPct);
    return store(divide(kOxygenInAirPct, kOxygenInAirPct - o));
}

std::optional<SiegertFactors> siegertFactorsOf(FuelKind fuel)
{
    switch (fuel) {
    case FuelKind::NaturalGas:
        return SiegertFactors{0.66L, 0.009L};
    case FuelKind::LightOil:
        return SiegertFactors{0.68L, 0.007L};
    case FuelKind::HeavyOil:
    case FuelKind::Coal:
        break;
    }
    return std::nullopt;
}

std::optional<Extended> flueGasLossPct(FuelKind fuel, Extended flueCelsius, Extended airCelsius, Extended dryOxygenPct)
{
    const std::optional<SiegertFactors> f = siegertFactorsOf(fuel);
    if (!f)
        return std::nullopt;
    const Extended o = store(dryOxygenPct);
    const Extended difference = store(store(flueCelsius) - store(airCelsius));
    return store(difference * (divide(f->a2, kReferenceRuleOxygenPct - o) + f->b));
}

Extended netEfficiencyPct(Extended flueGasLossPct)
{
    return store(100 - store(flueGasLossPct));
}

std::optional<Extended> flueGasLossLimitPct(Extended outputKilowatts)
{
    const Extended kw = store(outputKilowatts);
    if (kw < 4)
        return std::nullopt;
    if (kw <= 25)
        return 11;
    if (kw <= 50)
        return 10;
    return 9;
}

} // namespace calc
