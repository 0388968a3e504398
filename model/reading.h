#pragma once

#include "model/number_format.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <string>

namespace model {

// One flue gas reading as the efficiency takes it: each number stored as a working real as soon as
// it is read (storing can fail, so the first bad number in reading order is the one reported), the
// temperature put in degrees F as it is read, the oxygen on the basis it was read on, the
// combustibles in their unit.
struct Reading {
    calc::FuelKind fuel = calc::FuelKind::NaturalGas;
    calc::Extended temperatureF = 0;
    calc::Extended oxygen = 0;
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    calc::Extended combustibles = 0;
    calc::CombustiblesUnit combustiblesUnit = calc::CombustiblesUnit::Ppm;
};

// A temperature as read, stored, and in degrees F. Throws calc::FloatError.
calc::Extended storedFahrenheit(calc::Extended temperature, calc::TemperatureUnit unit);

// The efficiency of a reading: the oxygen put on the wet basis the model takes, ppm put in percent,
// then the model, unrounded. Throws calc::FloatError.
calc::Extended efficiencyOf(const Reading& reading);

// What an analyzer shows beside the efficiency, as texts: the excess air and the dry carbon dioxide
// in percent to a tenth, and with the combustibles in ppm the combustibles corrected to air-free, in
// whole ppm. A figure that cannot be worked out (dry oxygen outside 0 to 20.9 %, where no air is left
// to be in excess; an arithmetic fault) is empty, and so is the air-free figure for combustibles in
// percent: these figures come beside the efficiency and never stop a calculation.
struct FlueGasTexts {
    std::string excessAir;
    std::string carbonDioxide;
    std::string airFreeCombustibles;
};
FlueGasTexts flueGasTextsOf(const Reading& reading, const NumberFormat& format);

} // namespace model
