#include "model/reading.h"

#include "model/field_rules.h"
#include "model/items.h"

#include "calc/efficiency.h"
#include "calc/emissions.h"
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

Emissions emissionsOf(const Reading& reading, std::optional<Extended> flueCelsius, std::optional<Extended> airCelsius,
                      const GasReadings& gases, std::optional<Extended> referenceOxygenPct, const NumberFormat& format)
{
    Emissions emissions;
    // Each figure on its own: a fault in one leaves it out and the others stand.
    const auto attempt = [](auto action) {
        try {
            action();
        } catch (const calc::FloatError&) {
        }
    };
    std::optional<Extended> dry;
    attempt([&] {
        const calc::FlueGasFigures figures = calc::flueGasFigures(reading.fuel, reading.oxygen, reading.oxygenBasis);
        if (figures.dryOxygenPct >= 0 && figures.dryOxygenPct < calc::kOxygenInAirPct)
            dry = figures.dryOxygenPct;
    });
    if (!dry)
        return emissions;
    const auto shown = [&format](Extended value, int precision, int decimals) {
        return ShownFigure{value, format.fixed(value, precision, decimals)};
    };
    attempt([&] { emissions.airRatio = shown(calc::airRatio(*dry), 5, 2); });
    if (!calc::siegertFactorsOf(reading.fuel)) {
        emissions.lossNotApplicable = true;
    } else if (flueCelsius && airCelsius) {
        attempt([&] {
            const Extended loss = *calc::flueGasLossPct(reading.fuel, *flueCelsius, *airCelsius, *dry);
            emissions.netEfficiency = shown(calc::netEfficiencyPct(loss), 5, 1);
            emissions.flueGasLoss = shown(loss, 5, 1);
        });
    }

    std::array<std::optional<Extended>, calc::kGasCount> ppm;
    const GasReading& co = gases.carbonMonoxide;
    if (co.given) {
        ppm[0] = co.ppm;
    } else if (reading.combustiblesUnit == calc::CombustiblesUnit::Ppm) {
        ppm[0] = reading.combustibles;
        emissions.carbonMonoxideFromCombustibles = true;
    }
    if (gases.nitrogenOxides.given) {
        ppm[1] = gases.nitrogenOxides.ppm;
    } else if (gases.nitricOxide.given && gases.nitricOxide.ppm) {
        const GasReading& no2 = gases.nitrogenDioxide;
        if (!no2.given || no2.ppm)
            attempt([&] { ppm[1] = calc::store(*gases.nitricOxide.ppm + no2.ppm.value_or(0)); });
    }
    ppm[2] = gases.sulfurDioxide.ppm;

    for (std::size_t i = 0; i < ppm.size(); ++i) {
        if (!ppm[i] || !referenceOxygenPct)
            continue;
        const auto gas = static_cast<calc::Gas>(i);
        attempt([&] {
            const Extended corrected = calc::atReferenceOxygen(*ppm[i], *dry, *referenceOxygenPct);
            Emissions::GasFigures figures;
            figures.atReference = shown(corrected, 15, 0);
            figures.milligrams = shown(calc::milligramsPerCubicMetre(corrected, gas), 15, 0);
            figures.pounds = shown(calc::poundsPerMillionBtu(*ppm[i], gas, reading.fuel, *dry), 15, 4);
            emissions.gases[i] = std::move(figures);
        });
    }
    return emissions;
}

} // namespace model
