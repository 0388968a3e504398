// The calculator window driven as a user drives it: by control name, with real key, focus and
// mouse events.
#include "tests/support/calculator_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/print_outbox.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/calculator/calculator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <ostream>
#include <vector>

using namespace testing_support;

namespace {

class CalculatorTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openCalculator();
    }
};

} // namespace

TEST_F(CalculatorTest, a_fresh_calculator_refuses_every_page_but_efficiency_silently)
{
    for (int tab : {1, 2, 3}) {
        clickTab(tab);
        EXPECT_EQ(page(), "Efficiency");
        EXPECT_EQ(child<QTabBar>(calculator.get(), "TabSet1")->currentIndex(), 0);
    }
    EXPECT_TRUE(errors.isEmpty());
    click("Button1");
    for (auto [tab, name] : {std::pair{1, "FuelCost"}, {2, "WhatIf"}, {3, "Assumptions"}, {0, "Efficiency"}}) {
        clickTab(tab);
        EXPECT_EQ(page(), name);
    }
    triggerMenu("ClearForm1");
    clickTab(2);
    EXPECT_EQ(page(), "WhatIf");
}

TEST_F(CalculatorTest, initial_calculation_for_each_fuel_and_what_it_hands_on)
{
    const char* expected[] = {"69.8", "74.9", "75.3", "75.8"};
    for (int fuel = 0; fuel < 4; ++fuel) {
        choose("FuelType", fuel);
        click("Button1");
        EXPECT_EQ(text("Efficiency"), expected[fuel]) << fuel;
        EXPECT_EQ(text("EfficiencyLabel"), QString(expected[fuel]) + " %");
        EXPECT_EQ(text("WhatIfEfficiency"), QString(expected[fuel]) + " %");
    }
    EXPECT_TRUE(calculator->model().efficiencyCalculated);
    EXPECT_EQ(text("CurrentOxygen"), "10.00 %");
    EXPECT_EQ(text("CurrentCombustibles"), "200 PPM");
    EXPECT_EQ(text("DesiredOxygen"), "10.00");
    EXPECT_EQ(text("DesiredCombustibles"), "200");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(CalculatorTest, temperature_and_combustibles_units_are_converted)
{
    // 300 degrees C with 3 % oxygen and no combustibles in percent.
    choose("TempUnits", 1);
    enter("FlueGasTemperature", "300");
    enter("PercentOxygen", "3");
    choose("CombustibleSelector", 0);
    enter("PercentCombustibles", "0");
    click("Button1");
    EXPECT_EQ(text("Efficiency"), "78.3");
    EXPECT_EQ(text("CurrentCombustibles"), "0 %");

    // 1000 typed under degrees C while the unit selector has not been left since: 1832 degrees F.
    enter("PercentOxygen", "10.00");
    choose("CombustibleSelector", 1);
    enter("PercentCombustibles", "200");
    type("FlueGasTemperature", "1000");
    click("Button1");
    EXPECT_EQ(text("Efficiency"), "23.9");

    // The hot, lean corner gives a negative efficiency, shown as it is.
    choose("TempUnits", 0);
    enter("FlueGasTemperature", "1000");
    enter("PercentOxygen", "14");
    choose("CombustibleSelector", 0);
    enter("PercentCombustibles", "5");
    click("Button1");
    EXPECT_EQ(text("Efficiency"), "-15.2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

namespace {
struct CheckCase {
    const char* field;
    const char* typed;
    const char* selectorName; // the selector the check depends on, or nullptr
    int selectorIndex;
    const char* expected;
};

// Cases print by what they type, so that the names of the tests they make stay the same from build to
// build.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.field << " typed " << (*c.typed ? c.typed : "nothing");
    if (c.selectorName)
        *os << " with " << c.selectorName << " " << c.selectorIndex;
}
} // namespace

class CalculatorCheckTest : public CalculatorTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CalculatorCheckTest, leaving_a_field_bounds_its_text)
{
    const CheckCase& c = GetParam();
    if (c.selectorName) {
        // The What If fields live on a page that needs an efficiency first.
        click("Button1");
        if (QString(c.field).startsWith("Desired"))
            clickTab(2);
        choose(c.selectorName, c.selectorIndex);
    } else if (QString(c.field).startsWith("Desired")) {
        click("Button1");
        clickTab(2);
    }
    enter(c.field, c.typed);
    EXPECT_EQ(text(c.field), c.expected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CalculatorCheckTest,
    ::testing::Values(
        CheckCase{"FlueGasTemperature", "", nullptr, 0, "600"},
        CheckCase{"FlueGasTemperature", "100", nullptr, 0, "149"},
        CheckCase{"FlueGasTemperature", "149", nullptr, 0, "149"},
        CheckCase{"FlueGasTemperature", "1000", nullptr, 0, "1000"},
        CheckCase{"FlueGasTemperature", "1200", nullptr, 0, "1000"}, CheckCase{"PercentOxygen", "", nullptr, 0, "14.0"},
        CheckCase{"PercentOxygen", "0.1", "FuelType", 0, "0.2"},
        CheckCase{"PercentOxygen", "0.3", "FuelType", 3, "0.4"},
        CheckCase{"PercentOxygen", "0.3", "FuelType", 1, "0.3"},
        CheckCase{"PercentOxygen", "0.2", "FuelType", 0, "0.2"}, CheckCase{"PercentOxygen", "15", nullptr, 0, "14.00"},
        CheckCase{"PercentCombustibles", "", nullptr, 0, "10000"},
        CheckCase{"PercentCombustibles", "-5", nullptr, 0, "0.00"},
        CheckCase{"PercentCombustibles", "60000", nullptr, 0, "50000"},
        CheckCase{"PercentCombustibles", "6", "CombustibleSelector", 0, "5.00"},
        CheckCase{"PercentCombustibles", "5", "CombustibleSelector", 0, "5"},
        CheckCase{"DesiredOxygen", "", nullptr, 0, "14.0"}, CheckCase{"DesiredOxygen", "0.3", "FuelType", 0, "0.3"},
        CheckCase{"DesiredOxygen", "0.3", "FuelType", 2, "0.4"},
        CheckCase{"DesiredOxygen", "0.1", "FuelType", 0, "0.2"}, CheckCase{"DesiredOxygen", "15", nullptr, 0, "14.00"},
        CheckCase{"DesiredCombustibles", "-5", nullptr, 0, "0.00"},
        CheckCase{"DesiredCombustibles", "60000", nullptr, 0, "50000"},
        CheckCase{"DesiredCombustibles", "7", "DesiredCombustibleSelector", 0, "5.00"},
        CheckCase{"DesiredCombustibles", "7", nullptr, 0, "7"},
        CheckCase{"DesiredCombustibles", "", "DesiredCombustibleSelector", 0, "1.00"},
        CheckCase{"DesiredCombustibles", "", nullptr, 0, "10000"}));

TEST_F(CalculatorTest, leaving_the_temperature_unit_bounds_the_temperature_for_that_unit)
{
    const struct {
        int unit;
        const char* typed;
        const char* expected;
    } cases[] = {{0, "200", "300"}, {1, "600", "538"}, {1, "400", "400"}, {0, "700", "700"}};
    for (const auto& c : cases) {
        choose("TempUnits", c.unit);
        edit("FlueGasTemperature")->setText(c.typed);
        QTest::keyClick(selector("TempUnits"), Qt::Key_Tab);
        EXPECT_EQ(text("FlueGasTemperature"), c.expected) << c.typed;
    }
    EXPECT_TRUE(errors.isEmpty());
    // An empty field is not replaced here: reading it is the conversion error.
    edit("FlueGasTemperature")->setText("");
    QTest::mouseClick(selector("TempUnits")->lineEdit(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(lastError(), "'' is not a valid floating point value");
}

TEST_F(CalculatorTest, choosing_percent_bounds_the_combustibles_and_follows_on_the_what_if_page)
{
    choose("CombustibleSelector", 0);
    EXPECT_EQ(text("PercentCombustibles"), "5.00");
    EXPECT_EQ(selector("DesiredCombustibleSelector")->itemIndex(), 0);
    choose("CombustibleSelector", 1);
    EXPECT_EQ(text("PercentCombustibles"), "5.00");
    EXPECT_EQ(selector("DesiredCombustibleSelector")->itemIndex(), 1);
}

TEST_F(CalculatorTest, a_bad_text_stops_calculate_efficiency_after_it_marks_the_window)
{
    edit("PercentOxygen")->setText("abc"); // set while the focus is elsewhere: no check runs
    click("Button1");
    EXPECT_EQ(lastError(), "'abc' is not a valid floating point value");
    EXPECT_TRUE(calculator->model().efficiencyCalculated);
    EXPECT_EQ(text("Efficiency"), "");
    EXPECT_EQ(text("EfficiencyLabel"), "%");
    EXPECT_EQ(text("DesiredOxygen"), "14.00");
}

TEST_F(CalculatorTest, a_failed_exit_check_drops_the_click_that_left_the_field)
{
    type("PercentOxygen", "abc");
    click("Button1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'abc' is not a valid floating point value");
    EXPECT_FALSE(child<QPushButton>(calculator.get(), "Button1")->isDown());
    EXPECT_FALSE(calculator->model().efficiencyCalculated);
    EXPECT_EQ(text("PercentOxygen"), "abc");
    // Once the text is mended, the next click calculates.
    enter("PercentOxygen", "10");
    click("Button1");
    EXPECT_EQ(text("Efficiency"), "69.8");
}

TEST_F(CalculatorTest, clear_form_reaches_exactly_its_fields)
{
    choose("FuelType", 3);
    click("Button1");
    enterBoiler("200", 1, "10", 2, "80", "45");
    type("DesiredOxygen", "3");
    calculator->model().currentAnnualCost = 7;
    triggerMenu("ClearForm1");
    EXPECT_EQ(page(), "FuelCost");
    for (const char* emptied :
         {"BoilerRating", "HoursOfOperation", "FlueGasTemperature", "PercentOxygen", "PercentCombustibles"})
        EXPECT_EQ(text(emptied), "") << emptied;
    EXPECT_EQ(text("FiringRate"), "80");
    EXPECT_EQ(text("FuelCost"), "45");
    EXPECT_EQ(text("Efficiency"), "75.8");
    EXPECT_EQ(selector("FuelType")->currentText(), "Natural Gas");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "Horsepower");
    EXPECT_EQ(selector("OperationUnits")->currentText(), "per Year");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees F");
    EXPECT_EQ(selector("CombustibleSelector")->currentText(), "Percent");
    EXPECT_EQ(selector("DesiredCombustibleSelector")->currentText(), "PPM");
    // No change handler ran: the units still belong to coal.
    EXPECT_EQ(text("FuelUnits"), "per Ton");
    EXPECT_EQ(text("FuelConsumptionLabel"), "Tons");
    EXPECT_EQ(text("WhatIfLabel"), "Tons");
    EXPECT_EQ(text("DesiredOxygen"), "3");
    EXPECT_TRUE(calculator->model().efficiencyCalculated);
    EXPECT_EQ(calculator->model().currentAnnualCost, 7);
}

namespace {
struct FuelCostCase {
    const char* name;
    int fuel;
    const char* efficiencyShown; // typed so that Calculate Efficiency shows it
    const char* rating;
    int ratingUnit;
    const char* hours;
    int period;
    const char *firing, *price, *consumption, *cost, *priceUnit, *consumptionUnit;
};

void PrintTo(const FuelCostCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class FuelCostExampleTest : public CalculatorTest, public ::testing::WithParamInterface<FuelCostCase> {};

TEST_P(FuelCostExampleTest, worked_example_shows_consumption_and_cost)
{
    const FuelCostCase& c = GetParam();
    choose("FuelType", c.fuel);
    click("Button1");
    // The flow reads the efficiency as shown; put the example's efficiency there as a result would.
    edit("Efficiency")->setText(c.efficiencyShown);
    enterBoiler(c.rating, c.ratingUnit, c.hours, c.period, c.firing, c.price);
    click("Button2");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
    EXPECT_EQ(text("FuelPerYear"), c.consumption);
    EXPECT_EQ(text("AnnualFuelCost"), c.cost);
    EXPECT_EQ(text("FuelUnits"), c.priceUnit);
    EXPECT_EQ(text("FuelConsumptionLabel"), c.consumptionUnit);
    EXPECT_EQ(text("WhatIfConsumption"), c.consumption);
    EXPECT_EQ(text("WhatIfCost"), c.cost);
    EXPECT_EQ(text("WhatIfEfficiency"), text("EfficiencyLabel"));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FuelCostExampleTest,
                         ::testing::Values(FuelCostCase{"natural_gas", 0, "82.5", "100", 0, "8760", 0, "75", "5.00",
                                                        "26,658,273", "$133,291", "per 1000 cu. ft.", "cu. ft."},
                                           FuelCostCase{"light_oil", 1, "85.0", "20000", 1, "16", 2, "60", "1.10",
                                                        "571,240", "$628,364", "per Gallon", "Gallons"},
                                           FuelCostCase{"heavy_oil", 2, "80.0", "10000000", 2, "500", 1, "50", "0.90",
                                                        "250,000", "$225,000", "per Gallon", "Gallons"},
                                           FuelCostCase{"coal", 3, "78.0", "200", 0, "6000", 0, "80", "45.00", "1,602",
                                                        "$72,084", "per Ton", "Tons"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, fuel_cost_failures_stop_where_they_happen)
{
    click("Button1");
    clickTab(1);
    // Everything empty: the rating is read first and nothing is written.
    click("Button2");
    EXPECT_EQ(lastError(), "'' is not a valid floating point value");
    EXPECT_EQ(text("FuelPerYear"), "");

    // Only the price missing: the consumption is shown, the cost and the What If page are not.
    enter("BoilerRating", "100");
    enter("HoursOfOperation", "8760");
    enter("FiringRate", "75");
    click("Button2");
    EXPECT_EQ(text("FuelPerYear"), "31,508,703");
    EXPECT_EQ(text("AnnualFuelCost"), "");
    EXPECT_EQ(text("WhatIfConsumption"), "");
    EXPECT_EQ(calculator->model().currentAnnualCost, 0);

    // Thousands separators are not part of a number.
    enter("FuelCost", "1,000");
    click("Button2");
    EXPECT_EQ(lastError(), "'1,000' is not a valid floating point value");

    // A firing rate of 0 costs nothing.
    enter("FuelCost", "5");
    enter("FiringRate", "0");
    click("Button2");
    EXPECT_EQ(text("FuelPerYear"), "0");
    EXPECT_EQ(text("AnnualFuelCost"), "$0");

    // A rating too large for the working real overflows; nothing further is written.
    enter("FiringRate", "75");
    enter("BoilerRating", "1e36");
    click("Button2");
    EXPECT_EQ(lastError(), "Floating point overflow");
    EXPECT_EQ(text("FuelPerYear"), "0");
}

TEST_F(CalculatorTest, a_typed_unit_that_names_no_item_stops_the_flow_with_a_clear_error)
{
    click("Button1");
    enterBoiler("100", 0, "8760", 0, "75", "5");
    typeInSelector("RatingUnits", "Horsepowr");
    EXPECT_EQ(selector("RatingUnits")->itemIndex(), -1);
    EXPECT_EQ(selector("RatingUnits")->count(), 3);
    click("Button2");
    EXPECT_EQ(lastError(), "\"Horsepowr\" is not an item of the boiler rating unit list. Choose one of its items.");
    EXPECT_EQ(text("FuelPerYear"), "");
    // A typed text that names an item selects it.
    typeInSelector("RatingUnits", "horsepower");
    EXPECT_EQ(selector("RatingUnits")->itemIndex(), 0);
    click("Button2");
    EXPECT_EQ(text("FuelPerYear"), "31,508,703");
}

TEST_F(CalculatorTest, what_if_worked_example_and_its_savings)
{
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    EXPECT_EQ(text("FuelPerYear"), "134,283,668");
    EXPECT_EQ(text("AnnualFuelCost"), "$671,418");
    clickTab(2);
    EXPECT_EQ(text("CurrentOxygen"), "10.00 %");
    EXPECT_EQ(text("CurrentCombustibles"), "200 PPM");
    EXPECT_EQ(text("WhatIfEfficiency"), "69.8 %");
    EXPECT_EQ(text("WhatIfConsumption"), "134,283,668");
    EXPECT_EQ(text("WhatIfCost"), "$671,418");
    EXPECT_EQ(text("Label19"), "$0.00");
    type("DesiredOxygen", "3.00");
    click("Button3");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
    EXPECT_EQ(text("NewEfficiency"), "77.5");
    EXPECT_EQ(text("NewFuel"), "120,941,935");
    EXPECT_EQ(text("NewCost"), "$604,710");
    EXPECT_EQ(text("Savings"), "$66,709");
    // Pressing again without changes gives the same texts.
    click("Button3");
    EXPECT_EQ(text("Savings"), "$66,709");
    // More oxygen than now: a lower efficiency and a negative savings, in the negative currency form.
    type("DesiredOxygen", "12");
    click("Button3");
    EXPECT_EQ(text("Savings").left(1), "("); // the locale's negative currency form
}

TEST_F(CalculatorTest, what_if_without_a_current_cost_saves_minus_the_new_cost)
{
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    clickTab(2);
    type("DesiredOxygen", "3.00");
    click("Button3");
    EXPECT_EQ(text("NewCost"), "$604,710");
    EXPECT_EQ(text("Savings"), "($604,710)"); // the negative currency form of US English
}

TEST_F(CalculatorTest, what_if_stops_at_the_empty_rating_after_the_new_efficiency)
{
    click("Button1");
    clickTab(2);
    type("DesiredOxygen", "3.00");
    click("Button3");
    EXPECT_EQ(text("NewEfficiency"), "77.5");
    EXPECT_EQ(lastError(), "'' is not a valid floating point value");
    EXPECT_EQ(text("NewFuel"), "");
    EXPECT_EQ(text("Savings"), "");
}

TEST_F(CalculatorTest, a_new_efficiency_of_zero_divides_by_zero_and_keeps_the_old_results)
{
    enter("FlueGasTemperature", "1000");
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    clickTab(2);
    choose("DesiredCombustibleSelector", 0);
    enter("DesiredOxygen", "14");
    enter("DesiredCombustibles", "3.5");
    click("Button3");
    EXPECT_EQ(text("NewEfficiency"), "0.0");
    EXPECT_EQ(lastError(), "Floating point division by zero");
    EXPECT_EQ(text("NewFuel"), "");
    EXPECT_EQ(text("NewCost"), "");
}

TEST_F(CalculatorTest, switching_the_what_if_unit_checks_nothing_until_the_field_is_left)
{
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    clickTab(2);
    type("DesiredCombustibles", "200");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on to the button
    choose("DesiredCombustibleSelector", 0);
    click("Button3");
    // 200 percent combustibles: computed as it stands.
    EXPECT_EQ(text("DesiredCombustibles"), "200");
    EXPECT_FALSE(text("NewEfficiency").isEmpty());
}

TEST_F(CalculatorTest, printing_on_the_assumptions_page_sends_one_page_of_the_window_size_to_the_printer)
{
    ASSERT_TRUE(PrintOutbox::isTheDefaultPrinter());
    click("Button1");
    clickTab(3);
    const PrintOutbox outbox;
    triggerMenu("Print1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
    // The window's image is the only one of its size that the program prints.
    const QString pdf = outbox.awaitDelivery([](const QString& path) {
        return runTool("pdfimages", {"-list", path}).contains(QRegularExpression("\\s482\\s+323\\s"));
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no printout arrived\n" << PrintOutbox::queueState().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
    // One image of the 482 x 323 client area, placed at 96 dots per inch.
    const QString list = runTool("pdfimages", {"-list", pdf});
    EXPECT_TRUE(list.contains(QRegularExpression("\\s482\\s+323\\s"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QRegularExpression("\\s96\\s+96\\s"))) << list.toStdString();
}

// --- What a person reads ----------------------------------------------------------------------

namespace {

class ReadableCalculatorTest : public CalculatorTest {
protected:
    // Every page in turn, with the whole-text check on each; the page shown before is shown again.
    void expectEveryPageWhole(const std::string& flow)
    {
        const int before = child<QTabBar>(calculator.get(), "TabSet1")->currentIndex();
        for (int tab = 0; tab < 4; ++tab) {
            clickTab(tab);
            QCoreApplication::processEvents();
            const QStringList cut = clippedTexts(calculator.get());
            EXPECT_TRUE(cut.isEmpty()) << flow << ", page " << page().toStdString() << ":\n"
                                       << cut.join('\n').toStdString();
        }
        clickTab(before);
    }

    // The figures of the current and what-if columns, as a table for failure messages.
    QString figures()
    {
        QStringList shown;
        for (const char* name : {"CurrentOxygen", "CurrentCombustibles", "WhatIfEfficiency", "WhatIfConsumption",
                                 "WhatIfCost", "NewEfficiency", "NewFuel", "NewCost", "Savings"})
            shown << QString::fromLatin1(name) + QStringLiteral("=") + text(name);
        return shown.join(QStringLiteral(", "));
    }
};

// The topmost row with ink of the text inside `control`, in its window's coordinates: captions and
// figures on one line start their capitals and digits on the same row.
int inkTop(QWidget* control)
{
    QWidget* page = control->parentWidget();
    const QImage image = page->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect area(control->geometry().topLeft() * ratio, control->geometry().size() * ratio);
    const QRgb background = image.pixel(area.left(), area.top());
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return static_cast<int>(std::lround(y / ratio));
    return -1;
}

} // namespace

TEST_F(ReadableCalculatorTest, every_text_is_whole_on_every_page_after_flows_with_long_texts)
{
    expectEveryPageWhole("fresh window");

    calculateWorkedExample();
    ASSERT_EQ(text("NewFuel"), "120,941,935");
    expectEveryPageWhole("worked example: " + figures().toStdString());

    // A negative savings, in the negative currency form.
    type("DesiredOxygen", "12");
    click("Button3");
    ASSERT_TRUE(text("Savings").startsWith("($")) << text("Savings").toStdString();
    expectEveryPageWhole("negative savings: " + figures().toStdString());

    // Coal on a boiler large enough for nine-digit figures, better and worse than now.
    clickTab(0);
    choose("FuelType", 3);
    click("Button1");
    clickTab(1);
    choose("RatingUnits", 2);
    enter("BoilerRating", "1e12");
    enter("HoursOfOperation", "8760");
    enter("FiringRate", "100");
    enter("FuelCost", "2.00");
    click("Button2");
    ASSERT_EQ(text("FuelPerYear").size(), 11) << text("FuelPerYear").toStdString(); // nine digits
    clickTab(2);
    for (const char* oxygen : {"3.00", "14"}) {
        type("DesiredOxygen", oxygen);
        click("Button3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        expectEveryPageWhole(std::string("coal, desired oxygen ") + oxygen + ": " + figures().toStdString());
    }
    EXPECT_EQ(text("WhatIfLabel"), "Tons");

    // The hot, lean corner: "-15.2 %", and figures with a minus sign from a negative efficiency.
    clickTab(0);
    choose("FuelType", 0);
    enter("FlueGasTemperature", "1000");
    enter("PercentOxygen", "14");
    choose("CombustibleSelector", 0);
    enter("PercentCombustibles", "5");
    click("Button1");
    ASSERT_EQ(text("WhatIfEfficiency"), "-15.2 %");
    clickTab(1);
    choose("RatingUnits", 0);
    enter("BoilerRating", "500");
    click("Button2");
    clickTab(2);
    type("DesiredOxygen", "14");
    click("Button3");
    ASSERT_TRUE(text("NewEfficiency").startsWith("-")) << figures().toStdString();
    expectEveryPageWhole("negative efficiency: " + figures().toStdString());

    // The largest combustibles reading in ppm.
    clickTab(0);
    choose("CombustibleSelector", 1);
    edit("PercentCombustibles")->setText("50000"); // the bound of the field's check
    click("Button1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ASSERT_EQ(text("CurrentCombustibles"), "50000 PPM");
    expectEveryPageWhole("50000 PPM");
}

TEST_F(ReadableCalculatorTest, each_fuels_unit_labels_are_whole)
{
    click("Button1");
    const char* priceUnits[] = {"per 1000 cu. ft.", "per Gallon", "per Gallon", "per Ton"};
    for (int fuel : {1, 2, 3, 0}) {
        clickTab(0);
        choose("FuelType", fuel);
        EXPECT_EQ(text("FuelUnits"), priceUnits[fuel]);
        expectEveryPageWhole("fuel " + std::to_string(fuel));
    }
}

TEST_F(ReadableCalculatorTest, the_longest_figures_shrink_to_stay_whole_and_short_ones_keep_their_font)
{
    // A boiler so large that the figures take the scientific form.
    click("Button1");
    enterBoiler("1e30", 2, "8760", 0, "100", "900");
    click("Button2");
    clickTab(2);
    type("DesiredOxygen", "14");
    click("Button3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ASSERT_TRUE(text("NewFuel").contains("E")) << figures().toStdString();
    expectEveryPageWhole("scientific figures: " + figures().toStdString());
    auto* newFuel = child<QLabel>(calculator.get(), "NewFuel");
    auto* newPercent = child<QLabel>(calculator.get(), "Label22");
    EXPECT_LT(newFuel->font().pixelSize(), 13);
    EXPECT_GE(newFuel->font().pixelSize(), platform::Label::kSmallestFontPixels);
    EXPECT_EQ(newPercent->x(), 56);
    // Back to everyday figures: the designed font again.
    type("BoilerRating", "500");
    clickTab(2);
    type("DesiredOxygen", "3.00");
    click("Button3");
    EXPECT_EQ(newFuel->font().pixelSize(), 13) << figures().toStdString();
    EXPECT_EQ(child<QLabel>(calculator.get(), "WhatIfLabel2")->x(), 90);
}

TEST_F(ReadableCalculatorTest, labels_follow_their_text_and_keep_the_designed_places)
{
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    clickTab(2);
    type("DesiredOxygen", "3.00");
    click("Button3");
    struct Place {
        const char* name;
        int x, y;
    };
    const Place places[] = {
        {"Label12", 208, 152},
        {"FuelUnits", 240, 120},
        {"Label8", 8, 232},
        {"FuelConsumptionLabel", 272, 232},
        {"Label2", 8, 256},
        {"Label13", 8, 208},
        {"EfficiencyLabel", 168, 208},
        {"Label20", 96, 152},
        {"CurrentOxygen", 14, 7},
        {"CurrentCombustibles", 14, 31},
        {"WhatIfEfficiency", 17, 55},
        {"WhatIfConsumption", 6, 79},
        {"WhatIfLabel", 90, 79},
        {"WhatIfCost", 6, 103},
        {"NewEfficiency", 16, 56},
        {"Label22", 56, 56},
        {"NewFuel", 8, 80},
        {"WhatIfLabel2", 90, 79},
        {"NewCost", 8, 104},
        {"Label19", 0, 128},
        {"Savings", 0, 128},
    };
    for (const Place& place : places)
        EXPECT_EQ(w(place.name)->pos(), QPoint(place.x, place.y)) << place.name;
    // The savings labels keep their fixed size; the others are as wide as their text.
    EXPECT_EQ(w("Label19")->size(), QSize(137, 16));
    EXPECT_EQ(w("Savings")->size(), QSize(137, 16));
    for (const char* name : {"NewEfficiency", "NewFuel", "NewCost", "WhatIfConsumption", "FuelUnits"}) {
        auto* label = child<QLabel>(calculator.get(), name);
        EXPECT_EQ(label->width(), label->fontMetrics().size(0, label->text()).width()) << name;
    }
    // A longer text makes the label wider at once; a shorter one narrower.
    const int wide = w("FuelUnits")->width();
    clickTab(0);
    choose("FuelType", 3);
    EXPECT_LT(w("FuelUnits")->width(), wide);
    EXPECT_EQ(text("FuelUnits"), "per Ton");
}

TEST_F(ReadableCalculatorTest, captions_and_their_figures_start_on_the_same_row)
{
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", "5.00");
    click("Button2");
    const std::pair<const char*, const char*> rows[] = {{"Label8", "FuelPerYear"},
                                                        {"Label2", "AnnualFuelCost"},
                                                        {"Label13", "EfficiencyLabel"},
                                                        {"FuelPerYear", "FuelConsumptionLabel"}};
    for (const auto& [caption, figure] : rows)
        EXPECT_NEAR(inkTop(w(caption)), inkTop(w(figure)), 1) << caption << " and " << figure;
    clickTab(0);
    EXPECT_NEAR(inkTop(w("Label20")), inkTop(edit("Efficiency")), 1) << "Efficiency caption and its value";
    EXPECT_NEAR(inkTop(edit("Efficiency")), inkTop(w("Label12")), 1) << "efficiency and its %";
}

// The Tab key walks each page's inputs in the designed order, passing by the result fields, the
// labels and the notes. The rows a page is built from set that order, so a row out of place shows here.
TEST_F(CalculatorTest, tab_walks_each_page_in_its_designed_order)
{
    const struct {
        int tab;
        std::vector<const char*> order;
    } pages[] = {
        {0,
         {"FuelType", "FlueGasTemperature", "TempUnits", "PercentOxygen", "CombustibleSelector", "PercentCombustibles",
          "Button1"}},
        {1, {"BoilerRating", "RatingUnits", "HoursOfOperation", "OperationUnits", "FiringRate", "FuelCost", "Button2"}},
        {2, {"DesiredOxygen", "DesiredCombustibleSelector", "DesiredCombustibles", "Button3"}},
    };
    click("Button1"); // the other pages open once there is an efficiency
    for (const auto& p : pages) {
        clickTab(p.tab);
        w(p.order.front())->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < p.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A selector's text part has the focus on behalf of its selector.
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName(), p.order[i]) << "tab " << p.tab << ", after " << p.order[i - 1];
        }
    }
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
