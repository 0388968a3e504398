#pragma once

#include "ui/calculator/flue_gas_readout.h"

#include "platform/controls.h"

namespace ui {

class TCalculator;

// The What If page: the current figures beside the new ones at the desired oxygen and combustibles,
// and the annual savings between them.
struct WhatIfPage {
    // Current Statistics panel
    platform::Label* CurrentOxygen = nullptr;
    platform::Label* CurrentCombustibles = nullptr;
    platform::Label* WhatIfEfficiency = nullptr;
    platform::Label* WhatIfConsumption = nullptr;
    platform::Label* WhatIfLabel = nullptr;
    platform::Label* WhatIfCost = nullptr;
    platform::Label* Label19 = nullptr; // the savings of the current figures: none, in the currency
    // What If Analysis panel
    platform::Label* NewEfficiency = nullptr;
    platform::Label* NewFuel = nullptr;
    platform::Label* WhatIfLabel2 = nullptr;
    platform::Label* NewCost = nullptr;
    platform::Label* Savings = nullptr;
    // The desired readings
    platform::EditField* DesiredOxygen = nullptr;
    platform::EditField* DesiredCombustibles = nullptr;
    platform::Selector* DesiredCombustibleSelector = nullptr;
    platform::Button* Button3 = nullptr;
    // The desired oxygen's basis, and what follows from the desired reading.
    platform::Selector* DesiredOxygenBasis = nullptr;
    FlueGasReadout flueGas;

    // Creates the page's controls on `page`, their events running the window's handlers.
    void build(QWidget* page, TCalculator& window);
};

} // namespace ui
