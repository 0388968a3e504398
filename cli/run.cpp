#include "cli/run.h"

#include <algorithm>
#include <functional>
#include <set>

namespace cli {

using model::Choice;
using model::Outcome;
using model::Text;

const model::TableRow* Printout::find(std::string_view key) const
{
    for (const model::TableRow& row : rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

namespace {

// One command's run of the calculator: each step's outcome either settles the rows it wrote or
// stops the run with its error.
class Run {
public:
    Run(const model::NumberFormat& format, const Settings& settings)
        : m_calculator(format, settings.units)
    {
        m_calculator.setCurrency(settings.currency);
    }

    model::Calculator& calculator() { return m_calculator; }

    // The Efficiency page's fields, filled in and left in tab order.
    bool readings(const Readings& r)
    {
        choose(Choice::FuelType, r.fuel);
        m_calculator.changeFuelType();
        if (r.temperature)
            m_calculator.setText(Text::FlueGasTemperature, *r.temperature);
        choose(Choice::TempUnits, r.temperatureUnit);
        m_calculator.changeTempUnits(); // the air temperature's default follows the unit
        if (r.oxygen)
            m_calculator.setText(Text::PercentOxygen, *r.oxygen);
        choose(Choice::OxygenBasis, r.oxygenBasis);
        if (r.combustibles)
            m_calculator.setText(Text::PercentCombustibles, *r.combustibles);
        choose(Choice::CombustibleSelector, r.combustiblesUnit);
        // The What If unit follows the current one, as it does when the user picks it.
        choose(Choice::DesiredCombustibleSelector, r.combustiblesUnit);
        if (r.airTemperature)
            m_calculator.setText(Text::CombustionAirTemperature, *r.airTemperature);
        for (const auto leave : {&model::Calculator::leaveFlueGasTemperature, &model::Calculator::leaveTempUnits,
                                 &model::Calculator::leavePercentOxygen, &model::Calculator::leavePercentCombustibles,
                                 &model::Calculator::leaveCombustionAirTemperature}) {
            if (!step((m_calculator.*leave)()))
                return false;
        }
        settleInputs(model::Page::Efficiency);
        return emissions(r);
    }

    // The Emissions window's fields, filled in and left in its tab order.
    bool emissions(const Readings& r)
    {
        if (!r.emissionsReported())
            return true;
        m_calculator.reportEmissions = true;
        const std::pair<Text, const std::optional<std::string>*> gases[] = {
            {Text::CarbonMonoxide, &r.carbonMonoxide},   {Text::NitricOxide, &r.nitricOxide},
            {Text::NitrogenDioxide, &r.nitrogenDioxide}, {Text::NitrogenOxides, &r.nitrogenOxides},
            {Text::SulfurDioxide, &r.sulfurDioxide},
        };
        for (const auto& [gas, given] : gases) {
            if (*given)
                m_calculator.setText(gas, **given);
            if (!step(m_calculator.leaveGas(gas)))
                return false;
        }
        if (r.referenceOxygen)
            m_calculator.setText(Text::ReferenceOxygen, *r.referenceOxygen);
        if (!step(m_calculator.leaveReferenceOxygen()))
            return false;
        settleInputs(model::Page::Emissions);
        return true;
    }

    // The fuel alone, and an efficiency in place of the readings.
    void efficiencyGiven(calc::FuelKind fuel, const std::string& efficiency, bool emissions)
    {
        // No readings, so no emissions: the limit of the loss would have no loss to hold against.
        m_calculator.reportEmissions = emissions;
        choose(Choice::FuelType, fuel);
        m_calculator.changeFuelType();
        m_calculator.setText(Text::Efficiency, efficiency);
        m_settled.insert(model::keyOf(model::Value::Fuel));
        m_settled.insert(model::keyOf(model::Value::Efficiency));
    }

    bool boiler(const BoilerData& b)
    {
        m_calculator.setText(Text::BoilerRating, b.rating);
        // The rating selector holds the items of the calculator's units.
        if (m_calculator.units().metric())
            choose(Choice::RatingUnits, b.metricRatingUnit);
        else
            choose(Choice::RatingUnits, b.ratingUnit);
        m_calculator.setText(Text::HoursOfOperation, b.hours);
        choose(Choice::OperationUnits, b.period);
        m_calculator.setText(Text::FiringRate, b.firingRate);
        m_calculator.setText(Text::FuelCost, b.price);
        settleInputs(model::Page::FuelCost);
        return step(m_calculator.calculateAnnualFuelCost());
    }

    // The What If page's fields, over what Calculate Efficiency copied there, left in tab order.
    bool desired(const DesiredReadings& d)
    {
        if (d.oxygen)
            m_calculator.setText(Text::DesiredOxygen, *d.oxygen);
        if (d.oxygenBasis)
            choose(Choice::DesiredOxygenBasis, *d.oxygenBasis);
        if (d.combustibles)
            m_calculator.setText(Text::DesiredCombustibles, *d.combustibles);
        if (d.combustiblesUnit)
            choose(Choice::DesiredCombustibleSelector, *d.combustiblesUnit);
        if (!step(m_calculator.leaveDesiredOxygen()) || !step(m_calculator.leaveDesiredCombustibles()))
            return false;
        settleInputs(model::Page::WhatIf);
        return true;
    }

    // A step whose outcome settles the rows of the texts it wrote.
    bool step(const Outcome& outcome)
    {
        m_printout.notes.insert(m_printout.notes.end(), outcome.notes.begin(), outcome.notes.end());
        for (const model::TableRow& row : model::resultTable(m_calculator)) {
            if (row.kind != model::RowKind::Input && row.source && outcome.wrote(*row.source))
                m_settled.insert(row.key);
        }
        m_printout.error = outcome.error;
        return !outcome.error;
    }

    Printout printout()
    {
        for (model::TableRow& row : model::resultTable(m_calculator)) {
            const bool blankFigure = row.kind == model::RowKind::Figure && row.value.empty();
            if (m_settled.count(row.key) && row.kind != model::RowKind::Copy && !blankFigure)
                m_printout.rows.push_back(std::move(row));
        }
        return std::move(m_printout);
    }

private:
    template <typename Kind> void choose(Choice choice, Kind kind)
    {
        m_calculator.select(choice, static_cast<int>(kind));
    }
    // The rows a page's fields fill, as a run settles them once the fields are left: the units and
    // the currency are rows of the Fuel Cost page's only when they are other than the defaults.
    void settleInputs(model::Page page)
    {
        for (const model::ValueRow& value : model::readingValues())
            if (value.page == page && value.isInput())
                m_settled.insert(value.key);
    }

    model::Calculator m_calculator;
    std::set<std::string_view> m_settled;
    Printout m_printout;
};

} // namespace

Printout runEfficiency(const Readings& readings, const model::NumberFormat& format, const Settings& settings)
{
    Run run(format, settings);
    if (run.readings(readings))
        run.step(run.calculator().calculateEfficiency());
    return run.printout();
}

Printout runFuelCost(const Readings& readings, const std::optional<std::string>& efficiencyText,
                     const BoilerData& boiler, const model::NumberFormat& format, const Settings& settings)
{
    Run run(format, settings);
    if (efficiencyText)
        run.efficiencyGiven(readings.fuel, *efficiencyText, readings.emissionsReported());
    else if (!run.readings(readings) || !run.step(run.calculator().calculateEfficiency()))
        return run.printout();
    run.boiler(boiler);
    return run.printout();
}

Printout runWhatIf(const Readings& readings, const BoilerData& boiler, const DesiredReadings& desired,
                   const model::NumberFormat& format, const Settings& settings)
{
    Run run(format, settings);
    if (run.readings(readings) && run.step(run.calculator().calculateEfficiency()) && run.boiler(boiler) &&
        run.desired(desired))
        run.step(run.calculator().calculateWhatIf());
    return run.printout();
}

} // namespace cli
