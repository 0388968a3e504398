#pragma once

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <optional>

namespace calc {

// What an analyzer prints beside the efficiency for a permit or an inspection, from gas
// concentrations measured dry (in ppm, after the analyzer's condensate trap) and the oxygen on the
// dry basis (calc/flue_gas.h converts a wet reading):
//
//   - a gas at a reference oxygen, C (21 - O2ref) / (21 - O2d): the European rule's 21, not the
//     20.9 of the excess air, as the rules that set the reference write it;
//   - the same in mg/m³ of dry gas at 273.15 K and 101.325 kPa: ppm M / 22.414;
//   - pounds per million BTU by EPA Method 19 (its equation 19-1 with an O2 diluent):
//     C K Fd 20.9 / (20.9 - O2d), with the fuel's dry F-factor;
//   - the air ratio (lambda) 20.9 / (20.9 - O2d), the excess air the Efficiency page shows plus one;
//   - the flue gas loss by the Siegert formula of the German ordinance on small firing
//     installations, qA = (tA - tL) (A2 / (21 - O2d) + B), and the net efficiency 100 - qA;
//   - the legal limit of that loss for a boiler's output.
//
// Each named quantity is stored, as every value of the calculations is.

// The gases a reading may report, nitrogen oxides expressed as nitrogen dioxide.
enum class Gas { CarbonMonoxide = 0, NitrogenOxides = 1, SulfurDioxide = 2 };
inline constexpr int kGasCount = 3;

// Oxygen in air as the reference-oxygen rules write it.
inline constexpr long double kReferenceRuleOxygenPct = 21.0L;
// Litres a mole of ideal gas takes at 273.15 K and 101.325 kPa.
inline constexpr long double kMolarVolumeLitres = 22.414L;

// Molar mass, g/mol: CO 28.010, NOx as NO2 46.006, SO2 64.064.
Extended molarMassOf(Gas gas);
// Method 19's conversion factor K, pounds per standard cubic foot per ppm (its Table 19-1).
Extended method19FactorOf(Gas gas);

// The reference oxygen of the European rules for a fuel: 3 % for gaseous and liquid fuels, 6 % for
// solid ones.
Extended defaultReferenceOxygenPct(FuelKind fuel);
// The bounds a reference oxygen is kept within.
inline constexpr long double kReferenceOxygenLowestPct = 0.0L;
inline constexpr long double kReferenceOxygenHighestPct = 20.0L;

// A concentration at the reference oxygen, in its own unit.
Extended atReferenceOxygen(Extended measured, Extended dryOxygenPct, Extended referenceOxygenPct);
// ppm (dry) as mg/m³ of dry gas at 273.15 K and 101.325 kPa.
Extended milligramsPerCubicMetre(Extended ppm, Gas gas);
// Method 19's emission rate, lb/MMBtu, with a dry F-factor in dscf per million BTU.
Extended poundsPerMillionBtu(Extended ppm, Gas gas, Extended dryFFactor, Extended dryOxygenPct);
// The same with the fuel's dry F-factor from the table the oxygen basis uses (calc/flue_gas.h).
Extended poundsPerMillionBtu(Extended ppm, Gas gas, FuelKind fuel, Extended dryOxygenPct);

// The air ratio, lambda.
Extended airRatio(Extended dryOxygenPct);

// The Siegert coefficients of a fuel: natural gas A2 0.66, B 0.009; light (EL) heating oil A2 0.68,
// B 0.007. The ordinance gives heavy oil and solid fuels no coefficients in this form: nullopt.
struct SiegertFactors {
    Extended a2 = 0;
    Extended b = 0;
};
std::optional<SiegertFactors> siegertFactorsOf(FuelKind fuel);

// The flue gas loss qA in percent, both temperatures in degrees C; nullopt for a fuel without
// coefficients.
std::optional<Extended> flueGasLossPct(FuelKind fuel, Extended flueCelsius, Extended airCelsius, Extended dryOxygenPct);
// The net efficiency by the same method: 100 - qA.
Extended netEfficiencyPct(Extended flueGasLossPct);

// The ordinance's limit of the flue gas loss for a boiler's rated output in kW: from 4 to 25 kW 11 %,
// over 25 to 50 kW 10 %, over 50 kW 9 %; below 4 kW none (nullopt).
std::optional<Extended> flueGasLossLimitPct(Extended outputKilowatts);

} // namespace calc
