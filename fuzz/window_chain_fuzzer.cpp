// The calculator window from typed texts to shown results, in several locales. The input gives the
// locale, the selectors' items (or text typed into them) and the texts of the nine input fields;
// the three Calculate buttons are then clicked in turn. After each click every result is either
// unchanged or a well-formed number of the locale in its form, every error that reached the error
// box is one of the program's messages, and the program can read back every number it wrote.
//
// An input is a locale byte (en_US, de_DE, fr_FR, ar_EG, C), a flags byte (bit 0: run the fields'
// exit checks first; bit 1: Calc What If a second time), one byte per selector (an item, no item, or
// a text typed into it), then the texts of the nine fields and of the typed selectors, separated by
// the byte 0x1F.
#include "fuzz/qt_fuzz_support.h"
#include "fuzz/shown_number.h"

#include "model/number_format.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"
#include "ui/calculator/calculator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzz_support::Chunks;

const QLocale kLocales[] = {
    QLocale(QLocale::English, QLocale::UnitedStates),
    QLocale(QLocale::German, QLocale::Germany),
    QLocale(QLocale::French, QLocale::France),
    QLocale(QLocale::Arabic, QLocale::Egypt),
    QLocale::c(),
};

// The input fields in the order their texts come in the input, with the text a missing one gets:
// the worked example of the what-if page, so that short inputs still reach every flow.
struct InputField {
    const char* name;
    const char* plainDefault;
};
constexpr InputField kInputs[] = {
    {"FlueGasTemperature", "600"}, {"PercentOxygen", "10.00"},   {"PercentCombustibles", "200"},
    {"BoilerRating", "500"},       {"HoursOfOperation", "8000"}, {"FiringRate", "70"},
    {"FuelCost", "5.00"},          {"DesiredOxygen", "3.00"},    {"DesiredCombustibles", "200"},
};
constexpr const char* kSelectors[] = {"FuelType",    "TempUnits",      "CombustibleSelector",
                                      "RatingUnits", "OperationUnits", "DesiredCombustibleSelector"};

struct Result {
    const char* name;
    shown::Form form;
};
constexpr Result kResults[] = {
    {"Efficiency", shown::Form::Fixed},         {"NewEfficiency", shown::Form::Fixed},
    {"FuelPerYear", shown::Form::Number},       {"NewFuel", shown::Form::Number},
    {"WhatIfConsumption", shown::Form::Number}, {"AnnualFuelCost", shown::Form::Currency},
    {"NewCost", shown::Form::Currency},         {"Savings", shown::Form::Currency},
    {"WhatIfCost", shown::Form::Currency},
};
// Labels that show an efficiency followed by " %".
constexpr const char* kEfficiencyCopies[] = {"EfficiencyLabel", "WhatIfEfficiency"};

QStringList& errors()
{
    static QStringList shownErrors;
    return shownErrors;
}

ui::TCalculator& calculator()
{
    static ui::TCalculator* window = [] {
        fuzz_support::startApplication();
        platform::setErrorSinkForTesting([](const QString& message) { errors() << message; });
        auto* created = new ui::TCalculator; // lives as long as the process, as the program's does
        created->Show();
        return created;
    }();
    return *window;
}

QString textOf(const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto* edit = calculator().findChild<QLineEdit*>(objectName))
        return edit->text();
    if (auto* label = calculator().findChild<QLabel*>(objectName))
        return label->text();
    fuzz_support::fail("no control named", QString::fromLatin1(name));
}

void setTextOf(const char* name, const QString& text)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto* edit = calculator().findChild<QLineEdit*>(objectName))
        edit->setText(text);
    else if (auto* label = calculator().findChild<QLabel*>(objectName))
        label->setText(text);
}

// The messages the program shows. A conversion error quotes a text the flow read; a very long
// text may be cut short with an ellipsis.
bool isProgramMessage(const QString& message, const QStringList& readTexts)
{
    static const QRegularExpression conversion(QStringLiteral("^'(.*)' is not a valid floating point value$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression noItem(
        QStringLiteral("^\"(.*)\" is not an item of the [a-z ]+ list\\. Choose one of its items\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QStringList arithmetic = {QStringLiteral("Floating point division by zero"),
                                           QStringLiteral("Invalid floating point operation"),
                                           QStringLiteral("Floating point overflow")};
    if (arithmetic.contains(message) || noItem.match(message).hasMatch())
        return true;
    const auto match = conversion.match(message);
    if (!match.hasMatch())
        return false;
    const QString quoted = match.captured(1);
    for (QString text : readTexts) {
        // Quoted as the program quotes a typed text: a NUL as a visible sign, bidirectional
        // controls held in an isolate.
        text = QString::fromStdString(model::visibleText(text.toStdString()));
        if (quoted == text)
            return true;
        for (const QString& ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")})
            if (quoted.endsWith(ellipsis) && text.startsWith(quoted.chopped(ellipsis.size())))
                return true;
    }
    return false;
}

void clickAndCheck(const char* buttonName, const QLocale& locale)
{
    ui::TCalculator& window = calculator();
    QStringList before;
    for (const Result& result : kResults)
        before << textOf(result.name);
    // Everything a flow may read as a number: the inputs and the efficiencies it wrote itself.
    QStringList readTexts;
    for (const InputField& input : kInputs)
        readTexts << textOf(input.name);
    for (const char* selector : kSelectors) // named in the message when it names no item
        readTexts << window.findChild<QComboBox*>(QString::fromLatin1(selector))->currentText();
    const QString efficiencyBefore = textOf("Efficiency");
    const QString newEfficiencyBefore = textOf("NewEfficiency");
    readTexts << efficiencyBefore << newEfficiencyBefore;
    const auto errorsBefore = errors().size();

    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    if (!button)
        fuzz_support::fail("no button", QString::fromLatin1(buttonName));
    button->click();

    const QStringList newErrors = errors().mid(errorsBefore);
    if (newErrors.size() > 1)
        fuzz_support::fail("one click showed several errors", newErrors.join(QStringLiteral(" | ")));
    // Calc What If reads back the efficiency it has just written.
    const QStringList ownResults = {efficiencyBefore, newEfficiencyBefore, textOf("NewEfficiency")};
    readTexts << ownResults.last();
    for (const QString& message : newErrors) {
        // The program must read back what it wrote itself.
        for (const QString& own : ownResults)
            if (!own.isEmpty() && message.startsWith(QStringLiteral("'%1' ").arg(own)) &&
                !readTexts.mid(0, std::size(kInputs)).contains(own))
                fuzz_support::fail("the program could not read its own result", message);
        if (!isProgramMessage(message, readTexts))
            fuzz_support::fail("not one of the program's messages", message);
    }
    for (std::size_t i = 0; i < std::size(kResults); ++i) {
        const QString now = textOf(kResults[i].name);
        if (now == before[static_cast<qsizetype>(i)])
            continue;
        QString why;
        if (!shown::read(now, locale, kResults[i].form, &why))
            fuzz_support::fail("a result that is not a number of the locale",
                               QStringLiteral("%1 = \"%2\" in %3: %4")
                                   .arg(QString::fromLatin1(kResults[i].name), now, locale.name(), why));
    }
    if (newErrors.isEmpty() && QLatin1String(buttonName) == QLatin1String("Button1"))
        for (const char* copy : kEfficiencyCopies)
            if (textOf(copy) != textOf("Efficiency") + QStringLiteral(" %"))
                fuzz_support::fail("efficiency copied wrongly", textOf(copy));
    if (newErrors.isEmpty() && QLatin1String(buttonName) == QLatin1String("Button2")) {
        if (textOf("FuelPerYear").isEmpty() || textOf("AnnualFuelCost").isEmpty())
            fuzz_support::fail("a fuel cost without its results", textOf("AnnualFuelCost"));
        if (textOf("WhatIfConsumption") != textOf("FuelPerYear") || textOf("WhatIfCost") != textOf("AnnualFuelCost"))
            fuzz_support::fail("current figures copied wrongly", textOf("WhatIfCost"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ui::TCalculator& window = calculator();
    errors().clear();
    Chunks in(data, size);
    const QLocale& locale = kLocales[in.byte() % std::size(kLocales)];
    QLocale::setDefault(locale);
    const std::uint8_t flags = in.byte();
    std::uint8_t choices[std::size(kSelectors)];
    for (std::uint8_t& choice : choices)
        choice = in.byte();

    // Each input starts from the same window state, so that a crash replays from its input alone.
    for (const Result& result : kResults)
        setTextOf(result.name, QString());
    for (const char* copy : kEfficiencyCopies)
        setTextOf(copy, QString());
    window.model().efficiencyCalculated = false;
    window.model().currentAnnualCost = 0;
    for (const InputField& input : kInputs)
        setTextOf(input.name, in.hasText() ? in.text() : platform::programNumber(input.plainDefault));
    for (std::size_t i = 0; i < std::size(kSelectors); ++i) {
        auto* selector = window.findChild<platform::Selector*>(QString::fromLatin1(kSelectors[i]));
        const int count = selector->count();
        const int choice = choices[i] % (count + 2);
        if (choice < count) {
            selector->setItemIndex(choice);
        } else if (choice == count) {
            selector->setItemIndex(-1);
        } else {
            // Typed into the selector's text: picks the item it names, or none.
            const QString typed = in.text();
            selector->lineEdit()->setText(typed);
            Q_EMIT selector->lineEdit()->textEdited(typed);
        }
    }
    if (flags & 1) {
        // The exit checks, as leaving each field would run them.
        for (void (ui::TCalculator::*check)() :
             {&ui::TCalculator::FlueGasTemperatureExit, &ui::TCalculator::TempUnitsExit,
              &ui::TCalculator::PercentOxygenExit, &ui::TCalculator::PercentCombustiblesExit,
              &ui::TCalculator::DesiredOxygenExit, &ui::TCalculator::DesiredCombustiblesExit})
            platform::guarded([&] { (window.*check)(); });
    }
    clickAndCheck("Button1", locale);
    clickAndCheck("Button2", locale);
    clickAndCheck("Button3", locale);
    if (flags & 2) // a second round on the results of the first
        clickAndCheck("Button3", locale);
    return 0;
}
