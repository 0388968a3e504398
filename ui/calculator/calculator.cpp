#include "ui/calculator/calculator.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "calc/annual_fuel.h"
#include "calc/efficiency.h"
#include "calc/what_if.h"
#include "content/content.h"
#include "content/settings.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/numbertext.h"
#include "platform/printing.h"

#include <QFrame>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <stdexcept>

namespace ui {

using calc::Extended;
using platform::Face;
using platform::fontPx;
using platform::place;
using platform::programNumber;
using platform::strToFloat;

namespace {

constexpr int kPageEfficiency = 0;
constexpr int kPageFuelCost = 1;
constexpr int kPageWhatIf = 2;
constexpr int kPageAssumptions = 3;
const std::array<QString, 4> kPageNames = {QStringLiteral("Efficiency"), QStringLiteral("FuelCost"),
                                           QStringLiteral("WhatIf"), QStringLiteral("Assumptions")};

// Unit texts by fuel, in the order of the fuel selector's items.
struct FuelUnitTexts {
    const char* priceUnit;
    const char* consumptionUnit;
};
constexpr std::array<FuelUnitTexts, 4> kFuelUnits = {{
    {"per 1000 cu. ft.", "cu. ft."},
    {"per Gallon", "Gallons"},
    {"per Gallon", "Gallons"},
    {"per Ton", "Tons"},
}};

// A selector read by a flow must have one of its items selected: its typed text may name none.
// Computing on without it would use a value that was never set, so the flow stops here.
class NoItemSelected : public std::runtime_error {
public:
    NoItemSelected(const platform::Selector* selector, const QString& listName)
        : std::runtime_error(
              platform::errorMessage(QStringLiteral("\"%1\" is not an item of the %2 list. Choose one of its items.")
                                         .arg(selector->currentText(), listName)))
    {
    }
};

int requireItem(const platform::Selector* selector, const QString& listName)
{
    if (selector->itemIndex() < 0)
        throw NoItemSelected(selector, listName);
    return selector->itemIndex();
}

bool isFuelIndex(int index)
{
    return index >= 0 && index < 4;
}

// The checks of the input fields, one routine per rule, shared by the Efficiency and What If pages.
// Each replaces an empty text by its default and an out-of-range number by the bound, and writes
// nothing else. A text that is not a number stops the check with the conversion error.

void checkTemperature(platform::EditField* field)
{
    if (field->text().isEmpty())
        field->setText(programNumber("600"));
    if (strToFloat(field->text()) < 149)
        field->setText(programNumber("149"));
    if (strToFloat(field->text()) > 1000)
        field->setText(programNumber("1000"));
}

void checkTemperatureUnit(const platform::Selector* unit, platform::EditField* field)
{
    const auto index = unit->itemIndex();
    if (index == static_cast<int>(calc::TemperatureUnit::DegreesC) && strToFloat(field->text()) > 538)
        field->setText(programNumber("538"));
    if (index == static_cast<int>(calc::TemperatureUnit::DegreesF) && strToFloat(field->text()) < 300)
        field->setText(programNumber("300"));
}

void checkOxygen(platform::EditField* field, const platform::Selector* fuel)
{
    if (field->text().isEmpty())
        field->setText(programNumber("14.0"));
    const auto index = fuel->itemIndex();
    if (index == static_cast<int>(calc::FuelKind::NaturalGas) || index == static_cast<int>(calc::FuelKind::LightOil)) {
        if (strToFloat(field->text()) < 0.2L)
            field->setText(programNumber("0.2"));
    } else if (index == static_cast<int>(calc::FuelKind::HeavyOil) || index == static_cast<int>(calc::FuelKind::Coal)) {
        if (strToFloat(field->text()) < 0.4L)
            field->setText(programNumber("0.4"));
    }
    if (strToFloat(field->text()) > 14)
        field->setText(programNumber("14.00"));
}

void checkCombustibles(platform::EditField* field, const platform::Selector* unit)
{
    const bool percent = unit->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent);
    if (field->text().isEmpty())
        field->setText(programNumber(percent ? "1.00" : "10000"));
    if (strToFloat(field->text()) < 0)
        field->setText(programNumber("0.00"));
    if (percent) {
        if (strToFloat(field->text()) > 5)
            field->setText(programNumber("5.00"));
    } else if (strToFloat(field->text()) > 50000) {
        field->setText(programNumber("50000"));
    }
}

// Reads a field as a number and stores it as a working real, as the flows do with their readings.
Extended readStored(const QLineEdit* field)
{
    return calc::store(strToFloat(field->text()));
}

// The flue gas temperature in degrees F; without a unit selected the number counts as degrees F.
Extended temperatureF(const QLineEdit* field, const platform::Selector* unit)
{
    const Extended temperature = readStored(field);
    if (unit->itemIndex() == static_cast<int>(calc::TemperatureUnit::DegreesC))
        return calc::fahrenheitFromCelsius(temperature);
    return temperature;
}

// Combustibles in percent; without a unit selected the number counts as ppm.
Extended combustiblesPercent(const QLineEdit* field, const platform::Selector* unit)
{
    if (unit->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent))
        return readStored(field);
    return calc::percentFromPpm(readStored(field));
}

platform::Label* addLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, const QFont& font,
                          const QColor& color = Qt::black)
{
    auto* label = new platform::Label(parent, name, text);
    label->setFont(font);
    platform::setTextColor(label, color);
    label->move(x, y);
    label->setAutoSize(true);
    return label;
}

// The inner right edge of a result panel: its texts end before its border.
constexpr int kPanelInnerRight = 136;
// The space between a figure and the unit label after it, once the figure reaches the unit.
constexpr int kUnitGap = 3;

// A result label that follows its text from a fixed left edge, never past `right`.
platform::Label* addResult(QWidget* parent, const QString& name, const QString& text, int x, int y, int right)
{
    auto* label = addLabel(parent, name, text, x, y, fontPx(Face::MsSansSerif, 13, true), look::navy);
    label->setRightLimit(right);
    return label;
}

void styleInput(QWidget* input)
{
    input->setFont(fontPx(Face::MsSansSerif, 13, true));
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    input->setPalette(palette);
}

platform::ResultField* addResultField(QWidget* parent, const QString& name, int x, int y, int width, int height)
{
    auto* field = new platform::ResultField(parent, name);
    place(field, x, y, width, height);
    field->setFont(fontPx(Face::MsSansSerif, 13, true));
    // The figure stands on the line of the captions beside it, at the top of the field.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, look::silver);
    palette.setColor(QPalette::Text, look::navy);
    field->setPalette(palette);
    return field;
}

} // namespace

TCalculator::TCalculator()
    : Form(QStringLiteral("Calculator"), look::windowCaption(), QSize(482, 323), Border::Fixed, look::silver)
{
}

void TCalculator::createControls()
{
    setFont(fontPx(Face::System, 13));
    QWidget* area = client();

    Notebook1 = new platform::Notebook(area, QStringLiteral("Notebook1"));
    place(Notebook1, 0, 0, 482, 298);
    buildEfficiencyPage(Notebook1->addPage(kPageNames[kPageEfficiency]));
    buildFuelCostPage(Notebook1->addPage(kPageNames[kPageFuelCost]));
    buildWhatIfPage(Notebook1->addPage(kPageNames[kPageWhatIf]));
    buildAssumptionsPage(Notebook1->addPage(kPageNames[kPageAssumptions]));

    TabSet1 = new platform::TabSet(area, QStringLiteral("TabSet1"),
                                   {QStringLiteral("&Efficiency"), QStringLiteral("F&uel Cost"),
                                    QStringLiteral("&What If"), QStringLiteral("&Assumptions")});
    place(TabSet1, 0, 298, 482, 25);
    TabSet1->setFont(fontPx(Face::MsSansSerif, 11));
    TabSet1->setAccessibleName(QStringLiteral("Pages"));
    TabSet1->setAutoFillBackground(true);
    TabSet1->setStyleSheet(QStringLiteral("QTabBar { background: #C0C0C0; }"
                                          "QTabBar::tab { background: white; color: black; border: 1px solid gray;"
                                          " border-top: none; padding: 2px 10px; height: 14px; margin-right: -1px; }"
                                          "QTabBar::tab:selected { background: yellow; }"));
    TabSet1->onClick([this] { TabSet1Click(); });

    buildMenu();
    menuBar()->setAccessibleName(QStringLiteral("Calculator menu"));
    Notebook1->setAccessibleName(QStringLiteral("Calculator pages"));
    FormCreate();
}

void TCalculator::buildMenu()
{
    QMenu* file = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
    QAction* print = file->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("Print1"));
    QAction* mainMenu = file->addAction(QStringLiteral("&Main Menu"));
    mainMenu->setObjectName(QStringLiteral("MainMenu2"));
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    QAction* clear = addMenuCommand(QStringLiteral("&Clear Form"), QStringLiteral("ClearForm1"));
    QAction* about = addMenuCommand(QStringLiteral("&About"), QStringLiteral("About1"));

    const auto bind = [this](QAction* action, void (TCalculator::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { platform::guarded([&] { (this->*handler)(); }); });
    };
    bind(print, &TCalculator::Print1Click);
    bind(mainMenu, &TCalculator::MainMenu2Click);
    bind(exit, &TCalculator::Exit1Click);
    bind(clear, &TCalculator::ClearForm1Click);
    bind(about, &TCalculator::About1Click);
}

void TCalculator::buildEfficiencyPage(QWidget* page)
{
    const QFont label = fontPx(Face::MsSansSerif, 13);
    addLabel(page, QStringLiteral("Label7"), QStringLiteral("Fuel"), 16, 16, label);
    addLabel(page, QStringLiteral("Label4"), QStringLiteral("Flue Gas Temperature"), 16, 48, label);
    addLabel(page, QStringLiteral("Label5"), QStringLiteral("Percent Oxygen"), 16, 80, label);
    addLabel(page, QStringLiteral("Label6"), QStringLiteral("Combustibles"), 16, 112, label);
    addLabel(page, QStringLiteral("Label20"), QStringLiteral("Efficiency"), 96, 152, label);

    FuelType = new platform::Selector(page, QStringLiteral("FuelType"),
                                      {QStringLiteral("Natural Gas"), QStringLiteral("Light Oil"),
                                       QStringLiteral("Heavy Oil"), QStringLiteral("Coal")});
    place(FuelType, 168, 8, 153, 24);
    FlueGasTemperature = new platform::EditField(page, QStringLiteral("FlueGasTemperature"), programNumber("600"));
    place(FlueGasTemperature, 168, 40, 65, 24);
    TempUnits = new platform::Selector(page, QStringLiteral("TempUnits"),
                                       {QStringLiteral("Degrees F"), QStringLiteral("Degrees C")});
    place(TempUnits, 240, 40, 97, 24);
    PercentOxygen = new platform::EditField(page, QStringLiteral("PercentOxygen"), programNumber("10.00"));
    place(PercentOxygen, 168, 72, 65, 24);
    CombustibleSelector = new platform::Selector(page, QStringLiteral("CombustibleSelector"),
                                                 {QStringLiteral("Percent"), QStringLiteral("PPM")});
    place(CombustibleSelector, 240, 104, 97, 24);
    PercentCombustibles = new platform::EditField(page, QStringLiteral("PercentCombustibles"), programNumber("200"));
    place(PercentCombustibles, 168, 104, 65, 24);
    for (QWidget* input : std::initializer_list<QWidget*>{FuelType, FlueGasTemperature, TempUnits, PercentOxygen,
                                                          CombustibleSelector, PercentCombustibles})
        styleInput(input);

    Efficiency = addResultField(page, QStringLiteral("Efficiency"), 168, 152, 41, 24);
    auto* percent = addLabel(page, QStringLiteral("Label12"), QStringLiteral("%"), 208, 152,
                             fontPx(Face::MsSansSerif, 13, true), look::navy);

    Button1 = new platform::Button(page, QStringLiteral("Button1"), QStringLiteral("Calculate Efficiency"));
    place(Button1, 288, 152, 161, 25);
    Button1->setFont(fontPx(Face::MsSansSerif, 13));
    platform::setTextColor(Button1, look::navy);

    auto* note =
        new platform::Memo(page, QStringLiteral("Memo1"), content::text(QStringLiteral("efficiency_note.txt")));
    place(note, 8, 192, 457, 97);
    note->setFont(fontPx(Face::MsSansSerif, 11));
    note->setFocusPolicy(Qt::ClickFocus);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    FuelType->setAccessibleCaption(QStringLiteral("Fuel"));
    FlueGasTemperature->setAccessibleName(QStringLiteral("Flue Gas Temperature"));
    TempUnits->setAccessibleCaption(QStringLiteral("Flue gas temperature unit"));
    PercentOxygen->setAccessibleName(QStringLiteral("Percent Oxygen"));
    CombustibleSelector->setAccessibleCaption(QStringLiteral("Combustibles unit"));
    PercentCombustibles->setAccessibleName(QStringLiteral("Combustibles"));
    Efficiency->setAccessibleCaption(QStringLiteral("Efficiency"), percent);
    note->setAccessibleName(QStringLiteral("Method note"));

    QWidget::setTabOrder(FuelType, FlueGasTemperature);
    QWidget::setTabOrder(FlueGasTemperature, TempUnits);
    QWidget::setTabOrder(TempUnits, PercentOxygen);
    QWidget::setTabOrder(PercentOxygen, CombustibleSelector);
    QWidget::setTabOrder(CombustibleSelector, PercentCombustibles);
    QWidget::setTabOrder(PercentCombustibles, Button1);

    FuelType->onChange([this] { FuelTypeChange(); });
    FlueGasTemperature->onExit([this] { FlueGasTemperatureExit(); });
    TempUnits->onExit([this] { TempUnitsExit(); });
    PercentOxygen->onExit([this] { PercentOxygenExit(); });
    PercentCombustibles->onExit([this] { PercentCombustiblesExit(); });
    CombustibleSelector->onChange([this] { CombustibleSelectorChange(); });
    Button1->onClick([this] { Button1Click(); });
}

void TCalculator::buildFuelCostPage(QWidget* page)
{
    const QFont label = fontPx(Face::MsSansSerif, 13);
    addLabel(page, QStringLiteral("Label1"), QStringLiteral("Boiler Rating"), 16, 24, label);
    addLabel(page, QStringLiteral("Label3"), QStringLiteral("Hours of Operation"), 16, 56, label);
    addLabel(page, QStringLiteral("Label9"), QStringLiteral("Firing Rate (%)"), 16, 88, label);
    addLabel(page, QStringLiteral("Label11"), QStringLiteral("Fuel Cost ($)"), 16, 120, label);
    addLabel(page, QStringLiteral("Label13"), QStringLiteral("Efficiency"), 8, 208, label);
    addLabel(page, QStringLiteral("Label8"), QStringLiteral("Annual Fuel Consumption"), 8, 232, label);
    addLabel(page, QStringLiteral("Label2"), QStringLiteral("Annual Fuel Cost"), 8, 256, label);

    BoilerRating = new platform::EditField(page, QStringLiteral("BoilerRating"));
    place(BoilerRating, 168, 16, 65, 24);
    RatingUnits = new platform::Selector(page, QStringLiteral("RatingUnits"),
                                         {QStringLiteral("Horsepower"), QStringLiteral("lbs. of Steam per Hour"),
                                          QStringLiteral("BTU Output per Hour")});
    place(RatingUnits, 240, 16, 185, 24);
    HoursOfOperation = new platform::EditField(page, QStringLiteral("HoursOfOperation"));
    place(HoursOfOperation, 168, 48, 65, 24);
    OperationUnits =
        new platform::Selector(page, QStringLiteral("OperationUnits"),
                               {QStringLiteral("per Year"), QStringLiteral("per Month"), QStringLiteral("per Day")});
    place(OperationUnits, 240, 48, 97, 24);
    FiringRate = new platform::EditField(page, QStringLiteral("FiringRate"));
    place(FiringRate, 168, 80, 65, 24);
    FuelCost = new platform::EditField(page, QStringLiteral("FuelCost"));
    place(FuelCost, 168, 112, 65, 24);
    for (QWidget* input : std::initializer_list<QWidget*>{BoilerRating, RatingUnits, HoursOfOperation, OperationUnits,
                                                          FiringRate, FuelCost})
        styleInput(input);
    FuelUnits =
        addLabel(page, QStringLiteral("FuelUnits"), QString::fromLatin1(kFuelUnits[0].priceUnit), 240, 120, label);

    Button2 = new platform::Button(page, QStringLiteral("Button2"), QStringLiteral("Calculate Annual Fuel Cost"));
    place(Button2, 248, 152, 201, 25);
    Button2->setFont(label);

    EfficiencyLabel = addResult(page, QStringLiteral("EfficiencyLabel"), QStringLiteral("%"), 168, 208, 482);
    FuelPerYear = addResultField(page, QStringLiteral("FuelPerYear"), 168, 232, 97, 24);
    FuelConsumptionLabel = addLabel(page, QStringLiteral("FuelConsumptionLabel"),
                                    QString::fromLatin1(kFuelUnits[0].consumptionUnit), 272, 232, label);
    AnnualFuelCost = addResultField(page, QStringLiteral("AnnualFuelCost"), 168, 256, 97, 24);

    const QString hint = QStringLiteral("For the latest fuel pricing information by geographic location refer to %1.")
                             .arg(content::settings().fuelPriceWebAddress);
    auto* priceHint = addLabel(page, QStringLiteral("Label10"), hint, 8, 280, fontPx(Face::Arial, 12), look::navy);
    priceHint->resize(465, 15);

    BoilerRating->setAccessibleName(QStringLiteral("Boiler Rating"));
    RatingUnits->setAccessibleCaption(QStringLiteral("Boiler rating unit"));
    HoursOfOperation->setAccessibleName(QStringLiteral("Hours of Operation"));
    OperationUnits->setAccessibleCaption(QStringLiteral("Hours of operation period"));
    FiringRate->setAccessibleName(QStringLiteral("Firing Rate (%)"));
    FuelCost->setAccessibleName(QStringLiteral("Fuel Cost ($)"));
    FuelPerYear->setAccessibleCaption(QStringLiteral("Annual Fuel Consumption"), FuelConsumptionLabel);
    AnnualFuelCost->setAccessibleCaption(QStringLiteral("Annual Fuel Cost"));
    EfficiencyLabel->setAccessibleCaption(QStringLiteral("Efficiency"));
    FuelUnits->setAccessibleCaption(QStringLiteral("Fuel cost unit"));

    QWidget::setTabOrder(BoilerRating, RatingUnits);
    QWidget::setTabOrder(RatingUnits, HoursOfOperation);
    QWidget::setTabOrder(HoursOfOperation, OperationUnits);
    QWidget::setTabOrder(OperationUnits, FiringRate);
    QWidget::setTabOrder(FiringRate, FuelCost);
    QWidget::setTabOrder(FuelCost, Button2);

    Button2->onClick([this] { Button2Click(); });
}

void TCalculator::buildWhatIfPage(QWidget* page)
{
    const QFont label = fontPx(Face::MsSansSerif, 13);
    const QFont heading = fontPx(Face::MsSansSerif, 13, true, true);
    addLabel(page, QStringLiteral("Label16"), QStringLiteral("Current Statistics"), 176, 8, heading, look::red);
    addLabel(page, QStringLiteral("Label21"), QStringLiteral("What If Analysis"), 328, 8, heading, look::red);
    addLabel(page, QStringLiteral("Label26"), QStringLiteral("Current Oxygen "), 8, 32, label);
    addLabel(page, QStringLiteral("Label27"), QStringLiteral("Current Combustibles "), 8, 56, label);
    addLabel(page, QStringLiteral("Label17"), QStringLiteral("Efficiency"), 8, 80, label);
    addLabel(page, QStringLiteral("Label15"), QStringLiteral("Annual Fuel Consumption"), 8, 104, label);
    addLabel(page, QStringLiteral("Label14"), QStringLiteral("Annual Fuel Cost"), 8, 128, label);
    addLabel(page, QStringLiteral("Label18"), QStringLiteral("Annual Fuel Savings"), 8, 152, label);
    addLabel(page, QStringLiteral("Label28"), QStringLiteral("Desired Oxygen"), 8, 216, label);
    addLabel(page, QStringLiteral("Label29"), QStringLiteral("Desired Combustibles"), 8, 248, label);

    const auto addPanel = [page](const QString& name, int x) {
        auto* panel = new QFrame(page);
        panel->setObjectName(name);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        panel->setPalette(palette);
        place(panel, x, 24, 137, 161);
        return panel;
    };
    const auto addSavingsLabel = [](QWidget* panel, const QString& name, const QString& text) {
        auto* savings = new platform::Label(panel, name, text);
        savings->setFont(fontPx(Face::MsSansSerif, 13, true));
        platform::setTextColor(savings, look::navy);
        savings->setAlignment(Qt::AlignCenter);
        savings->setAutoFillBackground(true);
        savings->setShrinkToFit(true);
        QPalette palette = savings->palette();
        palette.setColor(QPalette::Window, look::yellow);
        savings->setPalette(palette);
        place(savings, 0, 128, 137, 16);
        return savings;
    };

    QFrame* current = addPanel(QStringLiteral("Panel1"), 168);
    current->setAccessibleName(QStringLiteral("Current Statistics"));
    CurrentOxygen = addResult(current, QStringLiteral("CurrentOxygen"), QString(), 14, 7, kPanelInnerRight);
    CurrentCombustibles =
        addResult(current, QStringLiteral("CurrentCombustibles"), QString(), 14, 31, kPanelInnerRight);
    WhatIfEfficiency =
        addResult(current, QStringLiteral("WhatIfEfficiency"), QStringLiteral("%"), 17, 55, kPanelInnerRight);
    WhatIfConsumption = addResult(current, QStringLiteral("WhatIfConsumption"), QString(), 6, 79, kPanelInnerRight);
    WhatIfLabel = addLabel(current, QStringLiteral("WhatIfLabel"), QString::fromLatin1(kFuelUnits[0].consumptionUnit),
                           90, 79, label);
    WhatIfConsumption->setFollower(WhatIfLabel, kUnitGap);
    WhatIfCost = addResult(current, QStringLiteral("WhatIfCost"), QString(), 6, 103, kPanelInnerRight);
    auto* currentSavings = addSavingsLabel(current, QStringLiteral("Label19"), QStringLiteral("$0.00"));

    QFrame* whatIf = addPanel(QStringLiteral("Panel2"), 320);
    whatIf->setAccessibleName(QStringLiteral("What If Analysis"));
    NewEfficiency = addResult(whatIf, QStringLiteral("NewEfficiency"), QString(), 16, 56, kPanelInnerRight);
    auto* newPercent = addLabel(whatIf, QStringLiteral("Label22"), QStringLiteral("%"), 56, 56,
                                fontPx(Face::System, 13, true), look::navy);
    NewEfficiency->setFollower(newPercent, kUnitGap);
    NewFuel = addResult(whatIf, QStringLiteral("NewFuel"), QString(), 8, 80, kPanelInnerRight);
    WhatIfLabel2 = addLabel(whatIf, QStringLiteral("WhatIfLabel2"), QString::fromLatin1(kFuelUnits[0].consumptionUnit),
                            90, 79, label);
    NewFuel->setFollower(WhatIfLabel2, kUnitGap);
    NewCost = addResult(whatIf, QStringLiteral("NewCost"), QString(), 8, 104, kPanelInnerRight);
    Savings = addSavingsLabel(whatIf, QStringLiteral("Savings"), QString());

    DesiredOxygen = new platform::EditField(page, QStringLiteral("DesiredOxygen"), programNumber("14.00"));
    place(DesiredOxygen, 112, 208, 57, 24);
    DesiredCombustibles = new platform::EditField(page, QStringLiteral("DesiredCombustibles"), programNumber("1.00"));
    place(DesiredCombustibles, 152, 240, 57, 24);
    DesiredCombustibleSelector = new platform::Selector(page, QStringLiteral("DesiredCombustibleSelector"),
                                                        {QStringLiteral("Percent"), QStringLiteral("PPM")});
    place(DesiredCombustibleSelector, 224, 240, 89, 24);
    for (QWidget* input :
         std::initializer_list<QWidget*>{DesiredOxygen, DesiredCombustibles, DesiredCombustibleSelector})
        styleInput(input);
    Button3 = new platform::Button(page, QStringLiteral("Button3"), QStringLiteral("Calc What If"));
    place(Button3, 344, 240, 113, 25);
    Button3->setFont(label);

    // Each figure reads as its row caption and its value, the unit after it where one stands beside it.
    CurrentOxygen->setAccessibleCaption(QStringLiteral("Current oxygen"));
    CurrentCombustibles->setAccessibleCaption(QStringLiteral("Current combustibles"));
    WhatIfEfficiency->setAccessibleCaption(QStringLiteral("Current efficiency"));
    WhatIfConsumption->setAccessibleCaption(QStringLiteral("Current annual fuel consumption"), WhatIfLabel);
    WhatIfCost->setAccessibleCaption(QStringLiteral("Current annual fuel cost"));
    currentSavings->setAccessibleCaption(QStringLiteral("Current annual fuel savings"));
    NewEfficiency->setAccessibleCaption(QStringLiteral("New efficiency"), newPercent);
    NewFuel->setAccessibleCaption(QStringLiteral("New annual fuel consumption"), WhatIfLabel2);
    NewCost->setAccessibleCaption(QStringLiteral("New annual fuel cost"));
    Savings->setAccessibleCaption(QStringLiteral("Annual fuel savings"));
    DesiredOxygen->setAccessibleName(QStringLiteral("Desired Oxygen"));
    DesiredCombustibles->setAccessibleName(QStringLiteral("Desired Combustibles"));
    DesiredCombustibleSelector->setAccessibleCaption(QStringLiteral("Desired combustibles unit"));

    QWidget::setTabOrder(DesiredOxygen, DesiredCombustibleSelector);
    QWidget::setTabOrder(DesiredCombustibleSelector, DesiredCombustibles);
    QWidget::setTabOrder(DesiredCombustibles, Button3);

    DesiredOxygen->onExit([this] { DesiredOxygenExit(); });
    DesiredCombustibles->onExit([this] { DesiredCombustiblesExit(); });
    Button3->onClick([this] { Button3Click(); });
}

void TCalculator::buildAssumptionsPage(QWidget* page)
{
    auto* memo = new platform::Memo(page, QStringLiteral("Memo2"), content::text(QStringLiteral("assumptions.txt")));
    place(memo, 0, 0, 481, 289);
    memo->setFont(fontPx(Face::MsSansSerif, 13));
    memo->setAccessibleName(QStringLiteral("Assumptions"));
}

// --- Window -------------------------------------------------------------------------------------

void TCalculator::FormCreate()
{
    Notebook1->setActivePage(kPageNames[kPageEfficiency]);
    FuelType->setItemIndex(static_cast<int>(calc::FuelKind::NaturalGas));
    RatingUnits->setItemIndex(static_cast<int>(calc::RatingUnit::Horsepower));
    OperationUnits->setItemIndex(static_cast<int>(calc::OperationPeriod::PerYear));
    TempUnits->setItemIndex(static_cast<int>(calc::TemperatureUnit::DegreesF));
    CombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Ppm));
    DesiredCombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Ppm));
    EfficiencyCalculated = false;
}

void TCalculator::TabSet1Click()
{
    // Until an efficiency has been calculated, every page but Efficiency is refused, silently.
    if (Efficiency->text().isEmpty()) {
        Notebook1->setActivePage(kPageNames[kPageEfficiency]);
        TabSet1->setTabIndex(kPageEfficiency);
        return;
    }
    const int index = TabSet1->currentIndex();
    if (index >= 0 && index < static_cast<int>(kPageNames.size()))
        Notebook1->setActivePage(kPageNames[static_cast<size_t>(index)]);
}

void TCalculator::Print1Click()
{
    platform::printWindowImage(client());
}

void TCalculator::ClearForm1Click()
{
    FuelType->setItemIndex(static_cast<int>(calc::FuelKind::NaturalGas));
    BoilerRating->clear();
    RatingUnits->setItemIndex(static_cast<int>(calc::RatingUnit::Horsepower));
    HoursOfOperation->clear();
    OperationUnits->setItemIndex(static_cast<int>(calc::OperationPeriod::PerYear));
    FlueGasTemperature->clear();
    TempUnits->setItemIndex(static_cast<int>(calc::TemperatureUnit::DegreesF));
    CombustibleSelector->setItemIndex(static_cast<int>(calc::CombustiblesUnit::Percent));
    PercentOxygen->clear();
    PercentCombustibles->clear();
}

void TCalculator::MainMenu2Click()
{
    follow(this, "MainMenu2Click");
}

void TCalculator::Exit1Click()
{
    follow(this, "Exit1Click");
}

void TCalculator::About1Click()
{
    follow(this, "About1Click");
}

void TCalculator::FormClose()
{
    follow(this, "FormClose");
}

// --- Efficiency page ----------------------------------------------------------------------------

void TCalculator::Button1Click()
{
    EfficiencyCalculated = true;
    const Extended temperature = temperatureF(FlueGasTemperature, TempUnits);
    const Extended oxygen = readStored(PercentOxygen);
    const Extended combustibles = combustiblesPercent(PercentCombustibles, CombustibleSelector);
    const int fuel = FuelType->itemIndex();
    if (isFuelIndex(fuel)) {
        const Extended efficiency =
            calc::computeEfficiency(static_cast<calc::FuelKind>(fuel), temperature, oxygen, combustibles);
        Efficiency->setText(platform::formatFixed(efficiency, 5, 1));
    }
    const QString shown = Efficiency->text() + QStringLiteral(" %");
    EfficiencyLabel->setText(shown);
    WhatIfEfficiency->setText(shown);
    CurrentOxygen->setText(PercentOxygen->text() + QStringLiteral(" %"));
    const bool percent = CombustibleSelector->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent);
    CurrentCombustibles->setText(PercentCombustibles->text() +
                                 (percent ? QStringLiteral(" %") : QStringLiteral(" PPM")));
    DesiredOxygen->setText(PercentOxygen->text());
    DesiredCombustibles->setText(PercentCombustibles->text());
}

void TCalculator::FlueGasTemperatureExit()
{
    checkTemperature(FlueGasTemperature);
}

void TCalculator::TempUnitsExit()
{
    checkTemperatureUnit(TempUnits, FlueGasTemperature);
}

void TCalculator::PercentOxygenExit()
{
    checkOxygen(PercentOxygen, FuelType);
}

void TCalculator::PercentCombustiblesExit()
{
    checkCombustibles(PercentCombustibles, CombustibleSelector);
}

void TCalculator::CombustibleSelectorChange()
{
    checkCombustibles(PercentCombustibles, CombustibleSelector);
    DesiredCombustibleSelector->setItemIndex(CombustibleSelector->itemIndex());
}

// --- Fuel Cost page -----------------------------------------------------------------------------

void TCalculator::FuelTypeChange()
{
    const int fuel = FuelType->itemIndex();
    if (!isFuelIndex(fuel))
        return;
    const FuelUnitTexts& units = kFuelUnits[static_cast<size_t>(fuel)];
    FuelUnits->setText(QString::fromLatin1(units.priceUnit));
    FuelConsumptionLabel->setText(QString::fromLatin1(units.consumptionUnit));
    WhatIfLabel->setText(QString::fromLatin1(units.consumptionUnit));
    WhatIfLabel2->setText(QString::fromLatin1(units.consumptionUnit));
}

TCalculator::Consumption TCalculator::consumptionFromBoilerData(const QString& efficiencyText)
{
    // Each step runs as soon as its inputs are read, so the first bad field in reading order is the
    // one named, and a failure keeps what the steps before it wrote.
    const auto ratingUnit =
        static_cast<calc::RatingUnit>(requireItem(RatingUnits, QStringLiteral("boiler rating unit")));
    const Extended output = calc::boilerOutput(strToFloat(BoilerRating->text()), ratingUnit);
    const Extended input = calc::heatInput(output, strToFloat(efficiencyText));
    const auto fuel = static_cast<calc::FuelKind>(requireItem(FuelType, QStringLiteral("fuel")));
    const Extended fuelPerHour = calc::hourlyFuel(input, fuel);
    const auto period =
        static_cast<calc::OperationPeriod>(requireItem(OperationUnits, QStringLiteral("hours of operation period")));
    const Extended hoursPerYear = calc::annualHours(strToFloat(HoursOfOperation->text()), period);
    return {fuel, calc::annualConsumption(hoursPerYear, fuelPerHour, strToFloat(FiringRate->text()), fuel)};
}

void TCalculator::Button2Click()
{
    // The efficiency as shown, with one decimal, not a more precise value.
    const Consumption consumption = consumptionFromBoilerData(Efficiency->text());
    FuelPerYear->setText(platform::formatNumber(consumption.perYear, 15, 0));
    const Extended cost = calc::annualCost(consumption.perYear, strToFloat(FuelCost->text()), consumption.fuel);
    CurrentAnnualCost = calc::store(cost);
    AnnualFuelCost->setText(platform::formatCurrency(cost, 15, 0));
    WhatIfEfficiency->setText(EfficiencyLabel->text());
    WhatIfConsumption->setText(FuelPerYear->text());
    WhatIfCost->setText(AnnualFuelCost->text());
}

// --- What If page -------------------------------------------------------------------------------

void TCalculator::Button3Click()
{
    const int fuelIndex = FuelType->itemIndex();
    if (EfficiencyCalculated && !DesiredOxygen->text().isEmpty() && !DesiredCombustibles->text().isEmpty()) {
        const Extended temperature = temperatureF(FlueGasTemperature, TempUnits);
        const Extended oxygen = readStored(DesiredOxygen);
        const Extended combustibles = combustiblesPercent(DesiredCombustibles, DesiredCombustibleSelector);
        if (isFuelIndex(fuelIndex)) {
            const Extended efficiency =
                calc::computeEfficiency(static_cast<calc::FuelKind>(fuelIndex), temperature, oxygen, combustibles);
            NewEfficiency->setText(platform::formatFixed(efficiency, 5, 1));
        }
    }
    // The new efficiency as shown, read back: the new costs come from a one-decimal efficiency, as
    // the current ones do.
    const Consumption consumption = consumptionFromBoilerData(NewEfficiency->text());
    NewFuel->setText(platform::formatNumber(consumption.perYear, 15, 0));
    const Extended cost = calc::annualCost(consumption.perYear, strToFloat(FuelCost->text()), consumption.fuel);
    const Extended savings = calc::annualSavings(CurrentAnnualCost, cost);
    Savings->setText(platform::formatCurrency(savings, 15, 0));
    NewCost->setText(platform::formatCurrency(cost, 15, 0));
}

void TCalculator::DesiredOxygenExit()
{
    checkOxygen(DesiredOxygen, FuelType);
}

void TCalculator::DesiredCombustiblesExit()
{
    checkCombustibles(DesiredCombustibles, DesiredCombustibleSelector);
}

} // namespace ui
