#include "ui/calculator/fuel_cost_page.h"

#include "ui/calculator/calculator.h"
#include "ui/look.h"

#include "content/settings.h"
#include "model/items.h"
#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

using model::Text;
using platform::Face;
using platform::fontPx;
using platform::Kind;

void FuelCostPage::build(QWidget* page, TCalculator& window)
{
    const QFont regular = fontPx(Face::MsSansSerif, 13);
    const platform::Style caption = look::text(regular);
    const platform::Style input = look::inputField();
    const platform::Style button = {.font = regular};
    const platform::Style result = look::resultField();
    const model::Calculator& fresh = window.model();
    const QString priceHint =
        QStringLiteral("For the latest fuel pricing information by geographic location refer to %1.")
            .arg(content::settings().fuelPriceWebAddress);
    // The captions first, then the inputs and the button in the order the Tab key visits them.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Label, .name = "Label1", .place = {16, 24, 0, 0}, .text = "Boiler Rating", .style = caption},
        {.kind = Kind::Label, .name = "Label3", .place = {16, 56, 0, 0}, .text = "Hours of Operation",
         .style = caption},
        {.kind = Kind::Label, .name = "Label9", .place = {16, 88, 0, 0}, .text = "Firing Rate (%)", .style = caption},
        {.kind = Kind::Label, .name = "Label11", .place = {16, 120, 0, 0}, .text = QString::fromStdString(fresh.priceCaption()),
         .style = caption, .into = &Label11},
        {.kind = Kind::Label, .name = "Label13", .place = {8, 208, 0, 0}, .text = "Efficiency", .style = caption},
        {.kind = Kind::Label, .name = "Label8", .place = {8, 232, 0, 0}, .text = "Annual Fuel Consumption",
         .style = caption},
        {.kind = Kind::Label, .name = "Label2", .place = {8, 256, 0, 0}, .text = "Annual Fuel Cost", .style = caption},

        {.kind = Kind::EditField, .name = "BoilerRating", .place = {168, 16, 65, 24}, .style = input,
         .accessibleName = "Boiler Rating", .into = &BoilerRating},
        {.kind = Kind::Selector, .name = "RatingUnits", .place = {240, 16, 185, 24},
         .items = itemList(fresh.itemsOf(model::Choice::RatingUnits)), .style = input,
         .accessibleName = "Boiler rating unit", .into = &RatingUnits},
        {.kind = Kind::EditField, .name = "HoursOfOperation", .place = {168, 48, 65, 24}, .style = input,
         .accessibleName = "Hours of Operation", .into = &HoursOfOperation},
        {.kind = Kind::Selector, .name = "OperationUnits", .place = {240, 48, 97, 24},
         .items = itemList(model::items::kPeriods), .style = input, .accessibleName = "Hours of operation period",
         .into = &OperationUnits},
        {.kind = Kind::EditField, .name = "FiringRate", .place = {168, 80, 65, 24}, .style = input,
         .accessibleName = "Firing Rate (%)", .into = &FiringRate},
        {.kind = Kind::EditField, .name = "FuelCost", .place = {168, 112, 65, 24}, .style = input,
         .accessibleName = QString::fromStdString(fresh.priceCaption()), .into = &FuelCost},
        {.kind = Kind::Label, .name = "FuelUnits", .place = {240, 120, 0, 0}, .text = textOf(fresh, Text::FuelUnits),
         .style = caption, .accessibleName = "Fuel cost unit", .into = &FuelUnits},
        {.kind = Kind::Button, .name = "Button2", .place = {248, 152, 201, 25}, .text = "Calculate Annual Fuel Cost",
         .style = button, .onClick = [&window] { window.Button2Click(); }, .into = &Button2},

        {.kind = Kind::Label, .name = "EfficiencyLabel", .place = {168, 208, 0, 0}, .text = textOf(fresh, Text::EfficiencyLabel),
         .style = look::resultLabel(), .accessibleName = "Efficiency", .rightLimit = 482, .selectable = true,
         .into = &EfficiencyLabel},
        {.kind = Kind::ResultField, .name = "FuelPerYear", .place = {168, 232, 97, 24}, .style = result,
         .accessibleName = "Annual Fuel Consumption", .align = look::resultFieldAlignment,
         .unit = "FuelConsumptionLabel", .into = &FuelPerYear},
        {.kind = Kind::Label, .name = "FuelConsumptionLabel", .place = {272, 232, 0, 0},
         .text = textOf(fresh, Text::FuelConsumptionLabel), .style = caption, .into = &FuelConsumptionLabel},
        {.kind = Kind::ResultField, .name = "AnnualFuelCost", .place = {168, 256, 97, 24}, .style = result,
         .accessibleName = "Annual Fuel Cost", .align = look::resultFieldAlignment, .into = &AnnualFuelCost},
        {.kind = Kind::Label, .name = "Label10", .place = {8, 280, 0, 0}, .text = priceHint,
         .style = look::text(fontPx(Face::Arial, 12), look::navy)},
    };
    // clang-format on
    platform::build(page, rows);
}

void TCalculator::FuelTypeChange()
{
    runStep(&model::Calculator::changeFuelType);
}

void TCalculator::Button2Click()
{
    runStep(&model::Calculator::calculateAnnualFuelCost);
}

} // namespace ui
