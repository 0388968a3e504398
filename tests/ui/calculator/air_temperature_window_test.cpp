// The combustion air temperature on the Efficiency page, driven as a user drives it: typed, left,
// converted with the temperature unit, taken by both efficiencies, refused past the flue gas
// temperature's range, cleared, copied, and whole on screen.
#include "tests/support/calculator_fixture.h"
#include "tests/support/visible_text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace testing_support;

namespace {

class AirTemperatureWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openCalculator();
    }

    QString efficiencyAt(const char* flue, const char* air)
    {
        clickTab(0);
        enter("FlueGasTemperature", flue);
        enter("CombustionAirTemperature", air);
        click("Button1");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        return text("Efficiency");
    }

    // The texts drawn cut short. Under the offscreen platform a closed drop-down list can take the
    // activation once events run; the calculator gets it back, as a user's click would give it.
    QStringList clipped()
    {
        QCoreApplication::processEvents();
        const QStringList cut = clippedTexts(calculator.get());
        if (QApplication::activeWindow() != calculator.get()) {
            QApplication::setActiveWindow(calculator.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(calculator.get()));
        }
        return cut;
    }
};

// Air at 90 F reads as the flue gas 30 F cooler at 60 F air, on the Efficiency and the What If page.
TEST_F(AirTemperatureWindowTest, air_at_90_F_gives_the_efficiency_of_the_flue_gas_30_F_cooler)
{
    EXPECT_EQ(text("CombustionAirTemperature"), "60");
    EXPECT_EQ(text("AirTemperatureUnit"), "Degrees F");
    const QString cooler = efficiencyAt("570", "60");
    const QString warmAir = efficiencyAt("600", "90");
    EXPECT_EQ(warmAir, cooler);
    EXPECT_NE(efficiencyAt("600", "60"), warmAir);

    // The What If page takes the same air: at the current readings, the current efficiency.
    efficiencyAt("600", "90");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    clickTab(2);
    click("Button3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("NewEfficiency"), warmAir);
    EXPECT_EQ(text("Savings"), "$0");
}

TEST_F(AirTemperatureWindowTest, leaving_bounds_it_a_unit_change_converts_it_and_clear_form_resets_it)
{
    enter("CombustionAirTemperature", "500");
    EXPECT_EQ(text("CombustionAirTemperature"), "400");
    enter("CombustionAirTemperature", "95");

    choose("TempUnits", 1);
    EXPECT_EQ(text("CombustionAirTemperature"), "35.0");
    EXPECT_EQ(text("AirTemperatureUnit"), "Degrees C");
    EXPECT_EQ(text("FlueGasTemperature"), "600") << "the flue gas temperature is not converted";
    EXPECT_TRUE(clipped().isEmpty()) << clipped().join('\n').toStdString();

    enter("CombustionAirTemperature", "");
    EXPECT_EQ(text("CombustionAirTemperature"), "15.6");
    choose("TempUnits", 0);
    EXPECT_EQ(text("CombustionAirTemperature"), "60");

    enter("CombustionAirTemperature", "-40");
    choose("TempUnits", 1);
    EXPECT_EQ(text("CombustionAirTemperature"), "-40.0");
    EXPECT_TRUE(clipped().isEmpty()) << clipped().join('\n').toStdString();

    triggerMenu("ClearForm1");
    EXPECT_EQ(text("CombustionAirTemperature"), "60");
    EXPECT_EQ(text("AirTemperatureUnit"), "Degrees F");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

// Past the flue gas temperature's range the error box names both temperatures and the efficiency
// stays as it was.
TEST_F(AirTemperatureWindowTest, a_shift_past_the_range_is_said_in_the_error_box)
{
    const QString before = efficiencyAt("600", "60");
    clickTab(0);
    enter("FlueGasTemperature", "350");
    enter("CombustionAirTemperature", "200");
    click("Button1");
    EXPECT_EQ(lastError(), "A flue gas temperature of 350 Degrees F with combustion air at 200 Degrees F counts as "
                           "210.0 Degrees F with air at 60 Degrees F, outside the 300 to 1000 Degrees F the "
                           "efficiency is worked out for. Check both temperatures.");
    EXPECT_EQ(text("Efficiency"), before);
}

// After the page's other stops, the air temperature is the last the Tab key reaches.
TEST_F(AirTemperatureWindowTest, tab_reaches_the_air_temperature_after_the_oxygen_basis)
{
    w("OxygenBasis")->setFocus(Qt::TabFocusReason);
    leave();
    QWidget* focus = QApplication::focusWidget();
    while (focus && focus->objectName().isEmpty())
        focus = focus->parentWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), "CombustionAirTemperature");
}

// Copy Results has the air temperature with its unit once it is other than the default.
TEST_F(AirTemperatureWindowTest, copy_results_has_a_set_air_temperature_after_the_flue_gas_temperature)
{
    efficiencyAt("600", "60");
    triggerMenu("CopyResults1");
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Combustion Air")));
    efficiencyAt("600", "75");
    triggerMenu("CopyResults1");
    const QString copied = QGuiApplication::clipboard()->text();
    const qsizetype flue = copied.indexOf(QStringLiteral("Flue Gas Temperature\t600\tDegrees F"));
    const qsizetype air = copied.indexOf(QStringLiteral("Combustion Air Temperature\t75\tDegrees F"));
    EXPECT_GE(flue, 0) << copied.toStdString();
    EXPECT_GT(air, flue) << copied.toStdString();
}

} // namespace
