#pragma once

// The calculation core (calc/): pure functions on numbers and the kinds below, standard C++ only.
//
//   working_real.h         the 6-byte working real: rounding on every store, and the floating point
//                          faults; working_real_inline.h the same store and divide inlined for the
//                          models' inner loops
//   bounded_real.h         a double with a bound on its error: the fast road to an exact store
//   decimal.h              exact decimal rounding of extended values and the number text forms built on it
//   big_natural.h          the natural numbers of any size that exact decimal conversion works in
//   efficiency.h           combustion efficiency from flue gas readings
//   annual_fuel.h          annual fuel consumption and cost, as six steps
//   what_if.h              the same at desired readings, and the savings
//   flue_gas.h             what analyzers show beside it: dry and wet oxygen, excess air, CO2, air-free CO
//   emissions.h            what they print for a permit: gases at a reference oxygen, mg/m³, lb/MMBtu,
//                          the air ratio, the flue gas loss and its legal limit
//
// The calculator model (model/) holds the texts: the number texts of a locale, the selectors' items,
// the field checks and the flows the front ends run; this layer holds numbers only.

namespace calc {

// The item order of the selectors is the order of these values.
enum class FuelKind { NaturalGas = 0, LightOil = 1, HeavyOil = 2, Coal = 3 };
enum class TemperatureUnit { DegreesF = 0, DegreesC = 1 };
enum class CombustiblesUnit { Percent = 0, Ppm = 1 };
// Whether an oxygen reading counts the flue gas's water vapour (wet) or not (dry, as most analyzers).
enum class OxygenBasis { Wet = 0, Dry = 1 };
enum class RatingUnit { Horsepower = 0, SteamPoundsPerHour = 1, BtuOutputPerHour = 2 };
enum class OperationPeriod { PerYear = 0, PerMonth = 1, PerDay = 2 };

} // namespace calc
