#pragma once

#include "calc/kinds.h"
#include "calc/working_real.h"

// Metric units for the annual fuel chain. The chain itself stays in the units its constants are
// given in (BTU, pounds, cubic feet, US gallons, tons of 2000 lb): a metric rating enters it as the
// BTU per hour it stands for, and the consumption leaves it converted, so that a case typed in
// either system runs through the same steam and heat-value constants.
namespace calc {

// The item order of the metric rating selector.
enum class MetricRatingUnit { Kilowatts = 0, Megawatts = 1, SteamKilogramsPerHour = 2, SteamTonnesPerHour = 3 };
// Whether natural gas is bought by volume or by the energy it holds.
enum class GasMeasure { CubicMetres = 0, KilowattHours = 1 };

// The definitions every factor is derived from; each is exact by law.
namespace definition {
inline constexpr Extended kKilogramsPerPound = 0.45359237L;  // international pound, 1959
inline constexpr Extended kMetresPerFoot = 0.3048L;          // international foot, 1959
inline constexpr Extended kLitresPerUsGallon = 3.785411784L; // 231 cubic inches
inline constexpr Extended kJoulesPerBtu = 1055.05585262L;    // International Table BTU
inline constexpr Extended kJoulesPerKilowattHour = 3600000.0L;
inline constexpr Extended kPoundsPerTon = 2000.0L;     // short ton
inline constexpr Extended kKilogramsPerTonne = 1000.0L;
} // namespace definition

// The factors the calculation uses, each derived once from the definitions above.
inline constexpr Extended kBtuPerHourPerKilowatt = definition::kJoulesPerKilowattHour / definition::kJoulesPerBtu;
inline constexpr Extended kCubicMetresPerCubicFoot =
    definition::kMetresPerFoot * definition::kMetresPerFoot * definition::kMetresPerFoot;
// Natural gas holds 1000 BTU per cubic foot in the chain: so many kWh is a cubic foot of it.
inline constexpr Extended kKilowattHoursPerCubicFootOfGas =
    1000.0L * definition::kJoulesPerBtu / definition::kJoulesPerKilowattHour;
inline constexpr Extended kTonnesPerTon =
    definition::kPoundsPerTon * definition::kKilogramsPerPound / definition::kKilogramsPerTonne;

// Step 1 for a metric rating: the boiler's output in BTU per hour, stored. Steam is converted to
// pounds per hour and takes the chain's 970 BTU per pound.
Extended metricBoilerOutput(Extended rating, MetricRatingUnit unit);

// How many metric units of the fuel one unit of the chain's consumption is: m³ or kWh per cubic
// foot of gas, litres per US gallon of oil, tonnes per ton of coal.
Extended metricUnitsPerChainUnit(FuelKind fuel, GasMeasure gas);
// How many metric price units one US price unit covers: m³ or kWh in 1000 cubic feet of gas,
// litres in a gallon, tonnes in a ton.
Extended metricUnitsPerUsPriceUnit(FuelKind fuel, GasMeasure gas);

// The chain's consumption (cu. ft., gallons, tons) in the metric unit of the fuel, stored.
Extended metricConsumption(Extended chainConsumption, FuelKind fuel, GasMeasure gas);
// The cost of a metric consumption at a price per that unit, at extended precision.
Extended metricCost(Extended metricConsumption, Extended price);

// A rating in the other system's units, as a change of units writes it into the rating field:
// horsepower and BTU per hour become kW, steam in pounds per hour kg per hour; kW and MW become BTU
// per hour, steam in kg or t per hour pounds per hour. Not stored: the field takes its digits.
struct MetricRating {
    Extended value;
    MetricRatingUnit unit;
};
struct UsRating {
    Extended value;
    RatingUnit unit;
};
MetricRating metricRatingOf(Extended rating, RatingUnit unit);
UsRating usRatingOf(Extended rating, MetricRatingUnit unit);

// A temperature in degrees C as degrees F, in extended arithmetic and not stored to the working
// precision (100 C is 212 F exactly): for figures kept beside a reading, not for the efficiency,
// which takes fahrenheitFromCelsius (calc/efficiency.h).
inline long double fahrenheitOfCelsius(long double celsius)
{
    return celsius * 9.0L / 5.0L + 32.0L;
}

} // namespace calc
