#pragma once

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <optional>

namespace calc {

// The five fitted coefficients of the efficiency formula, each a function of fuel and flue gas
// temperature only, each stored as a working real.
struct EfficiencyCoefficients {
    Extended numeratorConstant = 0;       // a: the efficiency as a fraction at zero oxygen and combustibles
    Extended numeratorOxygen = 0;         // b
    Extended numeratorCombustibles = 0;   // c
    Extended denominatorOxygen = 0;       // d
    Extended denominatorCombustibles = 0; // e
};

// Coefficients of the given fuel at flueTempF degrees F. A temperature of zero or below fails
// ("Floating point division by zero" at zero, "Invalid floating point operation" below it).
EfficiencyCoefficients computeCoefficients(FuelKind fuel, Extended flueTempF);

// Combustion efficiency in percent: (a + b*O + c*K) / (1 + d*O + e*K) * 100, unrounded and unclamped.
Extended computeEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct);

// The two roads computeEfficiency takes, each with exactly its result; the tests hold them to each
// other. The bounded road works in doubles with error bounds and is several times faster; it gives
// nothing when its inputs are not working reals or it cannot prove every store (one or two readings
// in a hundred over the pages' ranges), and never fails. The extended road works in the extended type throughout and
// decides every case, faults included.
std::optional<Extended> boundedEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct,
                                          Extended combustiblesPct);
Extended extendedEfficiency(FuelKind fuel, Extended flueTempF, Extended oxygenPct, Extended combustiblesPct);

// The unit conversions the pages make before calling the model.
Extended fahrenheitFromCelsius(Extended celsius);
Extended celsiusFromFahrenheit(Extended fahrenheit);
Extended percentFromPpm(Extended ppm);

// The curves above are fitted for combustion air at 60 degrees F, and the stack loss follows the
// flue gas temperature less the air's. Air at another temperature counts as the flue gas shifted by
// the difference: flueTempF - (airTempF - 60), each step stored.
inline constexpr long double kFittedAirTempF = 60;
Extended flueTemperatureForAir(Extended flueTempF, Extended airTempF);

} // namespace calc
