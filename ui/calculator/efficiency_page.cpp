#include "ui/calculator/efficiency_page.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/field_checks.h"
#include "ui/calculator/page_look.h"
#include "ui/calculator/readings.h"

#include "calc/efficiency.h"
#include "content/content.h"
#include "platform/fonts.h"
#include "platform/numbertext.h"

namespace ui {

using calc::Extended;
using platform::Face;
using platform::fontPx;
using platform::place;
using platform::programNumber;

void EfficiencyPage::build(QWidget* page, TCalculator& window)
{
    using namespace page_look;
    const QFont label = fontPx(Face::MsSansSerif, 13);
    addLabel(page, QStringLiteral("Label7"), QStringLiteral("Fuel"), 16, 16, label);
    addLabel(page, QStringLiteral("Label4"), QStringLiteral("Flue Gas Temperature"), 16, 48, label);
    addLabel(page, QStringLiteral("Label5"), QStringLiteral("Percent Oxygen"), 16, 80, label);
    addLabel(page, QStringLiteral("Label6"), QStringLiteral("Combustibles"), 16, 112, label);
    addLabel(page, QStringLiteral("Label20"), QStringLiteral("Efficiency"), 96, 152, label);

    FuelType = new platform::Selector(page, QStringLiteral("FuelType"),
                                      {QStringLiteral("Natural Gas"), QStringLiteral("Light Oil"),
                                       QStringLiteral("Heavy Oil"), QStringLiteral("Coal")});
    place(FuelType, 168, 8, 153, 24);
    FlueGasTemperature = new platform::EditField(page, QStringLiteral("FlueGasTemperature"), programNumber("600"));
    place(FlueGasTemperature, 168, 40, 65, 24);
    TempUnits = new platform::Selector(page, QStringLiteral("TempUnits"),
                                       {QStringLiteral("Degrees F"), QStringLiteral("Degrees C")});
    place(TempUnits, 240, 40, 97, 24);
    PercentOxygen = new platform::EditField(page, QStringLiteral("PercentOxygen"), programNumber("10.00"));
    place(PercentOxygen, 168, 72, 65, 24);
    CombustibleSelector = new platform::Selector(page, QStringLiteral("CombustibleSelector"),
                                                 {QStringLiteral("Percent"), QStringLiteral("PPM")});
    place(CombustibleSelector, 240, 104, 97, 24);
    PercentCombustibles = new platform::EditField(page, QStringLiteral("PercentCombustibles"), programNumber("200"));
    place(PercentCombustibles, 168, 104, 65, 24);
    for (QWidget* input : std::initializer_list<QWidget*>{FuelType, FlueGasTemperature, TempUnits, PercentOxygen,
                                                          CombustibleSelector, PercentCombustibles})
        styleInput(input);

    Efficiency = addResultField(page, QStringLiteral("Efficiency"), 168, 152, 41, 24);
    auto* percent = addLabel(page, QStringLiteral("Label12"), QStringLiteral("%"), 208, 152,
                             fontPx(Face::MsSansSerif, 13, true), navy);

    Button1 = new platform::Button(page, QStringLiteral("Button1"), QStringLiteral("Calculate Efficiency"));
    place(Button1, 288, 152, 161, 25);
    Button1->setFont(fontPx(Face::MsSansSerif, 13));
    platform::setTextColor(Button1, navy);

    auto* note =
        new platform::Memo(page, QStringLiteral("Memo1"), content::text(QStringLiteral("efficiency_note.txt")));
    place(note, 8, 192, 457, 97);
    note->setFont(fontPx(Face::MsSansSerif, 11));
    note->setFocusPolicy(Qt::ClickFocus);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    FuelType->setAccessibleCaption(QStringLiteral("Fuel"));
    FlueGasTemperature->setAccessibleName(QStringLiteral("Flue Gas Temperature"));
    TempUnits->setAccessibleCaption(QStringLiteral("Flue gas temperature unit"));
    PercentOxygen->setAccessibleName(QStringLiteral("Percent Oxygen"));
    CombustibleSelector->setAccessibleCaption(QStringLiteral("Combustibles unit"));
    PercentCombustibles->setAccessibleName(QStringLiteral("Combustibles"));
    Efficiency->setAccessibleCaption(QStringLiteral("Efficiency"), percent);
    note->setAccessibleName(QStringLiteral("Method note"));

    QWidget::setTabOrder(FuelType, FlueGasTemperature);
    QWidget::setTabOrder(FlueGasTemperature, TempUnits);
    QWidget::setTabOrder(TempUnits, PercentOxygen);
    QWidget::setTabOrder(PercentOxygen, CombustibleSelector);
    QWidget::setTabOrder(CombustibleSelector, PercentCombustibles);
    QWidget::setTabOrder(PercentCombustibles, Button1);

    TCalculator* w = &window;
    FuelType->onChange([w] { w->FuelTypeChange(); });
    FlueGasTemperature->onExit([w] { w->FlueGasTemperatureExit(); });
    TempUnits->onExit([w] { w->TempUnitsExit(); });
    PercentOxygen->onExit([w] { w->PercentOxygenExit(); });
    PercentCombustibles->onExit([w] { w->PercentCombustiblesExit(); });
    CombustibleSelector->onChange([w] { w->CombustibleSelectorChange(); });
    Button1->onClick([w] { w->Button1Click(); });
}

void TCalculator::Button1Click()
{
    EfficiencyCalculated = true;
    const Extended temperature = readings::temperatureF(efficiency.FlueGasTemperature, efficiency.TempUnits);
    const Extended oxygen = readings::readStored(efficiency.PercentOxygen);
    const Extended combustibles =
        readings::combustiblesPercent(efficiency.PercentCombustibles, efficiency.CombustibleSelector);
    const int fuel = efficiency.FuelType->itemIndex();
    if (readings::isFuelIndex(fuel)) {
        const Extended result =
            calc::computeEfficiency(static_cast<calc::FuelKind>(fuel), temperature, oxygen, combustibles);
        efficiency.Efficiency->setText(platform::formatFixed(result, 5, 1));
    }
    const QString shown = efficiency.Efficiency->text() + QStringLiteral(" %");
    fuelCost.EfficiencyLabel->setText(shown);
    whatIf.WhatIfEfficiency->setText(shown);
    whatIf.CurrentOxygen->setText(efficiency.PercentOxygen->text() + QStringLiteral(" %"));
    const bool percent =
        efficiency.CombustibleSelector->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent);
    whatIf.CurrentCombustibles->setText(efficiency.PercentCombustibles->text() +
                                        (percent ? QStringLiteral(" %") : QStringLiteral(" PPM")));
    whatIf.DesiredOxygen->setText(efficiency.PercentOxygen->text());
    whatIf.DesiredCombustibles->setText(efficiency.PercentCombustibles->text());
}

void TCalculator::FlueGasTemperatureExit()
{
    field_checks::checkTemperature(efficiency.FlueGasTemperature);
}

void TCalculator::TempUnitsExit()
{
    field_checks::checkTemperatureUnit(efficiency.TempUnits, efficiency.FlueGasTemperature);
}

void TCalculator::PercentOxygenExit()
{
    field_checks::checkOxygen(efficiency.PercentOxygen, efficiency.FuelType);
}

void TCalculator::PercentCombustiblesExit()
{
    field_checks::checkCombustibles(efficiency.PercentCombustibles, efficiency.CombustibleSelector);
}

void TCalculator::CombustibleSelectorChange()
{
    field_checks::checkCombustibles(efficiency.PercentCombustibles, efficiency.CombustibleSelector);
    whatIf.DesiredCombustibleSelector->setItemIndex(efficiency.CombustibleSelector->itemIndex());
}

} // namespace ui
