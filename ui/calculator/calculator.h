#pragma once

// The calculator window (ui/calculator/):
//   calculator.*        the frame: notebook, tab set, menu, Clear Form, Print, navigation by the routes,
//                       and the binding of the controls to the calculator model
//   efficiency_page.*   the Efficiency page's controls and its handlers (Calculate Efficiency, exit checks)
//   fuel_cost_page.*    the Fuel Cost page's controls and handlers (the fuel's units, Calculate Annual Fuel Cost)
//   what_if_page.*      the What If page's controls and handlers (Calc What If, exit checks)
//   assumptions_page.*  the Assumptions page: one text
//   results.cpp         the model's result table: Copy Results and Save Report (the documents they
//                       make are in ui/reports/)
//   readings.cpp        Save Reading, and a kept reading opened in the pages (the store is
//                       ui/kept_readings.h, the readings window ui/readings/)
//   save_reading.*      the Save Reading dialog, and a reading saved as it says
//   preferences.*       the units and currency remembered for the next run
//   flue_gas_readout.h  the flue gas figures' readout on the Efficiency page
// The calculation lives in the calculator model (model/calculator.h), which the command line shares:
// a handler copies the controls' texts into the model, runs the model's step of the same name and
// copies the texts the step wrote back into their controls (`runStep`). The controls carry the
// model's names as object names, so the binding is one table. A page's controls are a table of rows
// in its build (platform/rows.h), one row per control with all its facts, in the order the Tab key
// visits them. The handlers stay members of the window, defined in the file of the page they belong
// to; navigation follows the routes (ui/routes.h), so no other window's header is included. To add a
// page: its name in the frame's page list and its tab (calculator.cpp), a struct with its rows in a
// file of its own, and a member of that struct here. The readings and chart windows are no members:
// the calculator asks for them and says what changed by its signals, which the window set connects.

#include "ui/calculator/assumptions_page.h"
#include "ui/calculator/efficiency_page.h"
#include "ui/calculator/fuel_cost_page.h"
#include "ui/calculator/save_reading.h"
#include "ui/calculator/what_if_page.h"
#include "ui/kept_readings.h"
#include "ui/reports/report.h"

#include "platform/controls.h"
#include "platform/form.h"

#include "model/calculator.h"

#include <QStringList>

#include <array>
#include <memory>
#include <span>

namespace ui {

// A selector's items, from the model's list of them.
QStringList itemList(std::span<const char* const> items);
// A text of the model, as a control shows it.
QString textOf(const model::Calculator& calculator, model::Text text);

// The calculator: a notebook of four pages (Efficiency, FuelCost, WhatIf, Assumptions) switched by
// a tab set along the bottom, and a menu. The pages pass results to each other as the texts in
// their fields; the model keeps the two numbers besides them (efficiencyCalculated and
// currentAnnualCost).
class TCalculator : public platform::Form {
    Q_OBJECT
public:
    TCalculator();
    ~TCalculator() override;

    // The calculator model behind the pages, with the controls' texts as the last step left them.
    model::Calculator& model() { return m_model; }

    // The frame's handlers, as the menu and the tab set run them.
    void FormCreate();        // shows the Efficiency page and selects the designed units
    void TabSet1Click();      // opens the chosen page, or snaps back to Efficiency until one is calculated
    void Print1Click();       // prints an image of the client area
    void CopyResults1Click(); // every input and result, as a table to paste into a spreadsheet
    void SaveReport1Click();  // the same as a PDF report, and a CSV table beside it if chosen
    void SaveReading1Click(); // keeps the last calculations as a reading of a boiler (readings.cpp)
    void Readings1Click();    // the window of kept readings (readingsWanted)
    void EfficiencyChart1Click(); // the efficiency curves around the reading last calculated (chartWanted)
    void Emissions1Click();       // the gases and what follows from them (emissionsWanted)
    void ClearForm1Click();   // empties the Efficiency inputs and the boiler rating and hours
    void MainMenu2Click();    // closes the calculator, back to the start window
    void Exit1Click();        // ends the program at once
    void About1Click();       // shows the about box, modally
    // The Settings menu: other units, converting the inputs and calculating again, or another
    // currency for the money texts; each remembered for the next run.
    void UnitsClick(const model::Units& units);
    void CurrencyClick(const model::Currency* currency);

    // The Efficiency page's handlers (efficiency_page.cpp).
    void Button1Click();                 // Calculate Efficiency, copied on to the Fuel Cost and What If pages
    void FlueGasTemperatureExit();       // bounds the flue gas temperature
    void TempUnitsExit();                // bounds the temperature by its unit
    void PercentOxygenExit();            // bounds the oxygen by the fuel
    void PercentCombustiblesExit();      // bounds the combustibles by their unit
    void CombustibleSelectorChange();    // re-bounds the combustibles, the What If unit follows
    void OxygenBasisChange();            // the What If oxygen basis follows
    void TempUnitsChange();              // the combustion air temperature is converted to the new unit
    void CombustionAirTemperatureExit(); // bounds the combustion air temperature by its unit

    // The Fuel Cost page's handlers (fuel_cost_page.cpp).
    void FuelTypeChange(); // sets the price and consumption units of the chosen fuel
    void Button2Click();   // Calculate Annual Fuel Cost, copied on to the What If page

    // The What If page's handlers (what_if_page.cpp).
    void Button3Click();            // Calc What If: the new efficiency, fuel, cost and savings
    void DesiredOxygenExit();       // bounds the desired oxygen by the fuel
    void DesiredCombustiblesExit(); // bounds the desired combustibles by their unit

    // A kept reading's inputs into the pages and its calculations run again (readings.cpp); the
    // kept results that the calculation gives otherwise now are said in the error box.
    void openReading(const OpenedReading& opened);

Q_SIGNALS:
    // The windows beside the calculator follow these; the window set connects them
    // (ui/shell/windowset.cpp), so that the calculator includes no other window.
    void readingsWanted(); // Readings: the window of kept readings, shown and read afresh
    void chartWanted();    // Efficiency Chart: the chart window, shown on the model's curves
    void emissionsWanted();  // Emissions: the emissions window, shown on the model's texts
    void emissionsWritten(); // a step wrote the model's emission texts: the emissions window follows
    void calculated();     // an efficiency was calculated, or the units changed: the chart follows the model
    void readingSaved();   // a reading was kept: a readings window shows it
    void closing();        // the calculator closes: the windows that follow it go with it

protected:
    void createControls() override;
    void FormClose() override; // shows the start window again

private:
    // Copies every control's text and selection into the model, runs one of its steps and shows
    // what the step wrote; a step's error is thrown on, for the error box, once that is shown.
    void runStep(model::Outcome (model::Calculator::*step)());
    void copyToModel();
    void showOutcome(const model::Outcome& outcome);
    void bindControls();
    void buildSettingsMenu();
    // The captions, items and menu checks that follow the model's units and currency.
    void showUnits();

    // Every input and result of the three pages, as they show them (results.cpp).
    QList<report::Row> resultRows();

    // Kept readings (readings.cpp): the fields changed since the last calculations, and those
    // calculations run again.
    QStringList changedSinceCalculated();
    void recalculateChanged();
    // Who and what the saved report is for: the reading last saved or opened.
    report::ReportHeader m_reportHeader;
    TSaveReadingDialog::Offered m_lastSaved; // offered by the next Save Reading of this run

    model::Calculator m_model;
    std::array<QWidget*, model::kTextCount> m_textControls{};
    std::array<platform::Selector*, model::kChoiceCount> m_choiceControls{};

    platform::Notebook* Notebook1 = nullptr;
    platform::TabSet* TabSet1 = nullptr;

    EfficiencyPage efficiency;
    FuelCostPage fuelCost;
    WhatIfPage whatIf;
    AssumptionsPage assumptions;
};

} // namespace ui
