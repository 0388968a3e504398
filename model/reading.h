#pragma once

#include "model/number_format.h"

#include "calc/emissions.h"
#include "calc/kinds.h"
#include "calc/working_real.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The flue gas temperature the efficiency takes with the combustion air at airText in airUnit. A
// unit of nullopt (none chosen) counts as degrees F, as it does for the flue gas. While airText is
// its unit's default (see isDefaultAirTemperature) the air is at 60 degrees F, where the curves are
// fitted, and the temperature is flueF untouched; otherwise it is shifted by the air's difference from 60 F. A
// shifted temperature outside the range the flue gas temperature field lets through under the flue
// gas's unit throws AirTemperatureError, whose message names both temperatures as typed; an air
// text that is no number throws NumberTextError, a fault calc::FloatError.
class AirTemperatureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
calc::Extended flueTemperatureForAir(calc::Extended flueF, std::string_view flueText,
                                     std::optional<calc::TemperatureUnit> unit, std::string_view airText,
                                     std::optional<calc::TemperatureUnit> airUnit, const NumberFormat& format);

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

// A gas as an analyzer gave it, in ppm (dry): not given (not measured), given as a number, or given
// as a text that is no number, which has no figures and no stand-in.
struct GasReading {
    bool given = false;
    std::optional<calc::Extended> ppm;
};
struct GasReadings {
    GasReading carbonMonoxide, nitricOxide, nitrogenDioxide, nitrogenOxides, sulfurDioxide;
};

// A figure's exact value and its text as shown.
struct ShownFigure {
    calc::Extended exact = 0;
    std::string text;
};

// What an analyzer prints beside the efficiency for a permit or an inspection (calc/emissions.h),
// as texts with their exact values: the air ratio to two decimals, the flue gas loss and net
// efficiency to one (not applicable for heavy oil and coal, whose rows of the ordinance are not in
// the formula's form), and for each gas (in the order of calc::Gas) at the reference oxygen in whole
// ppm and mg/m³ and in lb/MMBtu to four decimals. CO not given takes the combustibles when they are
// in ppm; NOx not given is NO + NO2 when NO is given (NO2 not given counting as 0). A figure that
// cannot be worked out is nullopt: the dry oxygen outside 0 to 20.9 %, a gas not given or no number,
// a temperature missing. These never stop a calculation.
struct Emissions {
    std::optional<ShownFigure> airRatio;
    std::optional<ShownFigure> flueGasLoss;
    std::optional<ShownFigure> netEfficiency;
    bool lossNotApplicable = false;
    bool carbonMonoxideFromCombustibles = false;
    struct GasFigures {
        std::optional<ShownFigure> atReference;
        std::optional<ShownFigure> milligrams;
        std::optional<ShownFigure> pounds;
    };
    std::array<GasFigures, calc::kGasCount> gases;
};
// The temperatures are the flue gas as typed (not shifted for the air) and the combustion air, in
// degrees C; the reference oxygen in percent.
Emissions emissionsOf(const Reading& reading, std::optional<calc::Extended> flueCelsius,
                      std::optional<calc::Extended> airCelsius, const GasReadings& gases,
                      std::optional<calc::Extended> referenceOxygenPct, const NumberFormat& format);

} // namespace model
