#pragma once

#include "platform/controls.h"

#include "calc/kinds.h"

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
// The unit labels are designed with those of natural gas, the fuel a fresh window shows.
FuelUnitTexts fuelUnitTexts(calc::FuelKind fuel);

} // namespace ui
