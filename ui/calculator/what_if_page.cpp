#include "ui/calculator/what_if_page.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/field_checks.h"
#include "ui/calculator/fuel_cost_page.h"
#include "ui/calculator/page_look.h"
#include "ui/calculator/readings.h"

#include "calc/annual_fuel.h"
#include "calc/efficiency.h"
#include "calc/what_if.h"
#include "platform/fonts.h"
#include "platform/numbertext.h"

#include <QFrame>

namespace ui {

using calc::Extended;
using platform::Face;
using platform::fontPx;
using platform::place;
using platform::programNumber;
using platform::strToFloat;

namespace {

// A white sunken panel of figures, one column of the page.
QFrame* addPanel(QWidget* page, const QString& name, int x)
{
    auto* panel = new QFrame(page);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    place(panel, x, 24, 137, 161);
    return panel;
}

// The savings at the foot of a panel: centred on yellow, shrunk to fit the panel's width.
platform::Label* addSavingsLabel(QWidget* panel, const QString& name, const QString& text)
{
    auto* savings = new platform::Label(panel, name, text);
    savings->setFont(fontPx(Face::MsSansSerif, 13, true));
    platform::setTextColor(savings, page_look::navy);
    savings->setAlignment(Qt::AlignCenter);
    savings->setAutoFillBackground(true);
    savings->setShrinkToFit(true);
    QPalette palette = savings->palette();
    palette.setColor(QPalette::Window, page_look::yellow);
    savings->setPalette(palette);
    place(savings, 0, 128, 137, 16);
    return savings;
}

} // namespace

void WhatIfPage::build(QWidget* page, TCalculator& window)
{
    using namespace page_look;
    const QFont label = fontPx(Face::MsSansSerif, 13);
    const QFont heading = fontPx(Face::MsSansSerif, 13, true, true);
    addLabel(page, QStringLiteral("Label16"), QStringLiteral("Current Statistics"), 176, 8, heading, red);
    addLabel(page, QStringLiteral("Label21"), QStringLiteral("What If Analysis"), 328, 8, heading, red);
    addLabel(page, QStringLiteral("Label26"), QStringLiteral("Current Oxygen "), 8, 32, label);
    addLabel(page, QStringLiteral("Label27"), QStringLiteral("Current Combustibles "), 8, 56, label);
    addLabel(page, QStringLiteral("Label17"), QStringLiteral("Efficiency"), 8, 80, label);
    addLabel(page, QStringLiteral("Label15"), QStringLiteral("Annual Fuel Consumption"), 8, 104, label);
    addLabel(page, QStringLiteral("Label14"), QStringLiteral("Annual Fuel Cost"), 8, 128, label);
    addLabel(page, QStringLiteral("Label18"), QStringLiteral("Annual Fuel Savings"), 8, 152, label);
    addLabel(page, QStringLiteral("Label28"), QStringLiteral("Desired Oxygen"), 8, 216, label);
    addLabel(page, QStringLiteral("Label29"), QStringLiteral("Desired Combustibles"), 8, 248, label);
    const QString designedConsumptionUnit = fuelUnitTexts(0).consumptionUnit;

    QFrame* current = addPanel(page, QStringLiteral("Panel1"), 168);
    current->setAccessibleName(QStringLiteral("Current Statistics"));
    CurrentOxygen = addResult(current, QStringLiteral("CurrentOxygen"), QString(), 14, 7, kPanelInnerRight);
    CurrentCombustibles =
        addResult(current, QStringLiteral("CurrentCombustibles"), QString(), 14, 31, kPanelInnerRight);
    WhatIfEfficiency =
        addResult(current, QStringLiteral("WhatIfEfficiency"), QStringLiteral("%"), 17, 55, kPanelInnerRight);
    WhatIfConsumption = addResult(current, QStringLiteral("WhatIfConsumption"), QString(), 6, 79, kPanelInnerRight);
    WhatIfLabel = addLabel(current, QStringLiteral("WhatIfLabel"), designedConsumptionUnit, 90, 79, label);
    WhatIfConsumption->setFollower(WhatIfLabel, kUnitGap);
    WhatIfCost = addResult(current, QStringLiteral("WhatIfCost"), QString(), 6, 103, kPanelInnerRight);
    auto* currentSavings = addSavingsLabel(current, QStringLiteral("Label19"), QStringLiteral("$0.00"));

    QFrame* whatIf = addPanel(page, QStringLiteral("Panel2"), 320);
    whatIf->setAccessibleName(QStringLiteral("What If Analysis"));
    NewEfficiency = addResult(whatIf, QStringLiteral("NewEfficiency"), QString(), 16, 56, kPanelInnerRight);
    auto* newPercent =
        addLabel(whatIf, QStringLiteral("Label22"), QStringLiteral("%"), 56, 56, fontPx(Face::System, 13, true), navy);
    NewEfficiency->setFollower(newPercent, kUnitGap);
    NewFuel = addResult(whatIf, QStringLiteral("NewFuel"), QString(), 8, 80, kPanelInnerRight);
    WhatIfLabel2 = addLabel(whatIf, QStringLiteral("WhatIfLabel2"), designedConsumptionUnit, 90, 79, label);
    NewFuel->setFollower(WhatIfLabel2, kUnitGap);
    NewCost = addResult(whatIf, QStringLiteral("NewCost"), QString(), 8, 104, kPanelInnerRight);
    Savings = addSavingsLabel(whatIf, QStringLiteral("Savings"), QString());

    DesiredOxygen = new platform::EditField(page, QStringLiteral("DesiredOxygen"), programNumber("14.00"));
    place(DesiredOxygen, 112, 208, 57, 24);
    DesiredCombustibles = new platform::EditField(page, QStringLiteral("DesiredCombustibles"), programNumber("1.00"));
    place(DesiredCombustibles, 152, 240, 57, 24);
    DesiredCombustibleSelector = new platform::Selector(page, QStringLiteral("DesiredCombustibleSelector"),
                                                        {QStringLiteral("Percent"), QStringLiteral("PPM")});
    place(DesiredCombustibleSelector, 224, 240, 89, 24);
    for (QWidget* input :
         std::initializer_list<QWidget*>{DesiredOxygen, DesiredCombustibles, DesiredCombustibleSelector})
        styleInput(input);
    Button3 = new platform::Button(page, QStringLiteral("Button3"), QStringLiteral("Calc What If"));
    place(Button3, 344, 240, 113, 25);
    Button3->setFont(label);

    // Each figure reads as its row caption and its value, the unit after it where one stands beside it.
    CurrentOxygen->setAccessibleCaption(QStringLiteral("Current oxygen"));
    CurrentCombustibles->setAccessibleCaption(QStringLiteral("Current combustibles"));
    WhatIfEfficiency->setAccessibleCaption(QStringLiteral("Current efficiency"));
    WhatIfConsumption->setAccessibleCaption(QStringLiteral("Current annual fuel consumption"), WhatIfLabel);
    WhatIfCost->setAccessibleCaption(QStringLiteral("Current annual fuel cost"));
    currentSavings->setAccessibleCaption(QStringLiteral("Current annual fuel savings"));
    NewEfficiency->setAccessibleCaption(QStringLiteral("New efficiency"), newPercent);
    NewFuel->setAccessibleCaption(QStringLiteral("New annual fuel consumption"), WhatIfLabel2);
    NewCost->setAccessibleCaption(QStringLiteral("New annual fuel cost"));
    Savings->setAccessibleCaption(QStringLiteral("Annual fuel savings"));
    DesiredOxygen->setAccessibleName(QStringLiteral("Desired Oxygen"));
    DesiredCombustibles->setAccessibleName(QStringLiteral("Desired Combustibles"));
    DesiredCombustibleSelector->setAccessibleCaption(QStringLiteral("Desired combustibles unit"));

    QWidget::setTabOrder(DesiredOxygen, DesiredCombustibleSelector);
    QWidget::setTabOrder(DesiredCombustibleSelector, DesiredCombustibles);
    QWidget::setTabOrder(DesiredCombustibles, Button3);

    TCalculator* w = &window;
    DesiredOxygen->onExit([w] { w->DesiredOxygenExit(); });
    DesiredCombustibles->onExit([w] { w->DesiredCombustiblesExit(); });
    Button3->onClick([w] { w->Button3Click(); });
}

void TCalculator::Button3Click()
{
    const int fuelIndex = efficiency.FuelType->itemIndex();
    if (EfficiencyCalculated && !whatIf.DesiredOxygen->text().isEmpty() &&
        !whatIf.DesiredCombustibles->text().isEmpty()) {
        const Extended temperature = readings::temperatureF(efficiency.FlueGasTemperature, efficiency.TempUnits);
        const Extended oxygen = readings::readStored(whatIf.DesiredOxygen);
        const Extended combustibles =
            readings::combustiblesPercent(whatIf.DesiredCombustibles, whatIf.DesiredCombustibleSelector);
        if (readings::isFuelIndex(fuelIndex)) {
            const Extended result =
                calc::computeEfficiency(static_cast<calc::FuelKind>(fuelIndex), temperature, oxygen, combustibles);
            whatIf.NewEfficiency->setText(platform::formatFixed(result, 5, 1));
        }
    }
    // The new efficiency as shown, read back: the new costs come from a one-decimal efficiency, as
    // the current ones do.
    const Consumption consumption = consumptionFromBoilerData(whatIf.NewEfficiency->text());
    whatIf.NewFuel->setText(platform::formatNumber(consumption.perYear, 15, 0));
    const Extended cost =
        calc::annualCost(consumption.perYear, strToFloat(fuelCost.FuelCost->text()), consumption.fuel);
    const Extended savings = calc::annualSavings(CurrentAnnualCost, cost);
    whatIf.Savings->setText(platform::formatCurrency(savings, 15, 0));
    whatIf.NewCost->setText(platform::formatCurrency(cost, 15, 0));
}

void TCalculator::DesiredOxygenExit()
{
    field_checks::checkOxygen(whatIf.DesiredOxygen, efficiency.FuelType);
}

void TCalculator::DesiredCombustiblesExit()
{
    field_checks::checkCombustibles(whatIf.DesiredCombustibles, whatIf.DesiredCombustibleSelector);
}

} // namespace ui
