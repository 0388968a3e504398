#pragma once

// The curves of the efficiency chart: the efficiency the page would calculate across the oxygen and
// the flue gas temperature it allows, around the reading last calculated. Each point is a Calculate
// Efficiency of a copy of the calculator with one field changed, so a marked point is the page's
// own figure and the curves bend exactly as the page's results do.

#include "model/calculator.h"

#include <optional>
#include <string>
#include <vector>

namespace model {

struct CurvePoint {
    calc::Extended x = 0;
    calc::Extended efficiency = 0;
};

// A marked reading: where it lies and the efficiency text its page shows ("69.8").
struct MarkedPoint {
    CurvePoint at;
    std::string shown;
};

struct EfficiencyCurves {
    // Against the flue gas oxygen, in the basis the page reads it in, from the fuel's lowest allowed
    // oxygen to 14 %, at the measured temperature and combustibles.
    calc::OxygenBasis oxygenBasis = calc::OxygenBasis::Wet;
    std::vector<CurvePoint> byOxygen;
    // The same at the desired combustibles, when they differ from the measured ones.
    std::vector<CurvePoint> byOxygenAtDesiredCombustibles;
    std::optional<MarkedPoint> current;
    // The What If page's desired reading, once calculated in the same oxygen basis.
    std::optional<MarkedPoint> desired;

    // Against the flue gas temperature, in the unit the page reads it in, over the temperatures its
    // field allows (300 to 1000 degrees F, 149 to 538 degrees C), at the measured oxygen and
    // combustibles.
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    std::vector<CurvePoint> byTemperature;
    std::optional<MarkedPoint> currentByTemperature;

    // The combustibles of each oxygen curve, as the page writes them: "200 PPM", "1.00 %".
    std::string combustibles;
    std::string desiredCombustibles;
    // The oxygen range shown.
    calc::Extended lowestOxygen = 0;
    calc::Extended highestOxygen = 14;
    calc::Extended lowestTemperature = 0;
    calc::Extended highestTemperature = 0;
};

// The curves for the last Calculate Efficiency, `points` points a curve; nullopt before an
// efficiency has been calculated (or when its last run wrote none).
std::optional<EfficiencyCurves> efficiencyCurves(const Calculator& calculator, int points = 200);

} // namespace model
