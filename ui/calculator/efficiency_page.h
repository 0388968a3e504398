#pragma once

#include "ui/calculator/flue_gas_readout.h"

#include "platform/controls.h"

namespace ui {

class TCalculator;

// The Efficiency page: the fuel and the flue gas readings in, the combustion efficiency out.

struct EfficiencyPage {
    platform::Selector* FuelType = nullptr;
    platform::EditField* FlueGasTemperature = nullptr;
    platform::Selector* TempUnits = nullptr;
    platform::EditField* PercentOxygen = nullptr;
    platform::Selector* CombustibleSelector = nullptr;
    platform::EditField* PercentCombustibles = nullptr;
    platform::ResultField* Efficiency = nullptr;
    platform::Button* Button1 = nullptr;
    // Whether the oxygen typed is a wet or a dry reading, and what follows from the reading.
    platform::Selector* OxygenBasis = nullptr;
    FlueGasReadout flueGas;
    // The temperature of the air the burner takes in, in the flue gas temperature's unit.
    platform::EditField* CombustionAirTemperature = nullptr;
    platform::Label* AirTemperatureUnit = nullptr;

    // Creates the page's controls on `page` from its rows, their events running the window's handlers.
    void build(QWidget* page, TCalculator& window);
};

} // namespace ui
