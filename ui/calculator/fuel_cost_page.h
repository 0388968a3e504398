#pragma once

#include "platform/controls.h"

namespace ui {

class TCalculator;

// The Fuel Cost page: the boiler data and fuel price in, the annual fuel consumption and cost out.
struct FuelCostPage {
    platform::EditField* BoilerRating = nullptr;
    platform::Selector* RatingUnits = nullptr;
    platform::EditField* HoursOfOperation = nullptr;
    platform::Selector* OperationUnits = nullptr;
    platform::EditField* FiringRate = nullptr;
    platform::Label* Label11 = nullptr; // the price's caption names the currency
    platform::EditField* FuelCost = nullptr;
    platform::Label* FuelUnits = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Label* EfficiencyLabel = nullptr;
    platform::ResultField* FuelPerYear = nullptr;
    platform::Label* FuelConsumptionLabel = nullptr;
    platform::ResultField* AnnualFuelCost = nullptr;

    // Creates the page's controls on `page`, their events running the window's handlers.
    void build(QWidget* page, TCalculator& window);
};

} // namespace ui
