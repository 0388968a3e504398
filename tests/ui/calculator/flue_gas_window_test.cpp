// Oxygen as analyzers read it: a dry reading beside a wet one, and the excess air, CO2 and air-free
// combustibles shown beside the efficiency, driven through the calculator as a user drives it.
#include "tests/support/calculator_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "calc/flue_gas.h"
#include "platform/numbertext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using namespace testing_support;

namespace {

constexpr int kWet = 0;
constexpr int kDry = 1;

class FlueGasWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openCalculator();
    }

    // Calculate Efficiency on a reading, the oxygen on the given basis.
    QString efficiencyAt(int fuel, const char* temperature, const QString& oxygen, int basis, const char* ppm)
    {
        clickTab(0);
        choose("FuelType", fuel);
        enter("FlueGasTemperature", temperature);
        enter("PercentOxygen", oxygen);
        choose("OxygenBasis", basis);
        enter("PercentCombustibles", ppm);
        click("Button1");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        return text("Efficiency");
    }

    // The worked boiler on the Fuel Cost page, then Calc What If at the desired oxygen and basis.
    QString savingsAt(const char* desiredOxygen, int basis)
    {
        enterBoiler("500", 0, "8000", 0, "70", "5.00");
        click("Button2");
        clickTab(2);
        enter("DesiredOxygen", desiredOxygen);
        choose("DesiredOxygenBasis", basis);
        click("Button3");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        return text("Savings");
    }
};

// A dry reading and the wet reading of the same flue gas, rounded to the field's two decimals, give
// the same efficiency to the shown digit, on each fuel and across the oxygen's range.
TEST_F(FlueGasWindowTest, dry_and_wet_readings_of_the_same_flue_gas_give_the_same_efficiency)
{
    const struct {
        int fuel;
        const char* temperature;
        const char* dryOxygen;
        const char* ppm;
    } cases[] = {
        {0, "600", "3.00", "200"}, {0, "350", "6.50", "0"},   {1, "500", "2.00", "100"},
        {1, "700", "10.00", "50"}, {2, "450", "4.00", "400"}, {3, "800", "8.00", "1000"},
    };
    for (const auto& c : cases) {
        const QString dry = QString::fromLatin1(c.dryOxygen);
        const calc::Extended wetValue = calc::wetOxygenFromDry(static_cast<calc::FuelKind>(c.fuel), dry.toDouble());
        const QString wet = platform::formatFixed(wetValue, 15, 2);
        SCOPED_TRACE(("fuel " + QString::number(c.fuel) + ", " + dry + " % dry = " + wet + " % wet").toStdString());
        const QString fromDry = efficiencyAt(c.fuel, c.temperature, dry, kDry, c.ppm);
        const QString fromWet = efficiencyAt(c.fuel, c.temperature, wet, kWet, c.ppm);
        EXPECT_EQ(fromDry, fromWet);
        EXPECT_NE(efficiencyAt(c.fuel, c.temperature, dry, kWet, c.ppm), fromDry) << "the basis makes a difference";
    }
}

// Typed as they stand, the dry readings of the worked example overstate the savings; taken as dry,
// they give the savings of the same readings converted to wet.
TEST_F(FlueGasWindowTest, dry_readings_taken_as_dry_give_the_savings_of_their_wet_equivalents)
{
    efficiencyAt(0, "600", "6.50", kDry, "200");
    const QString dryTaken = savingsAt("3.00", kDry);
    const QString wet6 = platform::formatFixed(calc::wetOxygenFromDry(calc::FuelKind::NaturalGas, 6.5L), 15, 2);
    const QString wet3 = platform::formatFixed(calc::wetOxygenFromDry(calc::FuelKind::NaturalGas, 3.0L), 15, 2);
    ASSERT_EQ(wet3, "2.53");
    efficiencyAt(0, "600", wet6, kWet, "200");
    EXPECT_EQ(savingsAt(wet3.toLatin1().constData(), kWet), dryTaken);
    efficiencyAt(0, "600", "6.50", kWet, "200");
    const QString typedAsWet = savingsAt("3.00", kWet);
    const auto dollars = [](QString s) { return s.remove('$').remove(',').toDouble(); };
    EXPECT_GT(dollars(typedAsWet), 1.15 * dollars(dryTaken))
        << typedAsWet.toStdString() << " vs " << dryTaken.toStdString();
}

// The figures beside the efficiency, against values worked by hand:
//   3.00 % dry: excess air 3 / 17.9 = 16.76 %, CO2 (1040 / 8710) 100 (17.9 / 20.9) = 10.23 %,
//   air-free 200 ppm x 20.9 / 17.9 = 233.5 ppm;
//   10.00 % wet natural gas is 11.030 % dry (20.9 Fw 10 / (20.9 Fd + 10 (Fw - Fd))): excess air
//   111.76 %, CO2 5.64 %, air-free 423.5 ppm.
TEST_F(FlueGasWindowTest, excess_air_co2_and_air_free_combustibles_stand_beside_each_efficiency)
{
    efficiencyAt(0, "600", "3.00", kDry, "200");
    EXPECT_EQ(text("ExcessAir"), "16.8 %");
    EXPECT_EQ(text("CarbonDioxide"), "10.2 %");
    EXPECT_EQ(text("AirFreeCombustibles"), "234 PPM");

    efficiencyAt(0, "600", "10.00", kWet, "200");
    EXPECT_EQ(text("ExcessAir"), "111.8 %");
    EXPECT_EQ(text("CarbonDioxide"), "5.6 %");
    EXPECT_EQ(text("AirFreeCombustibles"), "424 PPM");

    // The What If page shows them for the desired reading.
    savingsAt("3.00", kDry);
    EXPECT_EQ(text("DesiredExcessAir"), "16.8 %");
    EXPECT_EQ(text("DesiredCarbonDioxide"), "10.2 %");
    EXPECT_EQ(text("DesiredAirFreeCombustibles"), "234 PPM");

    // Combustibles in percent have no air-free figure: caption and value are hidden.
    clickTab(0);
    choose("CombustibleSelector", 0);
    enter("PercentCombustibles", "0.05");
    click("Button1");
    EXPECT_EQ(text("ExcessAir"), "111.8 %");
    EXPECT_TRUE(w("AirFreeCombustibles")->isHidden());
    EXPECT_TRUE(w("AirFreeCaption")->isHidden());
    clickTab(2);
    click("Button3");
    EXPECT_TRUE(w("DesiredAirFreeCombustibles")->isHidden());
    EXPECT_TRUE(w("DesiredAirFreeCaption")->isHidden());
}

TEST_F(FlueGasWindowTest, the_what_if_basis_follows_the_current_one_and_clear_form_returns_to_wet)
{
    EXPECT_EQ(selector("OxygenBasis")->itemIndex(), kWet);
    EXPECT_EQ(selector("DesiredOxygenBasis")->itemIndex(), kWet);
    choose("OxygenBasis", kDry);
    EXPECT_EQ(selector("DesiredOxygenBasis")->itemIndex(), kDry);
    choose("DesiredOxygenBasis", kWet);
    click("Button1"); // copies the current reading on as the desired one, basis and all
    EXPECT_EQ(selector("DesiredOxygenBasis")->itemIndex(), kDry);
    EXPECT_EQ(text("CurrentOxygen"), "10.00 % dry");

    calculator->ClearForm1Click();
    EXPECT_EQ(selector("OxygenBasis")->itemIndex(), kWet);
}

// A basis typed into the selector that names neither item stops the flow with a message, rather
// than being taken for either.
TEST_F(FlueGasWindowTest, a_typed_basis_that_names_no_item_stops_the_calculation)
{
    click("Button1");
    const QString before = text("Efficiency");
    typeInSelector("OxygenBasis", "Damp");
    enter("PercentOxygen", "3.00");
    click("Button1");
    EXPECT_EQ(lastError(), "\"Damp\" is not an item of the oxygen basis list. Choose one of its items.");
    EXPECT_EQ(text("Efficiency"), before);
}

// The bases come after the inputs in the Tab order: the inputs keep the order they had.
TEST_F(FlueGasWindowTest, tab_reaches_each_basis_after_the_pages_button)
{
    click("Button1");
    for (const auto& [tab, from, to] :
         {std::tuple{0, "Button1", "OxygenBasis"}, {2, "Button3", "DesiredOxygenBasis"}}) {
        clickTab(tab);
        w(from)->setFocus(Qt::TabFocusReason);
        leave();
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), to);
    }
}

// Result texts are selected with the mouse and copied with the keyboard, as a user takes a figure
// into another program.
TEST_F(FlueGasWindowTest, result_texts_are_selected_with_the_mouse_and_copied_with_the_keyboard)
{
    efficiencyAt(0, "600", "3.00", kDry, "200");
    savingsAt("2.00", kDry);
    for (const auto& [tab, name] : {std::pair{0, "ExcessAir"},
                                    {2, "NewEfficiency"},
                                    {2, "Savings"},
                                    {2, "NewFuel"},
                                    {1, "EfficiencyLabel"},
                                    {2, "DesiredAirFreeCombustibles"}}) {
        clickTab(tab);
        auto* label = child<QLabel>(calculator.get(), name);
        ASSERT_FALSE(label->text().isEmpty()) << name;
        QGuiApplication::clipboard()->clear();
        // Dragged across from before its first letter to past its last.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, label->height() / 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(label->width() - 1, label->height() / 2.0),
                         label->mapToGlobal(QPointF(label->width() - 1, label->height() / 2.0)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, label->height() / 2));
        EXPECT_TRUE(label->hasFocus()) << name;
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), label->text()) << name;
    }
}


// The figures at the foot of the What If page say that they are the desired reading's: each caption
// names it, stands above its figure in a column of its own, and is drawn whole.
TEST_F(FlueGasWindowTest, the_what_if_figures_are_captioned_as_the_desired_readings)
{
    efficiencyAt(0, "600", "3.00", kDry, "200");
    savingsAt("2.00", kDry);
    const struct {
        const char* caption;
        const char* figure;
        const char* text;
    } columns[] = {{"DesiredExcessAirCaption", "DesiredExcessAir", "Desired Excess Air"},
                   {"DesiredCarbonDioxideCaption", "DesiredCarbonDioxide", "Desired CO2 (dry)"},
                   {"DesiredAirFreeCaption", "DesiredAirFreeCombustibles", "Desired Air-free Combustibles"}};
    QRect previous;
    for (const auto& c : columns) {
        SCOPED_TRACE(c.text);
        QWidget* caption = w(c.caption);
        QWidget* figure = w(c.figure);
        EXPECT_EQ(text(c.caption), c.text);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_FALSE(text(c.figure).isEmpty());
        EXPECT_EQ(figure->x(), caption->x());
        EXPECT_GE(figure->y(), caption->geometry().bottom()) << "the figure under its caption";
        const QRect column = caption->geometry().united(figure->geometry());
        EXPECT_FALSE(column.intersects(previous)) << "the columns stand apart";
        previous = column;
    }
    EXPECT_EQ(clippedTexts(w("WhatIf")), QStringList{});
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
