#pragma once

#include "platform/controls.h"

#include <QString>

namespace ui {

class TCalculator;

// The Fuel Cost page: the boiler data and fuel price in, the annual fuel consumption and cost out.
struct FuelCostPage {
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

    // Creates the page's controls on `page`, their events running the window's handlers.
    void build(QWidget* page, TCalculator& window);
};

// The unit texts of a fuel: its price ("per Gallon") and its consumption ("Gallons").
struct FuelUnitTexts {
    QString priceUnit;
    QString consumptionUnit;
};
// By the index of the fuel selector's items; the unit labels are designed with those of item 0.
FuelUnitTexts fuelUnitTexts(int fuelIndex);

} // namespace ui
