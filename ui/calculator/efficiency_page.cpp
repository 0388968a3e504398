#include "ui/calculator/efficiency_page.h"

#include "ui/calculator/calculator.h"
#include "ui/look.h"

#include "content/content.h"
#include "model/items.h"
#include "platform/fonts.h"
#include "platform/rows.h"

namespace ui {

using model::Text;
using platform::Face;
using platform::fontPx;
using platform::Kind;

void EfficiencyPage::build(QWidget* page, TCalculator& window)
{
    const QFont regular = fontPx(Face::MsSansSerif, 13);
    const platform::Style caption = look::text(regular);
    const platform::Style input = look::inputField();
    const platform::Style unit = look::text(fontPx(Face::MsSansSerif, 13, true), look::navy);
    const platform::Style note = {.font = fontPx(Face::MsSansSerif, 11)};
    const model::Calculator& fresh = window.model();
    const platform::Style figureCaption = look::figureCaption();
    const platform::Style figure = look::resultLabel();
    // The figures an analyzer shows stand in the column right of the inputs, each under its caption,
    // and the combustion air temperature under them.
    constexpr int kFiguresLeft = 352;
    constexpr int kFiguresRight = 474;
    // The captions first, then the inputs and the button in the order the Tab key visits them. The
    // oxygen basis and the air temperature come after the button: the inputs keep the order they
    // always had.
    // clang-format off
    const platform::Row rows[] = {
        {.kind = Kind::Label, .name = "Label7", .place = {16, 16, 0, 0}, .text = "Fuel", .style = caption},
        {.kind = Kind::Label, .name = "Label4", .place = {16, 48, 0, 0}, .text = "Flue Gas Temperature",
         .style = caption},
        {.kind = Kind::Label, .name = "Label5", .place = {16, 80, 0, 0}, .text = "Percent Oxygen", .style = caption},
        {.kind = Kind::Label, .name = "Label6", .place = {16, 112, 0, 0}, .text = "Combustibles", .style = caption},
        {.kind = Kind::Label, .name = "Label20", .place = {96, 152, 0, 0}, .text = "Efficiency", .style = caption},

        {.kind = Kind::Selector, .name = "FuelType", .place = {168, 8, 153, 24},
         .items = itemList(model::items::kFuels), .style = input, .accessibleName = "Fuel",
         .onChange = [&window] { window.FuelTypeChange(); }, .into = &FuelType},
        {.kind = Kind::EditField, .name = "FlueGasTemperature", .place = {168, 40, 65, 24},
         .text = textOf(fresh, Text::FlueGasTemperature), .style = input, .accessibleName = "Flue Gas Temperature",
         .onExit = [&window] { window.FlueGasTemperatureExit(); }, .into = &FlueGasTemperature},
        {.kind = Kind::Selector, .name = "TempUnits", .place = {240, 40, 97, 24},
         .items = itemList(model::items::kTemperatureUnits), .style = input, .accessibleName = "Flue gas temperature unit",
         .onChange = [&window] { window.TempUnitsChange(); }, .onExit = [&window] { window.TempUnitsExit(); },
         .into = &TempUnits},
        {.kind = Kind::EditField, .name = "PercentOxygen", .place = {168, 72, 65, 24},
         .text = textOf(fresh, Text::PercentOxygen), .style = input, .accessibleName = "Percent Oxygen",
         .onExit = [&window] { window.PercentOxygenExit(); }, .into = &PercentOxygen},
        {.kind = Kind::Selector, .name = "CombustibleSelector", .place = {240, 104, 97, 24},
         .items = itemList(model::items::kCombustiblesUnits), .style = input, .accessibleName = "Combustibles unit",
         .onChange = [&window] { window.CombustibleSelectorChange(); }, .into = &CombustibleSelector},
        {.kind = Kind::EditField, .name = "PercentCombustibles", .place = {168, 104, 65, 24},
         .text = textOf(fresh, Text::PercentCombustibles), .style = input, .accessibleName = "Combustibles",
         .onExit = [&window] { window.PercentCombustiblesExit(); }, .into = &PercentCombustibles},

        {.kind = Kind::ResultField, .name = "Efficiency", .place = {168, 152, 41, 24}, .style = look::resultField(),
         .accessibleName = "Efficiency", .align = look::resultFieldAlignment, .unit = "Label12", .into = &Efficiency},
        {.kind = Kind::Label, .name = "Label12", .place = {208, 152, 0, 0}, .text = "%", .style = unit},
        {.kind = Kind::Button, .name = "Button1", .place = {288, 152, 161, 25}, .text = "Calculate Efficiency",
         .style = look::text(regular, look::navy), .onClick = [&window] { window.Button1Click(); }, .into = &Button1},
        {.kind = Kind::Memo, .name = "Memo1", .place = {8, 192, 457, 97},
         .text = content::text(QStringLiteral("efficiency_note.txt")), .style = note,
         .accessibleName = "Method note", .verticalScroll = Qt::ScrollBarAsNeeded, .tabStop = false},

        {.kind = Kind::Selector, .name = "OxygenBasis", .place = {240, 72, 97, 24}, .items = itemList(model::items::kOxygenBases),
         .style = input, .accessibleName = "Oxygen basis", .onChange = [&window] { window.OxygenBasisChange(); },
         .into = &OxygenBasis},
        {.kind = Kind::Label, .name = "ExcessAirCaption", .place = {kFiguresLeft, 8, 0, 0}, .text = "Excess Air",
         .style = figureCaption},
        {.kind = Kind::Label, .name = "ExcessAir", .place = {kFiguresLeft, 22, 0, 0}, .style = figure,
         .accessibleName = "Excess Air", .rightLimit = kFiguresRight, .selectable = true, .into = &flueGas.ExcessAir},
        {.kind = Kind::Label, .name = "CarbonDioxideCaption", .place = {kFiguresLeft, 40, 0, 0}, .text = "CO2 (dry)",
         .style = figureCaption},
        {.kind = Kind::Label, .name = "CarbonDioxide", .place = {kFiguresLeft, 54, 0, 0}, .style = figure,
         .accessibleName = "CO2 (dry)", .rightLimit = kFiguresRight, .selectable = true,
         .into = &flueGas.CarbonDioxide},
        {.kind = Kind::Label, .name = "AirFreeCaption", .place = {kFiguresLeft, 72, 0, 0},
         .text = "Air-free Combustibles", .style = figureCaption, .into = &flueGas.AirFreeCaption},
        {.kind = Kind::Label, .name = "AirFreeCombustibles", .place = {kFiguresLeft, 86, 0, 0}, .style = figure,
         .accessibleName = "Air-free Combustibles", .rightLimit = kFiguresRight, .selectable = true,
         .into = &flueGas.AirFreeCombustibles},
        {.kind = Kind::Label, .name = "AirTemperatureCaption", .place = {kFiguresLeft, 106, 0, 0},
         .text = "Combustion Air", .style = figureCaption},
        {.kind = Kind::EditField, .name = "CombustionAirTemperature", .place = {kFiguresLeft, 120, 49, 24},
         .text = textOf(fresh, Text::CombustionAirTemperature), .style = input,
         .accessibleName = "Combustion Air Temperature", .onExit = [&window] { window.CombustionAirTemperatureExit(); },
         .into = &CombustionAirTemperature},
        {.kind = Kind::Label, .name = "AirTemperatureUnit", .place = {kFiguresLeft + 54, 125, 0, 0},
         .text = textOf(fresh, Text::AirTemperatureUnit), .style = figureCaption, .into = &AirTemperatureUnit},
    };
    // clang-format on
    platform::build(page, rows);
    // The page's captions stay as designed; the basis is said where the efficiency is read.
    Efficiency->setToolTip(QStringLiteral("Gross efficiency: on the fuel's higher heating value. An analyzer's net "
                                          "efficiency (100 - flue gas loss) of the same flue gas reads higher; "
                                          "File > Emissions shows it."));
}

void TCalculator::Button1Click()
{
    runStep(&model::Calculator::calculateEfficiency);
}

void TCalculator::FlueGasTemperatureExit()
{
    runStep(&model::Calculator::leaveFlueGasTemperature);
}

void TCalculator::TempUnitsExit()
{
    runStep(&model::Calculator::leaveTempUnits);
}

void TCalculator::PercentOxygenExit()
{
    runStep(&model::Calculator::leavePercentOxygen);
}

void TCalculator::PercentCombustiblesExit()
{
    runStep(&model::Calculator::leavePercentCombustibles);
}

void TCalculator::TempUnitsChange()
{
    runStep(&model::Calculator::changeTempUnits);
}

void TCalculator::CombustionAirTemperatureExit()
{
    runStep(&model::Calculator::leaveCombustionAirTemperature);
}

void TCalculator::CombustibleSelectorChange()
{
    runStep(&model::Calculator::changeCombustibleSelector);
}

void TCalculator::OxygenBasisChange()
{
    runStep(&model::Calculator::changeOxygenBasis);
}

} // namespace ui
