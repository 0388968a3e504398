// The calculator window under metric units and a chosen currency, driven through its Settings menu
// as a user drives it: what a switch converts and says, what stays, what is remembered, and every
// text whole with the longest metric figures.
#include "tests/support/calculator_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/calculator/calculator.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>

using namespace testing_support;

namespace {

class UnitsWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        openCalculator();
    }

    static QString preferencesFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/preferences.ini";
    }

    QStringList items(const char* name)
    {
        QStringList list;
        platform::Selector* combo = selector(name);
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // The worked example of the What If page, in US units.
    void workedExample()
    {
        calculateWorkedExample();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        ASSERT_EQ(text("Savings"), "$66,709");
    }
};

TEST_F(UnitsWindowTest, metric_on_a_filled_calculator_converts_the_inputs_says_so_and_calculates_again)
{
    workedExample();
    triggerMenu("Units2"); // Metric (gas in m³)
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    // 600 degrees F is (600 - 32) / 1.8 = 315.5555... degrees C; 500 boiler horsepower is
    // 500 x 33475 = 16,737,500 BTU per hour, / (3,600,000 / 1055.05585262) BTU per hour per kW =
    // 4905.27703700757 kW; 5.00 per 1000 cu. ft. is 5.00 / (1000 x 0.3048^3 = 28.316846592 m³) =
    // 0.17657333360744 per m³. Each keeps the digits of its kind: the temperature to 0.1, the
    // rating to four significant digits, the price to three decimals.
    EXPECT_EQ(text("FlueGasTemperature"), "315.6");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees C");
    EXPECT_EQ(text("BoilerRating"), "4905");
    EXPECT_EQ(items("RatingUnits"), QStringList({"kW", "MW", "kg of Steam per Hour", "t of Steam per Hour"}));
    EXPECT_EQ(selector("RatingUnits")->currentText(), "kW");
    EXPECT_EQ(text("FuelCost"), "0.177");
    EXPECT_EQ(text("HoursOfOperation"), "8000");
    EXPECT_EQ(text("FiringRate"), "70");
    ASSERT_EQ(informations.size(), 1);
    for (const char* said :
         {"Metric (gas in m³)", "Flue Gas Temperature: 600 Degrees F is now 315.6 Degrees C",
          "Boiler Rating: 500 Horsepower is now 4905 kW", "Fuel Cost: 5.00 per 1000 cu. ft. is now 0.177 per m³"})
        EXPECT_TRUE(informations.first().contains(QString::fromUtf8(said))) << informations.first().toStdString();

    // Calculated again from the fields as they show them, each result under its unit. The
    // converted rating, 4905 kW, is 0.99994352 of 4905.277 kW; the converted price, 0.177, is
    // 1.00241636 times 0.1765733336. So the consumption is that of the US figures converted,
    // 134,283,668 cu. ft. x 0.028316846592 = 3,802,490.03 m³, times 0.99994352: 3,802,275.3 (the
    // new one 120,941,935 cu. ft., 3,424,694.2 m³, 3,424,500.8); the costs are 1.00235974 times
    // the US ones, 671,418 to 673,002.6, 604,710 to 606,136.9, and the savings 66,709 to 66,866.4.
    EXPECT_EQ(text("Efficiency"), "69.8");
    EXPECT_EQ(text("FuelUnits"), "per m³");
    EXPECT_EQ(text("FuelConsumptionLabel"), "m³");
    EXPECT_EQ(text("FuelPerYear"), "3,802,275");
    EXPECT_EQ(text("AnnualFuelCost"), "$673,003");
    EXPECT_EQ(text("WhatIfConsumption"), "3,802,275");
    EXPECT_EQ(text("WhatIfLabel"), "m³");
    // The desired reading the user set stays: a change of units is no new reading.
    EXPECT_EQ(text("DesiredOxygen"), "3.00");
    EXPECT_EQ(text("NewEfficiency"), "77.5");
    EXPECT_EQ(text("NewFuel"), "3,424,501");
    EXPECT_EQ(text("WhatIfLabel2"), "m³");
    EXPECT_EQ(text("NewCost"), "$606,137");
    EXPECT_EQ(text("Savings"), "$66,866");
    EXPECT_EQ(text("Label11"), "Fuel Cost ($)"); // the system's currency: the designed caption

    // The Assumptions page lists the exact factors under metric units, when it is shown.
    clickTab(3);
    const QString assumptions = child<QPlainTextEdit>(calculator.get(), "Memo2")->toPlainText();
    // After the efficiency's basis (12) and the emissions (13, 14).
    EXPECT_TRUE(assumptions.contains("15. Under metric units")) << assumptions.toStdString();
    EXPECT_TRUE(assumptions.contains("12. The efficiency of these pages is on the gross basis"));
    EXPECT_TRUE(assumptions.contains("1 kW = 3412.14163312794 BTU per hour")) << assumptions.toStdString();
    EXPECT_TRUE(assumptions.contains("8.\tSI conversions")); // the rounded conversions stay

    // Back to US units: the inputs as they were typed, not converted twice.
    informations.clear();
    triggerMenu("Units1");
    EXPECT_EQ(text("FlueGasTemperature"), "600");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees F");
    EXPECT_EQ(text("BoilerRating"), "500");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "Horsepower");
    EXPECT_EQ(text("FuelCost"), "5.00");
    EXPECT_EQ(text("FuelPerYear"), "134,283,668");
    EXPECT_EQ(text("FuelConsumptionLabel"), "cu. ft.");
    EXPECT_EQ(text("NewFuel"), "120,941,935");
    EXPECT_EQ(text("Savings"), "$66,709");
    EXPECT_FALSE(child<QPlainTextEdit>(calculator.get(), "Memo2")->toPlainText().contains("Under metric units"));
    EXPECT_EQ(informations.size(), 1);
}

TEST_F(UnitsWindowTest, gas_in_kwh_and_a_field_typed_in_metric_converts_to_its_us_unit)
{
    click("Button1");
    triggerMenu("Units3"); // Metric (gas in kWh)
    EXPECT_EQ(text("FuelUnits"), "per kWh");
    EXPECT_EQ(text("FuelConsumptionLabel"), "kWh");
    // A metric boiler typed fresh: 2 MW, 4000 hours, 50 %, 0.05 per kWh, at 80.0 % efficiency.
    //   output 2000 kW x 3412.14163312794 = 6,824,283.27 BTU per hour; input / 0.8 = 8,530,354.08;
    //   / 1000 BTU per cu. ft. = 8530.354 cu. ft. an hour; x 4000 h x 0.5 = 17,060,708.2 cu. ft.;
    //   x 1000 x 1055.05585262 / 3,600,000 kWh per cu. ft. = 5,000,000 kWh (2000 kW x 4000 h x 0.5
    //   / 0.8, as it must); x 0.05 = 250,000.
    edit("Efficiency")->setText("80.0");
    enterBoiler("2", 1, "4000", 0, "50", "0.05");
    click("Button2");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("FuelPerYear"), "5,000,000");
    EXPECT_EQ(text("AnnualFuelCost"), "$250,000");

    // To US units: MW is converted to BTU per hour (6,824,283.27, to four significant digits
    // 6824000, 4.15e-5 less), the price per kWh to per 1000 cu. ft. (0.05 x 293.071070172222 kWh =
    // 14.6535535086, to three decimals 14.654, 3.05e-5 more). The cost, calculated again at the
    // efficiency the page calculates, is the metric one times 0.99998896: 286,533.3 becomes
    // 286,530.1.
    click("Button1");
    click("Button2");
    EXPECT_EQ(text("AnnualFuelCost"), "$286,533");
    triggerMenu("Units1");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "BTU Output per Hour");
    EXPECT_EQ(text("BoilerRating"), "6824000");
    EXPECT_EQ(text("FuelCost"), "14.654");
    EXPECT_EQ(text("AnnualFuelCost"), "$286,530");
    EXPECT_EQ(text("FuelConsumptionLabel"), "cu. ft.");
}

TEST_F(UnitsWindowTest, an_empty_or_mistyped_field_keeps_its_text_and_only_its_unit_changes)
{
    click("Button1");
    clickTab(1);
    enter("BoilerRating", "12,5"); // a group sign: no number
    triggerMenu("Units2");
    EXPECT_EQ(text("BoilerRating"), "12,5");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "kW");
    EXPECT_EQ(text("HoursOfOperation"), "");
    // Calculate Annual Fuel Cost had not run: nothing runs but Calculate Efficiency, which had.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("FuelPerYear"), "");
}

TEST_F(UnitsWindowTest, a_switch_the_new_units_cannot_hold_is_said_and_changes_nothing)
{
    click("Button1");
    clickTab(1);
    enter("BoilerRating", "1E38"); // horsepower: beyond the working real in BTU per hour
    triggerMenu("Units2");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Floating point overflow");
    EXPECT_TRUE(informations.isEmpty());
    EXPECT_EQ(text("BoilerRating"), "1E38");
    EXPECT_EQ(text("FlueGasTemperature"), "600");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees F");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "Horsepower");
    EXPECT_TRUE(calculator->findChild<QAction*>("Units1")->isChecked());
    EXPECT_FALSE(QFile::exists(preferencesFile())) << "a choice that did not take was remembered";
}

TEST_F(UnitsWindowTest, clear_form_under_metric_resets_the_selectors_to_the_metric_units)
{
    triggerMenu("Units2");
    choose("TempUnits", 0);
    clickTab(0);
    click("Button1");
    clickTab(1);
    choose("RatingUnits", 3);
    triggerMenu("ClearForm1");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees C");
    EXPECT_EQ(selector("RatingUnits")->currentText(), "kW");
    EXPECT_EQ(text("FuelUnits"), "per m³");
}

TEST_F(UnitsWindowTest, the_choices_are_remembered_once_made_and_nothing_is_written_before)
{
    workedExample();
    triggerMenu("CopyResults1");
    calculator->close();
    EXPECT_FALSE(QFile::exists(preferencesFile())) << "a calculator only used wrote its preferences";

    openCalculator();
    triggerMenu("Units3");
    triggerMenu("CurrencyCHF");
    calculator.reset();
    ASSERT_TRUE(QFile::exists(preferencesFile()));

    openCalculator();
    EXPECT_EQ(items("RatingUnits").first(), "kW");
    EXPECT_EQ(selector("TempUnits")->currentText(), "Degrees C");
    EXPECT_EQ(text("FlueGasTemperature"), "315.6"); // the designed 600 degrees F, in degrees C
    EXPECT_EQ(text("FuelUnits"), "per kWh");
    EXPECT_EQ(text("Label11"), "Fuel Cost (CHF)");
    EXPECT_TRUE(calculator->findChild<QAction*>("Units3")->isChecked());
    EXPECT_FALSE(calculator->findChild<QAction*>("Units1")->isChecked());
    EXPECT_TRUE(calculator->findChild<QAction*>("CurrencyCHF")->isChecked());

    // A file that names what this version does not know opens in the defaults.
    calculator.reset();
    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[calculator]\nunits=furlongs\ncurrency=XYZ\n");
    file.close();
    openCalculator();
    EXPECT_EQ(items("RatingUnits").first(), "Horsepower");
    EXPECT_EQ(text("Label11"), "Fuel Cost ($)");
    EXPECT_TRUE(calculator->findChild<QAction*>("CurrencySystem")->isChecked());
}

// --- Currency ----------------------------------------------------------------------------------

struct CurrencyCase {
    const char* name;
    QLocale locale;
    const char* action;
    const char* caption;
    const char* cost;
    const char* zero;
    const char* negative; // the savings at a desired oxygen of 12
    const char* systemCaption; // the price caption and the zero savings under the system's currency
    const char* systemZero;
};

void PrintTo(const CurrencyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurrencyWindowTest : public UnitsWindowTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyWindowTest, every_money_text_and_the_price_caption_take_the_chosen_currency)
{
    const CurrencyCase& c = GetParam();
    calculator.reset();
    QLocale::setDefault(c.locale);
    openCalculator();
    const QString decimal = c.locale.decimalPoint();
    click("Button1");
    enterBoiler("500", 0, "8000", 0, "70", QString("5%105").arg(decimal, "0"));
    click("Button2");
    clickTab(2);
    type("DesiredOxygen", "12");
    click("Button3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    triggerMenu(c.action);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("Label11"), QString::fromUtf8(c.caption));
    EXPECT_EQ(edit("FuelCost")->accessibleName(), QString::fromUtf8(c.caption));
    EXPECT_EQ(text("AnnualFuelCost"), QString::fromUtf8(c.cost));
    EXPECT_EQ(text("WhatIfCost"), QString::fromUtf8(c.cost));
    EXPECT_EQ(text("Label19"), QString::fromUtf8(c.zero));
    EXPECT_EQ(text("Savings"), QString::fromUtf8(c.negative));
    EXPECT_TRUE(informations.isEmpty()) << "a currency converts nothing";
    // The system's currency again: the locale's own, in the caption and the zero savings as in every
    // money text.
    triggerMenu("CurrencySystem");
    EXPECT_EQ(text("Label11"), QString::fromUtf8(c.systemCaption));
    EXPECT_EQ(edit("FuelCost")->accessibleName(), QString::fromUtf8(c.systemCaption));
    EXPECT_EQ(text("Label19"), QString::fromUtf8(c.systemZero));
}

// The US worked example's cost, 671,418, and its savings at a desired oxygen of 12 %, -45,172:
// the same digits in every currency, as nothing is exchanged.
INSTANTIATE_TEST_SUITE_P(
    Currencies, CurrencyWindowTest,
    ::testing::Values(CurrencyCase{"euro_under_german_settings", QLocale(QLocale::German, QLocale::Germany),
                                   "CurrencyEUR", "Fuel Cost (€)", "671.418\u00a0€", "0,00\u00a0€", "-45.172\u00a0€",
                                   "Fuel Cost (€)", "0,00\u00a0€"},
                      CurrencyCase{"francs_under_german_settings", QLocale(QLocale::German, QLocale::Germany),
                                   "CurrencyCHF", "Fuel Cost (CHF)", "671.418\u00a0CHF", "0,00\u00a0CHF",
                                   "-45.172\u00a0CHF", "Fuel Cost (€)", "0,00\u00a0€"},
                      CurrencyCase{"zloty_under_us_settings", QLocale(QLocale::English, QLocale::UnitedStates),
                                   "CurrencyPLN", "Fuel Cost (zł)", "zł671,418", "zł0.00", "(zł45,172)",
                                   "Fuel Cost ($)", "$0.00"},
                      CurrencyCase{"pounds_under_us_settings", QLocale(QLocale::English, QLocale::UnitedStates),
                                   "CurrencyGBP", "Fuel Cost (£)", "£671,418", "£0.00", "(£45,172)", "Fuel Cost ($)",
                                   "$0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What a person reads -----------------------------------------------------------------------

class ReadableMetricTest : public UnitsWindowTest {
protected:
    void expectEveryPageWhole(const std::string& flow)
    {
        for (int tab = 0; tab < 4; ++tab) {
            clickTab(tab);
            QCoreApplication::processEvents();
            const QStringList cut = clippedTexts(calculator.get());
            EXPECT_TRUE(cut.isEmpty()) << flow << ", page " << page().toStdString() << ":\n"
                                       << cut.join('\n').toStdString();
        }
        clickTab(0);
    }
};

TEST_F(ReadableMetricTest, every_text_is_whole_under_metric_with_megawatts_and_long_currency_forms)
{
    triggerMenu("Units3"); // gas in kWh: the longest consumptions
    expectEveryPageWhole("fresh metric window");
    click("Button1");
    // 900 MW for 8760 hours: 900,000 kW x 8760 h / 0.698 = 11,295,128,939 kWh, ten digits.
    enterBoiler("900", 1, "8760", 0, "100", "0.12");
    click("Button2");
    clickTab(2);
    type("DesiredOxygen", "3.00");
    click("Button3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ASSERT_GE(text("FuelPerYear").size(), 13) << text("FuelPerYear").toStdString();
    for (const char* currency : {"CurrencyCHF", "CurrencyPLN"}) {
        triggerMenu(currency);
        expectEveryPageWhole(std::string("900 MW, gas in kWh, ") + currency);
    }
    // Every rating unit and every fuel's units.
    for (int unit = 0; unit < 4; ++unit) {
        clickTab(1);
        choose("RatingUnits", unit);
        click("Button2");
        expectEveryPageWhole("rating unit " + std::to_string(unit));
    }
    for (int fuel : {1, 2, 3}) {
        clickTab(0);
        choose("FuelType", fuel);
        expectEveryPageWhole("fuel " + std::to_string(fuel));
    }
}

} // namespace
