#include "ui/calculator/fuel_cost_page.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/page_look.h"
#include "ui/calculator/readings.h"

#include "calc/annual_fuel.h"
#include "content/settings.h"
#include "platform/fonts.h"
#include "platform/numbertext.h"

#include <array>

namespace ui {

using calc::Extended;
using platform::Face;
using platform::fontPx;
using platform::place;
using platform::strToFloat;

namespace {

// In the order of the fuel selector's items.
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

FuelUnitTexts fuelUnitTexts(int fuelIndex)
{
    const FuelUnitRow& row = kFuelUnits.at(static_cast<size_t>(fuelIndex));
    return {QString::fromLatin1(row.priceUnit), QString::fromLatin1(row.consumptionUnit)};
}

void FuelCostPage::build(QWidget* page, TCalculator& window)
{
    using namespace page_look;
    const QFont label = fontPx(Face::MsSansSerif, 13);
    addLabel(page, QStringLiteral("Label1"), QStringLiteral("Boiler Rating"), 16, 24, label);
    addLabel(page, QStringLiteral("Label3"), QStringLiteral("Hours of Operation"), 16, 56, label);
    addLabel(page, QStringLiteral("Label9"), QStringLiteral("Firing Rate (%)"), 16, 88, label);
    addLabel(page, QStringLiteral("Label11"), QStringLiteral("Fuel Cost ($)"), 16, 120, label);
    addLabel(page, QStringLiteral("Label13"), QStringLiteral("Efficiency"), 8, 208, label);
    addLabel(page, QStringLiteral("Label8"), QStringLiteral("Annual Fuel Consumption"), 8, 232, label);
    addLabel(page, QStringLiteral("Label2"), QStringLiteral("Annual Fuel Cost"), 8, 256, label);

    BoilerRating = new platform::EditField(page, QStringLiteral("BoilerRating"));
    place(BoilerRating, 168, 16, 65, 24);
    RatingUnits = new platform::Selector(page, QStringLiteral("RatingUnits"),
                                         {QStringLiteral("Horsepower"), QStringLiteral("lbs. of Steam per Hour"),
                                          QStringLiteral("BTU Output per Hour")});
    place(RatingUnits, 240, 16, 185, 24);
    HoursOfOperation = new platform::EditField(page, QStringLiteral("HoursOfOperation"));
    place(HoursOfOperation, 168, 48, 65, 24);
    OperationUnits =
        new platform::Selector(page, QStringLiteral("OperationUnits"),
                               {QStringLiteral("per Year"), QStringLiteral("per Month"), QStringLiteral("per Day")});
    place(OperationUnits, 240, 48, 97, 24);
    FiringRate = new platform::EditField(page, QStringLiteral("FiringRate"));
    place(FiringRate, 168, 80, 65, 24);
    FuelCost = new platform::EditField(page, QStringLiteral("FuelCost"));
    place(FuelCost, 168, 112, 65, 24);
    for (QWidget* input : std::initializer_list<QWidget*>{BoilerRating, RatingUnits, HoursOfOperation, OperationUnits,
                                                          FiringRate, FuelCost})
        styleInput(input);
    const FuelUnitTexts designedUnits = fuelUnitTexts(0);
    FuelUnits = addLabel(page, QStringLiteral("FuelUnits"), designedUnits.priceUnit, 240, 120, label);

    Button2 = new platform::Button(page, QStringLiteral("Button2"), QStringLiteral("Calculate Annual Fuel Cost"));
    place(Button2, 248, 152, 201, 25);
    Button2->setFont(label);

    EfficiencyLabel = addResult(page, QStringLiteral("EfficiencyLabel"), QStringLiteral("%"), 168, 208, 482);
    FuelPerYear = addResultField(page, QStringLiteral("FuelPerYear"), 168, 232, 97, 24);
    FuelConsumptionLabel =
        addLabel(page, QStringLiteral("FuelConsumptionLabel"), designedUnits.consumptionUnit, 272, 232, label);
    AnnualFuelCost = addResultField(page, QStringLiteral("AnnualFuelCost"), 168, 256, 97, 24);

    const QString hint = QStringLiteral("For the latest fuel pricing information by geographic location refer to %1.")
                             .arg(content::settings().fuelPriceWebAddress);
    auto* priceHint = addLabel(page, QStringLiteral("Label10"), hint, 8, 280, fontPx(Face::Arial, 12), navy);
    priceHint->resize(465, 15);

    BoilerRating->setAccessibleName(QStringLiteral("Boiler Rating"));
    RatingUnits->setAccessibleCaption(QStringLiteral("Boiler rating unit"));
    HoursOfOperation->setAccessibleName(QStringLiteral("Hours of Operation"));
    OperationUnits->setAccessibleCaption(QStringLiteral("Hours of operation period"));
    FiringRate->setAccessibleName(QStringLiteral("Firing Rate (%)"));
    FuelCost->setAccessibleName(QStringLiteral("Fuel Cost ($)"));
    FuelPerYear->setAccessibleCaption(QStringLiteral("Annual Fuel Consumption"), FuelConsumptionLabel);
    AnnualFuelCost->setAccessibleCaption(QStringLiteral("Annual Fuel Cost"));
    EfficiencyLabel->setAccessibleCaption(QStringLiteral("Efficiency"));
    FuelUnits->setAccessibleCaption(QStringLiteral("Fuel cost unit"));

    QWidget::setTabOrder(BoilerRating, RatingUnits);
    QWidget::setTabOrder(RatingUnits, HoursOfOperation);
    QWidget::setTabOrder(HoursOfOperation, OperationUnits);
    QWidget::setTabOrder(OperationUnits, FiringRate);
    QWidget::setTabOrder(FiringRate, FuelCost);
    QWidget::setTabOrder(FuelCost, Button2);

    TCalculator* w = &window;
    Button2->onClick([w] { w->Button2Click(); });
}

void TCalculator::FuelTypeChange()
{
    const int fuel = efficiency.FuelType->itemIndex();
    if (!readings::isFuelIndex(fuel))
        return;
    const FuelUnitTexts units = fuelUnitTexts(fuel);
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
