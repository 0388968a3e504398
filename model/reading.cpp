#include "model/reading.h"

#include "calc/efficiency.h"
#include "calc/flue_gas.h"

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
