#include "model/reading.h"

#include "model/field_rules.h"
#include "model/items.h"

#include "calc/efficiency.h"
#include "calc/flue_gas.h"

#include <utility>

namespace model {

using calc::Extended;

Extended storedFahrenheit(Extended temperature, calc::TemperatureUnit unit)
{
    const Extended stored = calc::store(temperature);
    return unit == calc::TemperatureUnit::DegreesC ? calc::fahrenheitFromCelsius(stored) : stored;
}

Extended efficiencyOf(const Reading& reading)
{
    const Extended wetOxygen = calc::wetOxygenOf(reading.fuel, reading.oxygen, reading.oxygenBasis);
    const Extended combustiblesPct = reading.combustiblesUnit == calc::CombustiblesUnit::Ppm
                                         ? calc::percentFromPpm(reading.combustibles)
                                         : reading.combustibles;
    return calc::computeEfficiency(reading.fuel, reading.temperatureF, wetOxygen, combustiblesPct);
}

namespace {

calc::TemperatureUnit scaleOf(std::optional<calc::TemperatureUnit> unit)
{
    return unit.value_or(calc::TemperatureUnit::DegreesF);
}

} // namespace

Extended flueTemperatureForAir(Extended flueF, std::string_view flueText, std::optional<calc::TemperatureUnit> unit,
                               std::string_view airText, std::optional<calc::TemperatureUnit> airUnit,
                               const NumberFormat& format)
{
    if (isDefaultAirTemperature(airText, airUnit, format))
        return flueF;
    const Extended airF = storedFahrenheit(format.read(airText), scaleOf(airUnit));
    const Extended shiftedF = calc::flueTemperatureForAir(flueF, airF);

    // The range the flue gas temperature field keeps a temperature in, under the flue gas's unit.
    const bool celsius = unit == calc::TemperatureUnit::DegreesC;
    const auto [low, lowText] = celsius || !unit ? std::pair{149, "149"} : std::pair{300, "300"};
    const auto [high, highText] = celsius ? std::pair{538, "538"} : std::pair{1000, "1000"};
    if (shiftedF >= storedFahrenheit(low, scaleOf(unit)) && shiftedF <= storedFahrenheit(high, scaleOf(unit)))
        return shiftedF;

    // To a tenth, or finer where a tenth would round onto the bound it is past.
    const Extended shiftedInUnit = celsius ? calc::celsiusFromFahrenheit(shiftedF) : shiftedF;
    std::string shifted;
    for (int decimals = 1; decimals <= 6; ++decimals) {
        shifted = format.fixed(shiftedInUnit, 15, decimals);
        const Extended read = format.read(shifted);
        if (read < low || read > high)
            break;
    }
    const std::string unitText = items::temperatureUnitText(scaleOf(unit));
    const std::string airUnitText = items::temperatureUnitText(scaleOf(airUnit));
    throw AirTemperatureError("A flue gas temperature of " + visibleText(flueText) + " " + unitText +
                              " with combustion air at " + visibleText(airText) + " " + airUnitText + " counts as " +
                              shifted + " " + unitText + " with air at " + defaultAirTemperature(unit, format) + " " +
                              unitText + ", outside the " + format.programNumber(lowText) + " to " +
                              format.programNumber(highText) + " " + unitText +
                              " the efficiency is worked out for. Check both temperatures.");
}

FlueGasTexts flueGasTextsOf(const Reading& reading, const NumberFormat& format)
{
    FlueGasTexts texts;
    try {
        const calc::FlueGasFigures figures = calc::flueGasFigures(reading.fuel, reading.oxygen, reading.oxygenBasis);
        if (!(figures.dryOxygenPct >= 0 && figures.dryOxygenPct < calc::kOxygenInAirPct))
            return texts;
        texts.excessAir = format.fixed(figures.excessAirPct, 5, 1);
        texts.carbonDioxide = format.fixed(figures.dryCarbonDioxidePct, 5, 1);
        if (reading.combustiblesUnit == calc::CombustiblesUnit::Ppm)
            texts.airFreeCombustibles = format.fixed(calc::airFree(reading.combustibles, figures.dryOxygenPct), 15, 0);
    } catch (const calc::FloatError&) {
        // what could not be worked out stays empty, as said in the header
    }
    return texts;
}

} // namespace model
