#pragma once

// The calculator window (ui/calculator/):
//   calculator.*        the frame: notebook, tab set, menu, Clear Form, Print, navigation by the routes
//   efficiency_page.*   the Efficiency page's controls and its flows (Calculate Efficiency, exit checks)
//   fuel_cost_page.*    the Fuel Cost page's controls, the unit labels per fuel, Calculate Annual Fuel Cost
//   what_if_page.*      the What If page's controls and Calc What If
//   assumptions_page.*  the Assumptions page: one text
//   field_checks.*      the exit checks of the input fields, shared by the Efficiency and What If pages
//   readings.*          how the flows read a field as a number and a selector as a kind
//   flue_gas_readout.*  excess air, CO2 and air-free combustibles beside an efficiency
//   results.cpp         every input and result as a table: Copy Results and Save Report
//   report.*            that table as tab-separated text, CSV and a report document
// Each page keeps its controls in a struct of its own, a member of the window, so a flow that writes
// into another page names it: `fuelCost.EfficiencyLabel`. A page's controls are a table of rows in
// its build (platform/rows.h), one row per control with all its facts, in the order the Tab key
// visits them. The handlers stay members of the window, defined in the file of the page they
// belong to; navigation follows the routes (ui/routes.h), so no other window's header is included.
// To add a page: its name in the frame's page list and its tab (calculator.cpp), a struct with its
// rows in a file of its own, and a member of that struct here.

#include "ui/calculator/assumptions_page.h"
#include "ui/calculator/efficiency_page.h"
#include "ui/calculator/fuel_cost_page.h"
#include "ui/calculator/report.h"
#include "ui/calculator/what_if_page.h"

#include "platform/controls.h"
#include "platform/form.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

namespace ui {

// The calculator: a notebook of four pages (Efficiency, FuelCost, WhatIf, Assumptions) switched by
// a tab set along the bottom, and a menu. The pages pass results to each other as the texts in
// their fields; the window keeps only two numbers of its own, EfficiencyCalculated and
// CurrentAnnualCost.
class TCalculator : public platform::Form {
    Q_OBJECT
public:
    TCalculator();

    bool EfficiencyCalculated = false;
    calc::Extended CurrentAnnualCost = 0;

    // The frame's handlers, as the menu and the tab set run them.
    void FormCreate();        // shows the Efficiency page and selects the designed units
    void TabSet1Click();      // opens the chosen page, or snaps back to Efficiency until one is calculated
    void Print1Click();       // prints an image of the client area
    void CopyResults1Click(); // every input and result, as a table to paste into a spreadsheet
    void SaveReport1Click();  // the same as a PDF report, and a CSV table beside it if chosen
    void ClearForm1Click();   // empties the Efficiency inputs and the boiler rating and hours
    void MainMenu2Click();    // closes the calculator, back to the start window
    void Exit1Click();        // ends the program at once
    void About1Click();       // shows the about box, modally

    // The Efficiency page's handlers (efficiency_page.cpp).
    void Button1Click();              // Calculate Efficiency, copied on to the Fuel Cost and What If pages
    void FlueGasTemperatureExit();    // bounds the flue gas temperature
    void TempUnitsExit();             // bounds the temperature by its unit
    void PercentOxygenExit();         // bounds the oxygen by the fuel
    void PercentCombustiblesExit();   // bounds the combustibles by their unit
    void CombustibleSelectorChange(); // re-bounds the combustibles, the What If unit follows
    void OxygenBasisChange();         // the What If oxygen basis follows

    // The Fuel Cost page's handlers (fuel_cost_page.cpp).
    void FuelTypeChange(); // sets the price and consumption units of the chosen fuel
    void Button2Click();   // Calculate Annual Fuel Cost, copied on to the What If page

    // The What If page's handlers (what_if_page.cpp).
    void Button3Click();            // Calc What If: the new efficiency, fuel, cost and savings
    void DesiredOxygenExit();       // bounds the desired oxygen by the fuel
    void DesiredCombustiblesExit(); // bounds the desired combustibles by their unit

protected:
    void createControls() override;
    void FormClose() override; // shows the start window again

private:
    // The annual fuel chain up to the consumption, on the boiler data of the Fuel Cost page and the
    // given efficiency text (fuel_cost_page.cpp).
    struct Consumption {
        calc::FuelKind fuel;
        calc::Extended perYear;
    };
    Consumption consumptionFromBoilerData(const QString& efficiencyText);

    // Every input and result of the three pages, as they show them (results.cpp).
    QList<report::Row> resultRows() const;

    platform::Notebook* Notebook1 = nullptr;
    platform::TabSet* TabSet1 = nullptr;

    EfficiencyPage efficiency;
    FuelCostPage fuelCost;
    WhatIfPage whatIf;
    AssumptionsPage assumptions;
};

} // namespace ui
