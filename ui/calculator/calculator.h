#pragma once

#include "platform/controls.h"
#include "platform/form.h"

#include "calc/kinds.h"
#include "calc/working_real.h"

#include <optional>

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

    // Handlers, as the menu and controls run them.
    void FormCreate();
    void TabSet1Click();
    void Print1Click();
    void ClearForm1Click();
    void MainMenu2Click();
    void Exit1Click();
    void About1Click();

    void Button1Click();
    void FlueGasTemperatureExit();
    void TempUnitsExit();
    void PercentOxygenExit();
    void PercentCombustiblesExit();
    void CombustibleSelectorChange();

    void FuelTypeChange();
    void Button2Click();

    void Button3Click();
    void DesiredOxygenExit();
    void DesiredCombustiblesExit();

protected:
    void createControls() override;
    void FormClose() override;

private:
    void buildEfficiencyPage(QWidget* page);
    void buildFuelCostPage(QWidget* page);
    void buildWhatIfPage(QWidget* page);
    void buildAssumptionsPage(QWidget* page);
    void buildMenu();

    // The annual fuel chain up to the consumption, on the boiler data of the Fuel Cost page and the
    // given efficiency text.
    struct Consumption {
        calc::FuelKind fuel;
        calc::Extended perYear;
    };
    Consumption consumptionFromBoilerData(const QString& efficiencyText);

    platform::Notebook* Notebook1 = nullptr;
    platform::TabSet* TabSet1 = nullptr;

    // Efficiency page
    platform::Selector* FuelType = nullptr;
    platform::EditField* FlueGasTemperature = nullptr;
    platform::Selector* TempUnits = nullptr;
    platform::EditField* PercentOxygen = nullptr;
    platform::Selector* CombustibleSelector = nullptr;
    platform::EditField* PercentCombustibles = nullptr;
    platform::ResultField* Efficiency = nullptr;
    platform::Button* Button1 = nullptr;

    // Fuel Cost page
    platform::EditField* BoilerRating = nullptr;
    platform::Selector* RatingUnits = nullptr;
    platform::EditField* HoursOfOperation = nullptr;
    platform::Selector* OperationUnits = nullptr;
    platform::EditField* FiringRate = nullptr;
    platform::EditField* FuelCost = nullptr;
    platform::Label* FuelUnits = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Label* EfficiencyLabel = nullptr;
    platform::ResultField* FuelPerYear = nullptr;
    platform::Label* FuelConsumptionLabel = nullptr;
    platform::ResultField* AnnualFuelCost = nullptr;

    // What If page
    platform::Label* CurrentOxygen = nullptr;
    platform::Label* CurrentCombustibles = nullptr;
    platform::Label* WhatIfEfficiency = nullptr;
    platform::Label* WhatIfConsumption = nullptr;
    platform::Label* WhatIfLabel = nullptr;
    platform::Label* WhatIfCost = nullptr;
    platform::Label* NewEfficiency = nullptr;
    platform::Label* NewFuel = nullptr;
    platform::Label* WhatIfLabel2 = nullptr;
    platform::Label* NewCost = nullptr;
    platform::Label* Savings = nullptr;
    platform::EditField* DesiredOxygen = nullptr;
    platform::EditField* DesiredCombustibles = nullptr;
    platform::Selector* DesiredCombustibleSelector = nullptr;
    platform::Button* Button3 = nullptr;
};

} // namespace ui
