#include "calc/what_if.h"

#include "calc/decimal.h"

namespace calc {

Extended annualSavings(Extended currentAnnualCost, Extended newCostPerYear)
{
    return store(currentAnnualCost - newCostPerYear);
}

Extended shownEfficiency(Extended efficiencyPercent)
{
    // Formatting and reading back, exactly as the window does with its label.
    Extended shown = 0;
    parseDecimal(formatFixed(efficiencyPercent, 5, 1), ".", shown);
    return shown;
}

WhatIfResult computeWhatIf(FuelKind fuel, Extended flueTempF, Extended desiredOxygenPct,
                           Extended desiredCombustiblesPct, Extended rating, RatingUnit ratingUnit, Extended hours,
                           OperationPeriod period, Extended firingRatePercent, Extended price,
                           Extended currentAnnualCost)
{
    WhatIfResult r;
    r.newEfficiencyPercent = computeEfficiency(fuel, flueTempF, desiredOxygenPct, desiredCombustiblesPct);
    const Extended efficiencyUsed = shownEfficiency(r.newEfficiencyPercent);
    const Extended output = boilerOutput(rating, ratingUnit);
    const Extended input = heatInput(output, efficiencyUsed);
    const Extended fuelPerHour = hourlyFuel(input, fuel);
    const Extended hoursPerYear = annualHours(hours, period);
    r.newConsumptionPerYear = annualConsumption(hoursPerYear, fuelPerHour, firingRatePercent, fuel);
    r.newCostPerYear = annualCost(r.newConsumptionPerYear, price, fuel);
    r.savingsPerYear = annualSavings(currentAnnualCost, r.newCostPerYear);
    return r;
}

} // namespace calc
