#include "ui/calculator/calculator.h"

#include "ui/look.h"
#include "ui/routes.h"

#include "platform/fonts.h"
#include "platform/numbertext.h"
#include "platform/printing.h"
#include "platform/rows.h"

#include "ui/calculator/preferences.h"

#include "platform/errorbox.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

#include <array>

namespace ui {

using platform::Face;
using platform::fontPx;
using platform::Kind;

namespace {

constexpr int kPageEfficiency = 0;
constexpr int kPageFuelCost = 1;
constexpr int kPageWhatIf = 2;
constexpr int kPageAssumptions = 3;
// The notebook's page names, by the index of their tabs.
const std::array<QString, 4> kPageNames = {QStringLiteral("Efficiency"), QStringLiteral("FuelCost"),
                                           QStringLiteral("WhatIf"), QStringLiteral("Assumptions")};

} // namespace

QStringList itemList(std::span<const char* const> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

QString textOf(const model::Calculator& calculator, model::Text text)
{
    return QString::fromStdString(calculator.text(text));
}

TCalculator::TCalculator()
    : Form(QStringLiteral("Calculator"), look::windowCaption(), QSize(482, 323), Border::Fixed, look::silver)
{
    setAccessibleSubject(QStringLiteral("Calculator"));
}

TCalculator::~TCalculator() = default;

void TCalculator::createControls()
{
    // The pages start with a fresh calculator's texts, written as the user's locale writes numbers.
    m_model = model::Calculator(platform::numberFormat(), preferences::units());
    m_model.setCurrency(preferences::currency());
    // The window says on which basis its efficiency stands, in Copy Results and the reports too.
    m_model.sayBasis = true;
    setFont(fontPx(Face::System, 13));
    // The notebook and its pages first, then each page's controls, then the tab set and the menu: the
    // controls are made in the order of their rows, which is also the order the Tab key visits them.
    // A page's controls are a table of their own, as a page may share its name with one of them.
    // clang-format off
    const platform::Row notebook[] = {
        {.kind = Kind::Notebook, .name = "Notebook1", .place = {0, 0, 482, 298}, .accessibleName = "Calculator pages",
         .into = &Notebook1},
        {.kind = Kind::Page, .name = kPageNames[kPageEfficiency], .parent = "Notebook1"},
        {.kind = Kind::Page, .name = kPageNames[kPageFuelCost], .parent = "Notebook1"},
        {.kind = Kind::Page, .name = kPageNames[kPageWhatIf], .parent = "Notebook1"},
        {.kind = Kind::Page, .name = kPageNames[kPageAssumptions], .parent = "Notebook1"},
    };
    // clang-format on
    const platform::Controls pages = platform::build(*this, notebook);
    efficiency.build(pages.get(kPageNames[kPageEfficiency]), *this);
    fuelCost.build(pages.get(kPageNames[kPageFuelCost]), *this);
    whatIf.build(pages.get(kPageNames[kPageWhatIf]), *this);
    assumptions.build(pages.get(kPageNames[kPageAssumptions]), m_model.units());

    const platform::Style tabs = {.font = fontPx(Face::MsSansSerif, 11), .background = look::silver};
    // The results' commands come after the menu's first two, which keep their places.
    // clang-format off
    const platform::Row tabsAndMenu[] = {
        {.kind = Kind::TabSet, .name = "TabSet1", .place = {0, 298, 482, 25},
         .items = {"&Efficiency", "F&uel Cost", "&What If", "&Assumptions"},
         .style = tabs, .accessibleName = "Pages", .onClick = [this] { TabSet1Click(); }, .into = &TabSet1},
        {.kind = Kind::Menu, .name = "File1", .text = "&File"},
        {.kind = Kind::MenuCommand, .name = "Print1", .parent = "File1", .text = "&Print",
         .onClick = [this] { Print1Click(); }},
        {.kind = Kind::MenuCommand, .name = "MainMenu2", .parent = "File1", .text = "&Main Menu",
         .onClick = [this] { MainMenu2Click(); }},
        {.kind = Kind::MenuSeparator, .name = "N1", .parent = "File1"},
        {.kind = Kind::MenuCommand, .name = "CopyResults1", .parent = "File1", .text = "&Copy Results",
         .onClick = [this] { CopyResults1Click(); }},
        {.kind = Kind::MenuCommand, .name = "SaveReport1", .parent = "File1", .text = "&Save Report\u2026",
         .onClick = [this] { SaveReport1Click(); }},
        {.kind = Kind::MenuCommand, .name = "SaveReading1", .parent = "File1", .text = "Save Rea&ding\u2026",
         .onClick = [this] { SaveReading1Click(); }},
        {.kind = Kind::MenuCommand, .name = "Readings1", .parent = "File1", .text = "&Readings\u2026",
         .onClick = [this] { Readings1Click(); }},
        {.kind = Kind::MenuCommand, .name = "EfficiencyChart1", .parent = "File1", .text = "Efficiency C&hart\u2026",
         .onClick = [this] { EfficiencyChart1Click(); }},
        {.kind = Kind::MenuCommand, .name = "Emissions1", .parent = "File1", .text = "Em&issions\u2026",
         .onClick = [this] { Emissions1Click(); }},
        {.kind = Kind::MenuSeparator, .name = "N2", .parent = "File1"},
        {.kind = Kind::MenuCommand, .name = "Exit1", .parent = "File1", .text = "E&xit",
         .onClick = [this] { Exit1Click(); }},
        {.kind = Kind::MenuCommand, .name = "ClearForm1", .text = "&Clear Form",
         .onClick = [this] { ClearForm1Click(); }},
        {.kind = Kind::MenuCommand, .name = "About1", .text = "&About", .onClick = [this] { About1Click(); }},
        {.kind = Kind::Menu, .name = "Settings1", .text = "&Settings"},
    };
    // clang-format on
    platform::build(*this, tabsAndMenu);
    // The tabs hang below the pages: white, the chosen one yellow, on the window's silver.
    TabSet1->setStyleSheet(QStringLiteral("QTabBar { background: %1; }"
                                          "QTabBar::tab { background: white; color: black; border: 1px solid gray;"
                                          " border-top: none; padding: 2px 10px; height: 14px; margin-right: -1px; }"
                                          "QTabBar::tab:selected { background: %2; }")
                               .arg(look::silver.name(), look::yellow.name()));
    menuBar()->setAccessibleName(QStringLiteral("Calculator menu"));
    buildSettingsMenu();
    bindControls();
    FormCreate();
}

void TCalculator::buildSettingsMenu()
{
    // The units and the currency are choices of one of many: each a group of checkable commands,
    // the current one checked.
    auto* settings = findChild<QMenu*>(QStringLiteral("Settings1"));
    auto* units = new QActionGroup(settings);
    int n = 0;
    for (const model::Units& choice : model::unitChoices()) {
        QAction* action = settings->addAction(QString::fromStdString(model::unitsCaption(choice)));
        action->setObjectName(QStringLiteral("Units%1").arg(++n));
        action->setCheckable(true);
        action->setData(QString::fromStdString(model::unitsName(choice)));
        units->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] { platform::guarded([&] { UnitsClick(choice); }); });
    }
    settings->addSeparator();
    QMenu* currencyMenu = settings->addMenu(QStringLiteral("&Currency"));
    currencyMenu->setObjectName(QStringLiteral("Currency1"));
    auto* currencies = new QActionGroup(currencyMenu);
    const auto addCurrency = [&](const QString& caption, const model::Currency* currency) {
        QAction* action = currencyMenu->addAction(caption);
        action->setObjectName(currency ? QStringLiteral("Currency") + QString::fromLatin1(currency->code)
                                       : QStringLiteral("CurrencySystem"));
        action->setCheckable(true);
        action->setData(currency ? QString::fromLatin1(currency->code) : QString());
        currencies->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, currency] { platform::guarded([&] { CurrencyClick(currency); }); });
    };
    addCurrency(QStringLiteral("The System's"), nullptr);
    currencyMenu->addSeparator();
    for (const model::Currency& currency : model::currencies())
        addCurrency(QStringLiteral("%1 (%2), %3")
                        .arg(QString::fromLatin1(currency.code), QString::fromUtf8(currency.symbol),
                             QString::fromUtf8(currency.name)),
                    &currency);
}

void TCalculator::showUnits()
{
    // The rating's items are those of the units: replaced only when they differ, so that a choice
    // made in the list stays.
    platform::Selector* ratings = fuelCost.RatingUnits;
    const QStringList items = itemList(m_model.itemsOf(model::Choice::RatingUnits));
    QStringList shown;
    for (int i = 0; i < ratings->count(); ++i)
        shown << ratings->itemText(i);
    if (shown != items) {
        ratings->setItems(items);
        ratings->setItemIndex(m_model.selection(model::Choice::RatingUnits).index);
    }
    const QString price = QString::fromStdString(m_model.priceCaption());
    fuelCost.Label11->setText(price);
    fuelCost.FuelCost->setAccessibleName(price);
    whatIf.Label19->setText(QString::fromStdString(m_model.zeroSavingsText()));
    assumptions.showUnits(m_model.units());
    const QString unitsName = QString::fromStdString(model::unitsName(m_model.units()));
    const QString code = m_model.currency() ? QString::fromLatin1(m_model.currency()->code) : QString();
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName().startsWith(QLatin1String("Units")))
            action->setChecked(action->data().toString() == unitsName);
        else if (action->objectName().startsWith(QLatin1String("Currency")) && action->isCheckable())
            action->setChecked(action->data().toString() == code);
    }
}

void TCalculator::UnitsClick(const model::Units& units)
{
    if (units == m_model.units()) {
        showUnits();
        return;
    }
    copyToModel();
    const model::Outcome outcome = m_model.switchUnits(units);
    Q_EMIT calculated();
    // A switch the new units cannot hold leaves the form, and the choice, as they were.
    if (m_model.units() == units)
        preferences::setUnits(units);
    showOutcome(outcome);
    QStringList converted;
    for (const model::CheckNote& note : outcome.notes)
        converted << QString::fromStdString(model::conversionLine(note));
    if (!converted.isEmpty() && m_model.units() == units)
        platform::showInformation(QStringLiteral("The units are now %1. Converted to them:\n%2")
                                      .arg(QString::fromStdString(model::unitsCaption(units)), converted.join('\n')));
    if (outcome.error)
        throw std::runtime_error(*outcome.error);
}

void TCalculator::CurrencyClick(const model::Currency* currency)
{
    if (currency == m_model.currency()) {
        showUnits();
        return;
    }
    copyToModel();
    const model::Outcome outcome = m_model.switchCurrency(currency);
    preferences::setCurrency(currency);
    showOutcome(outcome);
    if (outcome.error)
        throw std::runtime_error(*outcome.error);
}

void TCalculator::bindControls()
{
    // A page may share its name with one of its controls ("Efficiency"): the text is the control's.
    // The emissions' texts are not on the pages: the Emissions window holds them.
    for (int i = 0; i < model::kPageTextCount; ++i) {
        const char* name = model::nameOf(static_cast<model::Text>(i));
        QWidget*& control = m_textControls[static_cast<size_t>(i)];
        for (QWidget* candidate : findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (qobject_cast<QLineEdit*>(candidate) || qobject_cast<platform::Label*>(candidate))
                control = candidate;
        }
        if (!control)
            qFatal("The calculator has no text control named %s", name);
    }
    for (int i = 0; i < model::kChoiceCount; ++i) {
        const char* name = model::nameOf(static_cast<model::Choice>(i));
        m_choiceControls[static_cast<size_t>(i)] = findChild<platform::Selector*>(QString::fromLatin1(name));
        if (!m_choiceControls[static_cast<size_t>(i)])
            qFatal("The calculator has no selector named %s", name);
    }
}

void TCalculator::FormCreate()
{
    showUnits();
    Notebook1->setActivePage(kPageNames[kPageEfficiency]);
    for (int i = 0; i < model::kChoiceCount; ++i)
        m_choiceControls[static_cast<size_t>(i)]->setItemIndex(m_model.selection(static_cast<model::Choice>(i)).index);
    m_model.efficiencyCalculated = false;
}

void TCalculator::copyToModel()
{
    m_model.setFormat(platform::numberFormat());
    for (int i = 0; i < model::kPageTextCount; ++i) {
        const QWidget* control = m_textControls[static_cast<size_t>(i)];
        const auto* field = qobject_cast<const QLineEdit*>(control);
        const QString text = field ? field->text() : static_cast<const QLabel*>(control)->text();
        m_model.setText(static_cast<model::Text>(i), text.toStdString());
    }
    for (int i = 0; i < model::kChoiceCount; ++i) {
        const platform::Selector* selector = m_choiceControls[static_cast<size_t>(i)];
        m_model.setSelection(static_cast<model::Choice>(i),
                             {selector->itemIndex(), selector->currentText().toStdString()});
    }
}

void TCalculator::runStep(model::Outcome (model::Calculator::*step)())
{
    copyToModel();
    const model::Outcome outcome = (m_model.*step)();
    showOutcome(outcome);
    if (step == &model::Calculator::calculateEfficiency || step == &model::Calculator::calculateWhatIf)
        Q_EMIT calculated();
    if (outcome.error)
        throw std::runtime_error(*outcome.error);
}

void TCalculator::showOutcome(const model::Outcome& outcome)
{
    // A step may have taken other units or another currency (a kept reading opened): the captions,
    // the rating's items and the menu follow first, so that the selections below name their items.
    showUnits();
    bool emissions = false;
    for (const model::Text written : outcome.texts) {
        if (!model::onCalculatorPages(written)) {
            emissions = true;
            continue;
        }
        QWidget* control = m_textControls[static_cast<size_t>(written)];
        const QString text = QString::fromStdString(m_model.text(written));
        if (auto* label = qobject_cast<platform::Label*>(control))
            label->setText(text);
        else if (text.isEmpty())
            static_cast<QLineEdit*>(control)->clear(); // as a user's delete: undo brings the text back
        else
            static_cast<QLineEdit*>(control)->setText(text);
    }
    for (const model::Choice chosen : outcome.choices)
        m_choiceControls[static_cast<size_t>(chosen)]->setItemIndex(m_model.selection(chosen).index);
    // The air-free figure and its caption show only beside combustibles in ppm.
    if (outcome.wrote(model::Text::AirFreeCombustibles))
        efficiency.flueGas.showAirFree(m_model.airFreeShown(model::Text::Efficiency));
    if (outcome.wrote(model::Text::DesiredAirFreeCombustibles))
        whatIf.flueGas.showAirFree(m_model.airFreeShown(model::Text::NewEfficiency));
    if (emissions)
        Q_EMIT emissionsWritten();
}

void TCalculator::TabSet1Click()
{
    // Until an efficiency has been calculated, every page but Efficiency is refused, silently.
    if (efficiency.Efficiency->text().isEmpty()) {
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
    m_reportHeader = {}; // the form no longer holds the kept reading the header named
    runStep(&model::Calculator::clearForm);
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

void TCalculator::EfficiencyChart1Click()
{
    Q_EMIT chartWanted();
}

void TCalculator::Emissions1Click()
{
    // The window edits the model's gas texts; the pages' texts go in first, as for a calculation.
    copyToModel();
    Q_EMIT emissionsWanted();
}

void TCalculator::FormClose()
{
    // The chart follows this calculator and the readings window opens readings in it: they go with it.
    Q_EMIT closing();
    follow(this, "FormClose");
}

} // namespace ui
