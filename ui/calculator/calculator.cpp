#include "ui/calculator/calculator.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/printing.h"

#include <QMenu>
#include <QMenuBar>

#include <array>

namespace ui {

using platform::Face;
using platform::fontPx;
using platform::place;

namespace {

constexpr int kPageEfficiency = 0;
constexpr int kPageFuelCost = 1;
constexpr int kPageWhatIf = 2;
constexpr int kPageAssumptions = 3;
// The notebook's page names, by the index of their tabs.
const std::array<QString, 4> kPageNames = {QStringLiteral("Efficiency"), QStringLiteral("FuelCost"),
                                           QStringLiteral("WhatIf"), QStringLiteral("Assumptions")};

} // namespace

TCalculator::TCalculator()
    : Form(QStringLiteral("Calculator"), look::windowCaption(), QSize(482, 323), Border::Fixed, look::silver)
{
}

void TCalculator::createControls()
{
    setFont(fontPx(Face::System, 13));
    QWidget* area = client();

    Notebook1 = new platform::Notebook(area, QStringLiteral("Notebook1"));
    place(Notebook1, 0, 0, 482, 298);
    efficiency.build(Notebook1->addPage(kPageNames[kPageEfficiency]), *this);
    fuelCost.build(Notebook1->addPage(kPageNames[kPageFuelCost]), *this);
    whatIf.build(Notebook1->addPage(kPageNames[kPageWhatIf]), *this);
    assumptions.build(Notebook1->addPage(kPageNames[kPageAssumptions]));

    TabSet1 = new platform::TabSet(area, QStringLiteral("TabSet1"),
                                   {QStringLiteral("&Efficiency"), QStringLiteral("F&uel Cost"),
                                    QStringLiteral("&What If"), QStringLiteral("&Assumptions")});
    place(TabSet1, 0, 298, 482, 25);
    TabSet1->setFont(fontPx(Face::MsSansSerif, 11));
    TabSet1->setAccessibleName(QStringLiteral("Pages"));
    TabSet1->setAutoFillBackground(true);
    TabSet1->setStyleSheet(QStringLiteral("QTabBar { background: #C0C0C0; }"
                                          "QTabBar::tab { background: white; color: black; border: 1px solid gray;"
                                          " border-top: none; padding: 2px 10px; height: 14px; margin-right: -1px; }"
                                          "QTabBar::tab:selected { background: yellow; }"));
    TabSet1->onClick([this] { TabSet1Click(); });

    buildMenu();
    menuBar()->setAccessibleName(QStringLiteral("Calculator menu"));
    Notebook1->setAccessibleName(QStringLiteral("Calculator pages"));
    FormCreate();
}

void TCalculator::buildMenu()
{
    QMenu* file = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
    QAction* print = file->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Print1"));
    QAction* mainMenu = file->addAction(QStringLiteral("&Main Menu"));
    mainMenu->setObjectName(QStringLiteral("MainMenu2"));
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    QAction* clear = addMenuCommand(QStringLiteral("&Clear Form"), QStringLiteral("ClearForm1"));
    QAction* about = addMenuCommand(QStringLiteral("&About"), QStringLiteral("About1"));

    const auto bind = [this](QAction* action, void (TCalculator::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { platform::guarded([&] { (this->*handler)(); }); });
    };
    bind(print, &TCalculator::Print1Click);
    bind(mainMenu, &TCalculator::MainMenu2Click);
    bind(exit, &TCalculator::Exit1Click);
    bind(clear, &TCalculator::ClearForm1Click);
    bind(about, &TCalculator::About1Click);
}

void TCalculator::FormCreate()
{
    Notebook1->setActivePage(kPageNames[kPageEfficiency]);
    efficiency.FuelType->setItemIndex(static_cast<int>(calc::FuelKind::NaturalGas));
    fuelCost.RatingUnits->setItemIndex(static_cast<int>(calc::RatingUnit::Horsepower));
    fuelCost.OperationUnits->setItemIndex(static_cast<int>(calc::OperationPeriod::PerYear));
    efficiency.TempUnits->setItemIndex(static_cast<int>(calc::TemperatureUnit::DegreesF));
    efficiency.CombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Ppm));
    whatIf.DesiredCombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Ppm));
    EfficiencyCalculated = false;
}

void TCalculator::TabSet1Click()
{
    // Until an efficiency has been calculated, every page but Efficiency is refused, silently.
    if (efficiency.Efficiency->text().isEmpty()) {
        Notebook1->setActivePage(kPageNames[kPageEfficiency]);
        TabSet1->setTabIndex(kPageEfficiency);
        return;
    }
    const int index = TabSet1->currentIndex();
    if (index >= 0 && index < static_cast<int>(kPageNames.size()))
        Notebook1->setActivePage(kPageNames[static_cast<size_t>(index)]);
}

void TCalculator::Print1Click()
{
    platform::printWindowImage(client());
}

void TCalculator::ClearForm1Click()
{
    // The results stay, so the other pages stay reachable; the combustibles unit becomes percent
    // where a fresh window has ppm.
    efficiency.FuelType->setItemIndex(static_cast<int>(calc::FuelKind::NaturalGas));
    fuelCost.BoilerRating->clear();
    fuelCost.RatingUnits->setItemIndex(static_cast<int>(calc::RatingUnit::Horsepower));
    fuelCost.HoursOfOperation->clear();
    fuelCost.OperationUnits->setItemIndex(static_cast<int>(calc::OperationPeriod::PerYear));
    efficiency.FlueGasTemperature->clear();
    efficiency.TempUnits->setItemIndex(static_cast<int>(calc::TemperatureUnit::DegreesF));
    efficiency.CombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Percent));
    efficiency.PercentOxygen->clear();
    efficiency.PercentCombustibles->clear();
}

void TCalculator::MainMenu2Click()
{
    follow(this, "MainMenu2Click");
}

void TCalculator::Exit1Click()
{
    follow(this, "Exit1Click");
}

void TCalculator::About1Click()
{
    follow(this, "About1Click");
}

void TCalculator::FormClose()
{
    follow(this, "FormClose");
}

} // namespace ui
