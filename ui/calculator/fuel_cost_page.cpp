#include "ui/calculator/fuel_cost_page.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/readings.h"
#include "ui/look.h"

#include "calc/annual_fuel.h"
#include "content/settings.h"
#include "platform/fonts.h"
#include "platform/numbertext.h"
#include "platform/rows.h"

#include <array>

namespace ui {

using calc::Extended;
using platform::Face;
using platform::fontPx;
using platform::Kind;
using platform::strToFloat;

namespace {

// By fuel, in the order of calc::FuelKind.
struct FuelUnitRow {
    const char* priceUnit;
    const char* consumptionUnit;
};
constexpr std::array<FuelUnitRow, 4> kFuelUnits = {{
    {"per 1000 cu. ft.", "cu. ft."},
    {"per Gallon", "Gallons"},
    {"per Gallon", "Gallons"},
    {"per Ton", "Tons"},
}};

} // namespace

FuelUnitTexts fuelUnitTexts(calc::FuelKind fuel)
{
    const FuelUnitRow& row = kFuelUnits.at(static_cast<size_t>(fuel));
    return {QString::fromLatin1(row.priceUnit), QString::fromLatin1(row.consumptionUnit)};
}

void FuelCostPage::build(QWidget* page, TCalculator& window)
{
    const QFont regular = fontPx(Face::MsSansSerif, 13);
    const platform::Style caption = look::text(regular);
    const platform::Style input = look::inputField();
    const platform::Style button = {.font = regular};
    const platform::Style result = look::resultField();
    const FuelUnitTexts designedUnits = fuelUnitTexts(calc::FuelKind::NaturalGas);
    const QString priceHint =
        QStringLiteral("For the latest fuel pricing information by geographic location refer to %1.")
            .arg(content::settings().fuelPriceWebAddress);
    // The captions first, then the inputs and the button in the order the Tab key visits them.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Label, .name = "Label1", .place = {16, 24, 0, 0}, .text = "Boiler Rating", .style = caption},
        {.kind = Kind::Label, .name = "Label3", .place = {16, 56, 0, 0}, .text = "Hours of Operation",
         .style = caption},
        {.kind = Kind::Label, .name = "Label9", .place = {16, 88, 0, 0}, .text = "Firing Rate (%)", .style = caption},
        {.kind = Kind::Label, .name = "Label11", .place = {16, 120, 0, 0}, .text = "Fuel Cost ($)", .style = caption},
        {.kind = Kind::Label, .name = "Label13", .place = {8, 208, 0, 0}, .text = "Efficiency", .style = caption},
        {.kind = Kind::Label, .name = "Label8", .place = {8, 232, 0, 0}, .text = "Annual Fuel Consumption",
         .style = caption},
        {.kind = Kind::Label, .name = "Label2", .place = {8, 256, 0, 0}, .text = "Annual Fuel Cost", .style = caption},

        {.kind = Kind::EditField, .name = "BoilerRating", .place = {168, 16, 65, 24}, .style = input,
         .accessibleName = "Boiler Rating", .into = &BoilerRating},
        {.kind = Kind::Selector, .name = "RatingUnits", .place = {240, 16, 185, 24},
         .items = {"Horsepower", "lbs. of Steam per Hour", "BTU Output per Hour"}, .style = input,
         .accessibleName = "Boiler rating unit", .into = &RatingUnits},
        {.kind = Kind::EditField, .name = "HoursOfOperation", .place = {168, 48, 65, 24}, .style = input,
         .accessibleName = "Hours of Operation", .into = &HoursOfOperation},
        {.kind = Kind::Selector, .name = "OperationUnits", .place = {240, 48, 97, 24},
         .items = {"per Year", "per Month", "per Day"}, .style = input, .accessibleName = "Hours of operation period",
         .into = &OperationUnits},
        {.kind = Kind::EditField, .name = "FiringRate", .place = {168, 80, 65, 24}, .style = input,
         .accessibleName = "Firing Rate (%)", .into = &FiringRate},
        {.kind = Kind::EditField, .name = "FuelCost", .place = {168, 112, 65, 24}, .style = input,
         .accessibleName = "Fuel Cost ($)", .into = &FuelCost},
        {.kind = Kind::Label, .name = "FuelUnits", .place = {240, 120, 0, 0}, .text = designedUnits.priceUnit,
         .style = caption, .accessibleName = "Fuel cost unit", .into = &FuelUnits},
        {.kind = Kind::Button, .name = "Button2", .place = {248, 152, 201, 25}, .text = "Calculate Annual Fuel Cost",
         .style = button, .onClick = [&window] { window.Button2Click(); }, .into = &Button2},

        {.kind = Kind::Label, .name = "EfficiencyLabel", .place = {168, 208, 0, 0}, .text = "%",
         .style = look::resultLabel(), .accessibleName = "Efficiency", .rightLimit = 482, .selectable = true,
         .into = &EfficiencyLabel},
        {.kind = Kind::ResultField, .name = "FuelPerYear", .place = {168, 232, 97, 24}, .style = result,
         .accessibleName = "Annual Fuel Consumption", .align = look::resultFieldAlignment,
         .unit = "FuelConsumptionLabel", .into = &FuelPerYear},
        {.kind = Kind::Label, .name = "FuelConsumptionLabel", .place = {272, 232, 0, 0},
         .text = designedUnits.consumptionUnit, .style = caption, .into = &FuelConsumptionLabel},
        {.kind = Kind::ResultField, .name = "AnnualFuelCost", .place = {168, 256, 97, 24}, .style = result,
         .accessibleName = "Annual Fuel Cost", .align = look::resultFieldAlignment, .into = &AnnualFuelCost},
        {.kind = Kind::Label, .name = "Label10", .place = {8, 280, 0, 0}, .text = priceHint,
         .style = look::text(fontPx(Face::Arial, 12), look::navy)},
    };
    // clang-format on
    platform::build(page, rows);
}

void TCalculator::FuelTypeChange()
{
    const int fuel = efficiency.FuelType->itemIndex();
    if (!readings::isFuelIndex(fuel))
        return;
    const FuelUnitTexts units = fuelUnitTexts(static_cast<calc::FuelKind>(fuel));
    fuelCost.FuelUnits->setText(units.priceUnit);
    fuelCost.FuelConsumptionLabel->setText(units.consumptionUnit);
    whatIf.WhatIfLabel->setText(units.consumptionUnit);
    whatIf.WhatIfLabel2->setText(units.consumptionUnit);
}

TCalculator::Consumption TCalculator::consumptionFromBoilerData(const QString& efficiencyText)
{
    using readings::requireItem;
    // Each step runs as soon as its inputs are read, so the first bad field in reading order is the
    // one named, and a failure keeps what the steps before it wrote.
    const auto ratingUnit =
        static_cast<calc::RatingUnit>(requireItem(fuelCost.RatingUnits, QStringLiteral("boiler rating unit")));
    const Extended output = calc::boilerOutput(strToFloat(fuelCost.BoilerRating->text()), ratingUnit);
    const Extended input = calc::heatInput(output, strToFloat(efficiencyText));
    const auto fuel = static_cast<calc::FuelKind>(requireItem(efficiency.FuelType, QStringLiteral("fuel")));
    const Extended fuelPerHour = calc::hourlyFuel(input, fuel);
    const auto period = static_cast<calc::OperationPeriod>(
        requireItem(fuelCost.OperationUnits, QStringLiteral("hours of operation period")));
    const Extended hoursPerYear = calc::annualHours(strToFloat(fuelCost.HoursOfOperation->text()), period);
    return {fuel, calc::annualConsumption(hoursPerYear, fuelPerHour, strToFloat(fuelCost.FiringRate->text()), fuel)};
}

void TCalculator::Button2Click()
{
    // The efficiency as shown, with one decimal, not a more precise value.
    const Consumption consumption = consumptionFromBoilerData(efficiency.Efficiency->text());
    fuelCost.FuelPerYear->setText(platform::formatNumber(consumption.perYear, 15, 0));
    const Extended cost =
        calc::annualCost(consumption.perYear, strToFloat(fuelCost.FuelCost->text()), consumption.fuel);
    CurrentAnnualCost = calc::store(cost);
    fuelCost.AnnualFuelCost->setText(platform::formatCurrency(cost, 15, 0));
    whatIf.WhatIfEfficiency->setText(fuelCost.EfficiencyLabel->text());
    whatIf.WhatIfConsumption->setText(fuelCost.FuelPerYear->text());
    whatIf.WhatIfCost->setText(fuelCost.AnnualFuelCost->text());
}

} // namespace ui
