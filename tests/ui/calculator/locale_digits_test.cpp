// The calculator's results are the same digits whatever locale the system runs under, and whether
// the program's numbers follow the system's regional settings or US English. ctest runs this under
// several system locales (German and French with a decimal comma, Arabic with digits of its own),
// with the C library's locale set to them as a user's desktop would set it.
#include "tests/support/ui_fixture.h"

#include "platform/controls.h"
#include "platform/numbertext.h"
#include "ui/calculator/calculator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <clocale>
#include <vector>

using namespace testing_support;

namespace {

struct Shown {
    QString control;
    QString text;
};

// Drives a fresh calculator through the worked examples with every input typed as the current
// number locale writes it, and collects every result text in order.
class WorkedFlows {
public:
    WorkedFlows()
    {
        m_calculator.Show();
        QApplication::setActiveWindow(&m_calculator);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_calculator));
    }

    std::vector<Shown> run()
    {
        for (int fuel : {1, 2, 3, 0}) {
            choose("FuelType", fuel);
            click("Button1");
            record("Efficiency");
        }
        enterBoiler();
        click("Button2");
        record("FuelPerYear");
        record("AnnualFuelCost");
        clickTab(2);
        enter("DesiredOxygen", "3.00");
        click("Button3");
        for (const char* result : {"NewEfficiency", "NewFuel", "NewCost", "Savings"})
            record(result);
        enter("DesiredOxygen", "12");
        click("Button3");
        record("Savings");
        // The hot, lean corner: a negative efficiency, and the cost of coal in tons.
        clickTab(0);
        choose("FuelType", 3);
        enter("FlueGasTemperature", "1000");
        enter("PercentOxygen", "14");
        choose("CombustibleSelector", 0);
        enter("PercentCombustibles", "5");
        click("Button1");
        record("Efficiency");
        enter("PercentOxygen", "3");
        enter("PercentCombustibles", "0");
        click("Button1");
        clickTab(1);
        click("Button2");
        record("FuelPerYear");
        record("AnnualFuelCost");
        return m_shown;
    }

private:
    QWidget* control(const char* name) { return child<QWidget>(&m_calculator, name); }

    void record(const char* name)
    {
        // By type as well as name: the Efficiency page shares its name with its result field.
        const QString control = QString::fromLatin1(name);
        if (auto* label = m_calculator.findChild<QLabel*>(control))
            m_shown.push_back({control, label->text()});
        else
            m_shown.push_back({control, child<QLineEdit>(&m_calculator, name)->text()});
    }

    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    // Types one of the program's plain number texts as the locale writes it and leaves the field.
    void enter(const char* name, const char* plain)
    {
        auto* field = child<QLineEdit>(&m_calculator, name);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // Key by key, as a keyboard of the locale sends them; digits of other scripts are keys
        // that QTest cannot name, sent with their text.
        for (const QChar c : platform::programNumber(plain)) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    void choose(const char* name, int index)
    {
        auto* combo = child<platform::Selector>(&m_calculator, name);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    void clickTab(int index)
    {
        auto* tabs = child<QTabBar>(&m_calculator, "TabSet1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    void enterBoiler()
    {
        clickTab(1);
        enter("BoilerRating", "500");
        enter("HoursOfOperation", "8000");
        enter("FiringRate", "70");
        enter("FuelCost", "5.00");
    }

    ui::TCalculator m_calculator;
    std::vector<Shown> m_shown;
};

// The digits of a number text in 0 to 9, whatever digits the locale writes, and its sign.
QString digitsAndSign(const QString& text)
{
    QString digits;
    bool negative = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (c == u'-' || c == QChar(0x2212) || c == u'(')
            negative = true;
    }
    return (negative ? QStringLiteral("-") : QString()) + digits;
}

class LocaleDigits : public WindowTest {};

TEST_F(LocaleDigits, results_are_the_same_digits_under_the_system_locale_and_under_us_english)
{
    // The environment must really reach the C library; otherwise this test proves nothing.
    const QByteArray expectedPoint = qgetenv("VELTRIX_EXPECT_C_DECIMAL_POINT");
    if (!expectedPoint.isEmpty()) {
        ASSERT_EQ(QByteArray(std::localeconv()->decimal_point), expectedPoint);
    }

    std::vector<Shown> us;
    {
        WorkedFlows flows;
        us = flows.run();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral(" | ")).toStdString();
    const std::vector<QString> worked = {"74.9",        "75.3",     "75.8",     "69.8",        "134,283,668",
                                         "$671,418",    "77.5",     "120,941,935", "$604,710", "$66,709"};
    QStringList seen;
    for (const Shown& shown : us)
        seen << shown.control + QStringLiteral("=") + shown.text;
    ASSERT_GE(us.size(), worked.size()) << seen.join(QStringLiteral(", ")).toStdString();
    for (size_t i = 0; i < worked.size(); ++i)
        EXPECT_EQ(us[i].text, worked[i]) << us[i].control.toStdString();

    const QLocale system = QLocale::system();
    QLocale::setDefault(system);
    std::vector<Shown> local;
    {
        WorkedFlows flows;
        local = flows.run();
    }
    ASSERT_TRUE(errors.isEmpty()) << system.name().toStdString() << ": " << errors.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(local.size(), us.size());
    for (size_t i = 0; i < us.size(); ++i) {
        EXPECT_EQ(digitsAndSign(local[i].text), digitsAndSign(us[i].text))
            << local[i].control.toStdString() << " under " << system.name().toStdString() << ": "
            << local[i].text.toStdString() << " against " << us[i].text.toStdString();
        // And written as the locale writes that number itself.
        const QString digits = digitsAndSign(us[i].text);
        const QString& control = us[i].control;
        QString expected;
        if (control == u"Efficiency" || control == u"NewEfficiency")
            expected = system.toString(digits.toDouble() / 10, 'f', 1);
        else if (control == u"FuelPerYear" || control == u"NewFuel")
            expected = system.toString(digits.toLongLong());
        else
            expected = system.toCurrencyString(digits.toDouble(), QString(), 0);
        EXPECT_EQ(local[i].text, expected) << control.toStdString() << " under " << system.name().toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    return testing_support::runWindowTests(argc, argv);
}
