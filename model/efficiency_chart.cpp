#include "model/efficiency_chart.h"

#include "model/items.h"

namespace model {

namespace {

using calc::Extended;

constexpr Extended kHighestOxygen = 14;

// The lowest oxygen the page allows for a fuel.
Extended lowestOxygen(std::optional<calc::FuelKind> fuel)
{
    if (fuel == calc::FuelKind::HeavyOil || fuel == calc::FuelKind::Coal)
        return 0.4L;
    if (fuel == calc::FuelKind::NaturalGas || fuel == calc::FuelKind::LightOil)
        return 0.2L;
    return 0;
}

// A copy of the calculator holding the inputs the last Calculate Efficiency read: its pages may
// have changed since, the results on them have not.
Calculator asLastCalculated(const Calculator& calculator, const CalculationRecord& run)
{
    Calculator probe = calculator;
    for (const auto& [text, value] : run.textsRead)
        probe.setText(text, value);
    for (const auto& [choice, selection] : run.choicesRead)
        probe.setSelection(choice, selection);
    return probe;
}

// The efficiency the page calculates with one field set to a number; nullopt where it cannot (an
// air temperature that takes the flue gas out of range, say).
std::optional<Extended> efficiencyWith(Calculator& probe, Text field, Extended value)
{
    const NumberFormat& format = probe.format();
    std::string text = format.general(value, 15);
    try {
        value = format.read(text); // the point is where the text the page would read lies
    } catch (const NumberTextError&) {
        return std::nullopt;
    }
    probe.setText(field, std::move(text));
    const Outcome outcome = probe.calculateEfficiency();
    const CalculationRecord* run = probe.lastRun(Calculation::Efficiency);
    const Extended* exact = run ? run->exact(Text::Efficiency) : nullptr;
    if (outcome.error || !exact)
        return std::nullopt;
    return *exact;
}

std::vector<CurvePoint> sweep(Calculator probe, Text field, Extended low, Extended high, int points)
{
    std::vector<CurvePoint> curve;
    curve.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const Extended x = points == 1 ? low : low + (high - low) * i / (points - 1);
        if (const auto efficiency = efficiencyWith(probe, field, x))
            curve.push_back({probe.format().read(probe.text(field)), *efficiency});
    }
    return curve;
}

std::string withUnit(const std::string& number, const Selection& unit)
{
    const bool percent = unit.index == static_cast<int>(calc::CombustiblesUnit::Percent);
    return number + (percent ? " %" : " PPM");
}

} // namespace

std::optional<EfficiencyCurves> efficiencyCurves(const Calculator& calculator, int points)
{
    const CalculationRecord* run = calculator.lastRun(Calculation::Efficiency);
    const Extended* exact = run ? run->exact(Text::Efficiency) : nullptr;
    const std::string* shown = run ? run->written(Text::Efficiency) : nullptr;
    if (!exact || !shown)
        return std::nullopt;
    const Calculator probe = asLastCalculated(calculator, *run);
    const NumberFormat& format = probe.format();
    EfficiencyCurves curves;
    const Selection& basis = probe.selection(Choice::OxygenBasis);
    curves.oxygenBasis = basis.index == static_cast<int>(calc::OxygenBasis::Dry) ? calc::OxygenBasis::Dry
                                                                                 : calc::OxygenBasis::Wet;
    const Selection& fuel = probe.selection(Choice::FuelType);
    const std::optional<calc::FuelKind> fuelKind =
        fuel.index >= 0 && fuel.index < static_cast<int>(items::kFuels.size())
            ? std::optional(static_cast<calc::FuelKind>(fuel.index))
            : std::nullopt;
    curves.lowestOxygen = lowestOxygen(fuelKind);
    curves.highestOxygen = kHighestOxygen;
    const bool celsius = probe.selection(Choice::TempUnits).index == static_cast<int>(calc::TemperatureUnit::DegreesC);
    curves.temperatureUnit = celsius ? calc::TemperatureUnit::DegreesC : calc::TemperatureUnit::DegreesF;
    curves.lowestTemperature = celsius ? 149 : 300;
    curves.highestTemperature = celsius ? 538 : 1000;
    curves.combustibles = withUnit(probe.text(Text::PercentCombustibles), probe.selection(Choice::CombustibleSelector));

    try {
        curves.current = MarkedPoint{{format.read(probe.text(Text::PercentOxygen)), *exact}, *shown};
        curves.currentByTemperature = MarkedPoint{{format.read(probe.text(Text::FlueGasTemperature)), *exact}, *shown};
    } catch (const NumberTextError&) {
        return std::nullopt; // a run that wrote an efficiency read both as numbers
    }
    curves.byOxygen = sweep(probe, Text::PercentOxygen, curves.lowestOxygen, curves.highestOxygen, points);
    curves.byTemperature =
        sweep(probe, Text::FlueGasTemperature, curves.lowestTemperature, curves.highestTemperature, points);

    // The desired reading as the What If page last calculated it, in the same oxygen basis.
    const CalculationRecord* whatIf = calculator.lastRun(Calculation::WhatIf);
    const Extended* newExact = whatIf ? whatIf->exact(Text::NewEfficiency) : nullptr;
    const std::string* newShown = whatIf ? whatIf->written(Text::NewEfficiency) : nullptr;
    const std::string* desiredOxygen = whatIf ? whatIf->read(Text::DesiredOxygen) : nullptr;
    const std::string* desiredCombustibles = whatIf ? whatIf->read(Text::DesiredCombustibles) : nullptr;
    const Selection* desiredBasis = whatIf ? whatIf->read(Choice::DesiredOxygenBasis) : nullptr;
    const Selection* desiredUnit = whatIf ? whatIf->read(Choice::DesiredCombustibleSelector) : nullptr;
    if (newExact && newShown && desiredOxygen && desiredBasis && desiredBasis->index == basis.index) {
        try {
            curves.desired = MarkedPoint{{format.read(*desiredOxygen), *newExact}, *newShown};
        } catch (const NumberTextError&) {
        }
    }
    if (desiredCombustibles && desiredUnit) {
        const Selection& unit = probe.selection(Choice::CombustibleSelector);
        const bool sameUnit = desiredUnit->index == unit.index;
        bool same = false;
        try {
            same = sameUnit && format.read(*desiredCombustibles) == format.read(probe.text(Text::PercentCombustibles));
        } catch (const NumberTextError&) {
        }
        if (!same) {
            Calculator desired = probe;
            desired.setText(Text::PercentCombustibles, *desiredCombustibles);
            desired.setSelection(Choice::CombustibleSelector, *desiredUnit);
            curves.desiredCombustibles = withUnit(*desiredCombustibles, *desiredUnit);
            curves.byOxygenAtDesiredCombustibles =
                sweep(desired, Text::PercentOxygen, curves.lowestOxygen, curves.highestOxygen, points);
        }
    }
    return curves;
}

} // namespace model
