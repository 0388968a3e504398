#pragma once

#include "calc/kinds.h"
#include "calc/working_real.h"

namespace calc {

// The annual fuel chain: boiler output -> heat input -> fuel per hour at full rating ->
// hours per year -> annual consumption (coal in tons) -> annual cost.
struct AnnualFuelResult {
    Extended outputBtuPerHour = 0;
    Extended heatInputBtuPerHour = 0;
    Extended fuelPerHour = 0; // cu. ft. (gas), U.S. gallons (oils), pounds (coal)
    Extended hoursPerYear = 0;
    Extended consumptionPerYear = 0; // cu. ft. (gas), U.S. gallons (oils), tons of 2000 lb (coal)
    Extended costPerYear = 0;        // not stored: kept at extended precision
};

// The six steps, each usable on its own as soon as its inputs are at hand. Steps 1 to 5 return a
// stored working real; annualCost returns extended precision.
Extended boilerOutput(Extended rating, RatingUnit ratingUnit);
Extended heatInput(Extended outputBtuPerHour, Extended efficiencyPercent);
Extended hourlyFuel(Extended heatInputBtuPerHour, FuelKind fuel);
Extended annualHours(Extended hours, OperationPeriod period);
Extended annualConsumption(Extended hoursPerYear, Extended fuelPerHour, Extended firingRatePercent, FuelKind fuel);
Extended annualCost(Extended consumptionPerYear, Extended price, FuelKind fuel);

AnnualFuelResult computeAnnualFuel(FuelKind fuel, Extended rating, RatingUnit ratingUnit, Extended efficiencyPercent,
                                   Extended hours, OperationPeriod period, Extended firingRatePercent, Extended price);

} // namespace calc
