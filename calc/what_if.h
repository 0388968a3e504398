#pragma once

#include "calc/annual_fuel.h"
#include "calc/efficiency.h"

namespace calc {

struct WhatIfResult {
    Extended newEfficiencyPercent = 0;  // as computeEfficiency returns it, unrounded
    Extended newConsumptionPerYear = 0; // at the new efficiency as shown (one decimal), stored
    Extended newCostPerYear = 0;        // extended
    Extended savingsPerYear = 0;        // current cost minus new cost, stored
};

// The current annual cost minus the new one, subtracted in extended precision and stored.
Extended annualSavings(Extended currentAnnualCost, Extended newCostPerYear);

// The efficiency as the pages show it and read it back: fixed, 5 significant digits, 1 decimal.
Extended shownEfficiency(Extended efficiencyPercent);

// The efficiency at the desired readings, the fuel chain run with that efficiency as shown,
// and the savings against the current annual cost.
WhatIfResult computeWhatIf(FuelKind fuel, Extended flueTempF, Extended desiredOxygenPct,
                           Extended desiredCombustiblesPct, Extended rating, RatingUnit ratingUnit, Extended hours,
                           OperationPeriod period, Extended firingRatePercent, Extended price,
                           Extended currentAnnualCost);

} // namespace calc
