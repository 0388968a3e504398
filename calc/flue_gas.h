#pragma once

#include "calc/kinds.h"
#include "calc/working_real.h"

namespace calc {

// What a handheld analyzer shows beside the efficiency, worked from the flue gas oxygen with the
// fuel's F-factors: the volumes of flue gas that burning a million BTU of the fuel gives at
// stoichiometric air, dry (Fd) and wet (Fw), and of carbon dioxide (Fc), in standard cubic feet.
struct FFactors {
    Extended dry = 0;    // Fd
    Extended wet = 0;    // Fw
    Extended carbon = 0; // Fc
};

// Natural gas, oil (both oils) and bituminous coal (the coal fuel), from the published table of
// F-factors for emission measurements.
FFactors fFactorsOf(FuelKind fuel);

// Oxygen in air, percent by volume: the 20.9 of every analyzer's formulas.
inline constexpr long double kOxygenInAirPct = 20.9L;

// Oxygen on the wet basis the efficiency takes, from a dry reading, and back. Oxygen is a
// percentage between 0 and 20.9 (excluded); the pages keep it between 0.2 and 14.
Extended wetOxygenFromDry(FuelKind fuel, Extended dryOxygenPct);
Extended dryOxygenFromWet(FuelKind fuel, Extended wetOxygenPct);

// Excess air in percent (lambda - 1, times 100): O2 / (20.9 - O2) with dry oxygen.
Extended excessAirPct(Extended dryOxygenPct);

// Carbon dioxide on the dry basis, percent: its most at no excess air (Fc / Fd), diluted by the
// excess air.
Extended dryCarbonDioxidePct(FuelKind fuel, Extended dryOxygenPct);
Extended maximumCarbonDioxidePct(FuelKind fuel);

// The oxygen the efficiency takes (wet) from a reading on either basis: a wet reading is returned
// as it is, so its efficiency is what it always was; a dry one is converted.
Extended wetOxygenOf(FuelKind fuel, Extended oxygenPct, OxygenBasis basis);

// One reading's oxygen on both bases, and what follows from it.
struct FlueGasFigures {
    Extended wetOxygenPct = 0; // what the efficiency takes
    Extended dryOxygenPct = 0;
    Extended excessAirPct = 0;
    Extended dryCarbonDioxidePct = 0;
};

// A wet reading is taken as it is, so the efficiency of a wet reading is what it always was.
FlueGasFigures flueGasFigures(FuelKind fuel, Extended oxygenPct, OxygenBasis basis);

// A concentration corrected to air-free (no excess air): the measured value times 20.9 / (20.9 - O2),
// with dry oxygen, in the measured value's own unit.
Extended airFree(Extended measured, Extended dryOxygenPct);

} // namespace calc
