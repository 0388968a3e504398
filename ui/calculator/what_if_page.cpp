#include "ui/calculator/what_if_page.h"

#include "ui/calculator/calculator.h"
#include "ui/look.h"

#include "model/items.h"
#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

using model::Text;
using platform::Face;
using platform::fontPx;
using platform::Kind;

namespace {

// The inner right edge of a result panel: its figures end before its border.
constexpr int kPanelInnerRight = 136;

} // namespace

void WhatIfPage::build(QWidget* page, TCalculator& window)
{
    const QFont regular = fontPx(Face::MsSansSerif, 13);
    const platform::Style caption = look::text(regular);
    const platform::Style button = {.font = regular};
    const platform::Style heading = look::text(fontPx(Face::MsSansSerif, 13, true, true), look::red);
    const platform::Style panel = {.background = look::white};
    const platform::Style figure = look::resultLabel();
    platform::Style savings = look::resultLabel();
    savings.background = look::yellow;
    const platform::Style input = look::inputField();
    const model::Calculator& fresh = window.model();
    const QRect savingsPlace{0, 128, 137, 16}; // the whole width of the panel, at its foot
    const platform::Style figureCaption = look::figureCaption();
    // The figures of the desired reading run along the foot of the page in three columns, each under
    // its caption: captioned as the desired reading's, the three would not fit on one line.
    constexpr int kCaptionsTop = 266;
    constexpr int kFiguresTop = kCaptionsTop + 13;
    constexpr int kColumnLefts[] = {8, 160, 312};
    constexpr int kColumnWidth = 150;
    // Each figure reads as its row caption and its value, the unit after it where one stands beside
    // it. The captions come first, then the two panels of figures, then the desired readings in the
    // order the Tab key visits them.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Label, .name = "Label16", .place = {176, 8, 0, 0}, .text = "Current Statistics",
         .style = heading},
        {.kind = Kind::Label, .name = "Label21", .place = {328, 8, 0, 0}, .text = "What If Analysis", .style = heading},
        {.kind = Kind::Label, .name = "Label26", .place = {8, 32, 0, 0}, .text = "Current Oxygen ", .style = caption},
        {.kind = Kind::Label, .name = "Label27", .place = {8, 56, 0, 0}, .text = "Current Combustibles ",
         .style = caption},
        {.kind = Kind::Label, .name = "Label17", .place = {8, 80, 0, 0}, .text = "Efficiency", .style = caption},
        {.kind = Kind::Label, .name = "Label15", .place = {8, 104, 0, 0}, .text = "Annual Fuel Consumption",
         .style = caption},
        {.kind = Kind::Label, .name = "Label14", .place = {8, 128, 0, 0}, .text = "Annual Fuel Cost", .style = caption},
        {.kind = Kind::Label, .name = "Label18", .place = {8, 152, 0, 0}, .text = "Annual Fuel Savings",
         .style = caption},
        {.kind = Kind::Label, .name = "Label28", .place = {8, 216, 0, 0}, .text = "Desired Oxygen", .style = caption},
        {.kind = Kind::Label, .name = "Label29", .place = {8, 248, 0, 0}, .text = "Desired Combustibles",
         .style = caption},

        {.kind = Kind::Panel, .name = "Panel1", .place = {168, 24, 137, 161}, .style = panel,
         .accessibleName = "Current Statistics"},
        {.kind = Kind::Label, .name = "CurrentOxygen", .parent = "Panel1", .place = {14, 7, 0, 0}, .style = figure,
         .accessibleName = "Current oxygen", .rightLimit = kPanelInnerRight, .selectable = true,
         .into = &CurrentOxygen},
        {.kind = Kind::Label, .name = "CurrentCombustibles", .parent = "Panel1", .place = {14, 31, 0, 0},
         .style = figure, .accessibleName = "Current combustibles", .rightLimit = kPanelInnerRight,
         .selectable = true, .into = &CurrentCombustibles},
        {.kind = Kind::Label, .name = "WhatIfEfficiency", .parent = "Panel1", .place = {17, 55, 0, 0}, .text = textOf(fresh, Text::WhatIfEfficiency),
         .style = figure, .accessibleName = "Current efficiency", .rightLimit = kPanelInnerRight,
         .selectable = true, .into = &WhatIfEfficiency},
        {.kind = Kind::Label, .name = "WhatIfConsumption", .parent = "Panel1", .place = {6, 79, 0, 0},
         .style = figure, .accessibleName = "Current annual fuel consumption", .rightLimit = kPanelInnerRight,
         .unit = "WhatIfLabel", .selectable = true, .into = &WhatIfConsumption},
        {.kind = Kind::Label, .name = "WhatIfLabel", .parent = "Panel1", .place = {90, 79, 0, 0},
         .text = textOf(fresh, Text::WhatIfLabel), .style = caption, .into = &WhatIfLabel},
        {.kind = Kind::Label, .name = "WhatIfCost", .parent = "Panel1", .place = {6, 103, 0, 0}, .style = figure,
         .accessibleName = "Current annual fuel cost", .rightLimit = kPanelInnerRight, .selectable = true,
         .into = &WhatIfCost},
        {.kind = Kind::Label, .name = "Label19", .parent = "Panel1", .place = savingsPlace,
         .text = QString::fromStdString(fresh.zeroSavingsText()),
         .style = savings, .accessibleName = "Current annual fuel savings", .align = Qt::AlignCenter,
         .shrinkToFit = true, .selectable = true, .into = &Label19},

        {.kind = Kind::Panel, .name = "Panel2", .place = {320, 24, 137, 161}, .style = panel,
         .accessibleName = "What If Analysis"},
        {.kind = Kind::Label, .name = "NewEfficiency", .parent = "Panel2", .place = {16, 56, 0, 0}, .style = figure,
         .accessibleName = "New efficiency", .rightLimit = kPanelInnerRight, .unit = "Label22",
         .selectable = true, .into = &NewEfficiency},
        {.kind = Kind::Label, .name = "Label22", .parent = "Panel2", .place = {56, 56, 0, 0}, .text = "%",
         .style = look::text(fontPx(Face::System, 13, true), look::navy)},
        {.kind = Kind::Label, .name = "NewFuel", .parent = "Panel2", .place = {8, 80, 0, 0}, .style = figure,
         .accessibleName = "New annual fuel consumption", .rightLimit = kPanelInnerRight, .unit = "WhatIfLabel2",
         .selectable = true, .into = &NewFuel},
        {.kind = Kind::Label, .name = "WhatIfLabel2", .parent = "Panel2", .place = {90, 79, 0, 0},
         .text = textOf(fresh, Text::WhatIfLabel2), .style = caption, .into = &WhatIfLabel2},
        {.kind = Kind::Label, .name = "NewCost", .parent = "Panel2", .place = {8, 104, 0, 0}, .style = figure,
         .accessibleName = "New annual fuel cost", .rightLimit = kPanelInnerRight, .selectable = true,
         .into = &NewCost},
        {.kind = Kind::Label, .name = "Savings", .parent = "Panel2", .place = savingsPlace, .style = savings,
         .accessibleName = "Annual fuel savings", .align = Qt::AlignCenter, .shrinkToFit = true, .selectable = true,
         .into = &Savings},

        {.kind = Kind::EditField, .name = "DesiredOxygen", .place = {112, 208, 57, 24}, .text = textOf(fresh, Text::DesiredOxygen),
         .style = input, .accessibleName = "Desired Oxygen", .onExit = [&window] { window.DesiredOxygenExit(); },
         .into = &DesiredOxygen},
        {.kind = Kind::Selector, .name = "DesiredCombustibleSelector", .place = {224, 240, 89, 24},
         .items = itemList(model::items::kCombustiblesUnits), .style = input, .accessibleName = "Desired combustibles unit",
         .into = &DesiredCombustibleSelector},
        {.kind = Kind::EditField, .name = "DesiredCombustibles", .place = {152, 240, 57, 24},
         .text = textOf(fresh, Text::DesiredCombustibles), .style = input, .accessibleName = "Desired Combustibles",
         .onExit = [&window] { window.DesiredCombustiblesExit(); }, .into = &DesiredCombustibles},
        {.kind = Kind::Button, .name = "Button3", .place = {344, 240, 113, 25}, .text = "Calc What If",
         .style = button, .onClick = [&window] { window.Button3Click(); }, .into = &Button3},

        {.kind = Kind::Selector, .name = "DesiredOxygenBasis", .place = {176, 208, 89, 24}, .items = itemList(model::items::kOxygenBases),
         .style = input, .accessibleName = "Desired oxygen basis", .into = &DesiredOxygenBasis},
        {.kind = Kind::Label, .name = "DesiredExcessAirCaption", .place = {kColumnLefts[0], kCaptionsTop, 0, 0},
         .text = "Desired Excess Air", .style = figureCaption},
        {.kind = Kind::Label, .name = "DesiredExcessAir", .place = {kColumnLefts[0], kFiguresTop, 0, 0}, .style = figure,
         .accessibleName = "Desired excess air", .rightLimit = kColumnLefts[0] + kColumnWidth, .selectable = true,
         .into = &flueGas.ExcessAir},
        {.kind = Kind::Label, .name = "DesiredCarbonDioxideCaption", .place = {kColumnLefts[1], kCaptionsTop, 0, 0},
         .text = "Desired CO2 (dry)", .style = figureCaption},
        {.kind = Kind::Label, .name = "DesiredCarbonDioxide", .place = {kColumnLefts[1], kFiguresTop, 0, 0},
         .style = figure, .accessibleName = "Desired CO2 (dry)", .rightLimit = kColumnLefts[1] + kColumnWidth,
         .selectable = true, .into = &flueGas.CarbonDioxide},
        {.kind = Kind::Label, .name = "DesiredAirFreeCaption", .place = {kColumnLefts[2], kCaptionsTop, 0, 0},
         .text = "Desired Air-free Combustibles", .style = figureCaption, .into = &flueGas.AirFreeCaption},
        {.kind = Kind::Label, .name = "DesiredAirFreeCombustibles", .place = {kColumnLefts[2], kFiguresTop, 0, 0},
         .style = figure, .accessibleName = "Desired air-free combustibles",
         .rightLimit = kColumnLefts[2] + kColumnWidth, .selectable = true, .into = &flueGas.AirFreeCombustibles},
    };
    // clang-format on
    platform::build(page, rows);
}

void TCalculator::Button3Click()
{
    runStep(&model::Calculator::calculateWhatIf);
}

void TCalculator::DesiredOxygenExit()
{
    runStep(&model::Calculator::leaveDesiredOxygen);
}

void TCalculator::DesiredCombustiblesExit()
{
    runStep(&model::Calculator::leaveDesiredCombustibles);
}

} // namespace ui
