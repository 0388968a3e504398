#pragma once

#include "calc/efficiency.h"

namespace calc {

// The same formulas as computeCoefficients and computeEfficiency, with every power T^n taken as
// exp(n * ln T) in extended precision.
EfficiencyCoefficients referenceCoefficients(FuelKind fuel, Extended flueTempF);
Extended referenceEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct);

} // namespace calc
