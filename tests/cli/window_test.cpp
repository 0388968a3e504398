// veltrix-calc and the calculator window, driven in the same test with the same inputs, must show
// the same texts: results, bounded fields and error messages, under each supported locale.
#include "tests/support/calculator_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/emissions/emissions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <ostream>

using namespace testing_support;

namespace {

const char* const kFuels[] = {"Natural Gas", "Light Oil", "Heavy Oil", "Coal"};
const char* const kTemperatureUnits[] = {"Degrees F", "Degrees C"};
const char* const kCombustiblesUnits[] = {"Percent", "PPM"};
const char* const kRatingUnits[] = {"Horsepower", "lbs. of Steam per Hour", "BTU Output per Hour"};
const char* const kMetricRatingUnits[] = {"kW", "MW", "kg of Steam per Hour", "t of Steam per Hour"};
const char* const kPeriods[] = {"per Year", "per Month", "per Day"};

struct Boiler {
    const char* rating;
    int ratingUnit;
    const char* hours;
    int period;
    const char* firingRate;
    const char* price;
};

struct Desired {
    const char* oxygen; // nullptr: left as Calculate Efficiency copied it
    const char* combustibles;
    int unit; // -1: not chosen
};

struct Case {
    const char* name;
    const char* command; // efficiency, fuel-cost, what-if
    const char* locale;
    int fuel;
    const char* temperature;
    int temperatureUnit;
    const char* oxygen;
    const char* combustibles;
    int combustiblesUnit;
    Boiler boiler;
    Desired desired;
    int exitStatus;
    // The Settings menu's choices, made in a fresh window before anything is typed: the units by
    // their command-line name, the currency by its code (nullptr: the locale's own). The rating
    // unit is an index into the units' own list.
    const char* units = "us";
    const char* currency = nullptr;
};

// Cases print by name, so that the names of the tests they make stay the same from build to build.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The CLI's JSON members and the window controls that show the same text.
const std::pair<const char*, const char*> kControls[] = {
    {"flueGasTemperature", "FlueGasTemperature"},
    {"percentOxygen", "PercentOxygen"},
    {"combustibles", "PercentCombustibles"},
    {"efficiency", "Efficiency"},
    {"annualFuelConsumption", "FuelPerYear"},
    {"annualFuelConsumptionUnit", "FuelConsumptionLabel"},
    {"annualFuelCost", "AnnualFuelCost"},
    {"fuelCostUnit", "FuelUnits"},
    {"desiredOxygen", "DesiredOxygen"},
    {"desiredCombustibles", "DesiredCombustibles"},
    {"newEfficiency", "NewEfficiency"},
    {"newAnnualFuelConsumption", "NewFuel"},
    {"newAnnualFuelCost", "NewCost"},
    {"annualFuelSavings", "Savings"},
};

// The result controls, empty in a fresh window: a flow that stopped must not have written them.
const char* const kResults[] = {"Efficiency", "FuelPerYear", "AnnualFuelCost", "NewEfficiency",
                                "NewFuel",    "NewCost",     "Savings"};

const Boiler kNoBoiler{nullptr, 0, nullptr, 0, nullptr, nullptr};
const Boiler kWorkedBoiler{"500", 0, "8000", 0, "70", "5.00"};
const Boiler kWorkedBoilerComma{"500", 0, "8000", 0, "70", "5,00"};
const Desired kNoDesired{nullptr, nullptr, -1};

const Case kCases[] = {
    // Efficiency: the fresh window, each fuel, units, the hot corner, bounds, errors.
    {"fresh window", "efficiency", "en_US", 0, "600", 0, "10.00", "200", 1, kNoBoiler, kNoDesired, 0},
    {"coal", "efficiency", "en_US", 3, "600", 0, "10.00", "200", 1, kNoBoiler, kNoDesired, 0},
    {"celsius and percent", "efficiency", "en_US", 0, "300", 1, "3", "0", 0, kNoBoiler, kNoDesired, 0},
    {"negative efficiency", "efficiency", "en_US", 0, "1000", 0, "14", "5", 0, kNoBoiler, kNoDesired, 0},
    {"temperature above 1000", "efficiency", "en_US", 1, "1200", 0, "10.00", "200", 1, kNoBoiler, kNoDesired, 0},
    {"temperature below 300 F", "efficiency", "en_US", 2, "200", 0, "10.00", "200", 1, kNoBoiler, kNoDesired, 0},
    {"temperature above 538 C", "efficiency", "en_US", 0, "600", 1, "10.00", "200", 1, kNoBoiler, kNoDesired, 0},
    {"empty fields take defaults", "efficiency", "en_US", 0, "", 0, "", "", 1, kNoBoiler, kNoDesired, 0},
    {"empty percent combustibles", "efficiency", "en_US", 3, "700", 0, "5", "", 0, kNoBoiler, kNoDesired, 0},
    {"oxygen below coal bound", "efficiency", "en_US", 3, "600", 0, "0.3", "200", 1, kNoBoiler, kNoDesired, 0},
    {"oxygen above 14", "efficiency", "en_US", 0, "600", 0, "15", "60000", 1, kNoBoiler, kNoDesired, 0},
    {"combustibles above 5 percent", "efficiency", "en_US", 1, "450", 0, "4", "7", 0, kNoBoiler, kNoDesired, 0},
    {"negative combustibles", "efficiency", "en_US", 0, "450", 0, "4", "-5", 1, kNoBoiler, kNoDesired, 0},
    {"oxygen not a number", "efficiency", "en_US", 0, "600", 0, "abc", "200", 1, kNoBoiler, kNoDesired, 1},
    {"thousands separator", "efficiency", "en_US", 0, "1,000", 0, "10", "200", 1, kNoBoiler, kNoDesired, 1},
    {"german decimal comma", "efficiency", "de_DE", 2, "550", 0, "4,5", "150", 1, kNoBoiler, kNoDesired, 0},
    {"german decimal point refused", "efficiency", "de_DE", 0, "600", 0, "4.5", "150", 1, kNoBoiler, kNoDesired, 1},

    // Fuel cost: the worked examples' units and periods, zero firing, errors in reading order.
    {"worked what-if boiler", "fuel-cost", "en_US", 0, "600", 0, "10.00", "200", 1, kWorkedBoiler, kNoDesired, 0},
    {"steam and per day",
     "fuel-cost",
     "en_US",
     1,
     "500",
     0,
     "4",
     "100",
     1,
     {"20000", 1, "16", 2, "60", "1.10"},
     kNoDesired,
     0},
    {"btu and per month",
     "fuel-cost",
     "en_US",
     2,
     "500",
     0,
     "4",
     "100",
     1,
     {"10000000", 2, "500", 1, "50", "0.90"},
     kNoDesired,
     0},
    {"coal in tons",
     "fuel-cost",
     "en_US",
     3,
     "400",
     0,
     "6",
     "0",
     0,
     {"200", 0, "6000", 0, "80", "45.00"},
     kNoDesired,
     0},
    {"zero firing rate",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"100", 0, "8760", 0, "0", "5"},
     kNoDesired,
     0},
    {"negative price",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"100", 0, "8760", 0, "75", "-5"},
     kNoDesired,
     0},
    {"huge rating",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"1e20", 2, "8760", 0, "75", "5"},
     kNoDesired,
     0},
    {"rating overflows",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"1e36", 0, "8760", 0, "75", "5"},
     kNoDesired,
     1},
    {"empty rating",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"", 0, "8760", 0, "75", "5"},
     kNoDesired,
     1},
    {"price not a number",
     "fuel-cost",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     {"100", 0, "8760", 0, "75", "$5"},
     kNoDesired,
     1},
    {"french amounts",
     "fuel-cost",
     "fr_FR",
     0,
     "600",
     0,
     "10,00",
     "200",
     1,
     {"100", 0, "8760", 0, "75", "5,25"},
     kNoDesired,
     0},

    // What if: the worked example, the savings of either sign, bounds, the zero efficiency.
    {"worked example", "what-if", "en_US", 0, "600", 0, "10.00", "200", 1, kWorkedBoiler, {"3.00", nullptr, -1}, 0},
    {"desired equal to current", "what-if", "en_US", 0, "600", 0, "10.00", "200", 1, kWorkedBoiler, kNoDesired, 0},
    {"higher oxygen costs more", "what-if", "en_US", 1, "500", 0, "4", "100", 1, kWorkedBoiler, {"9", "300", 1}, 0},
    {"desired bounds", "what-if", "en_US", 3, "600", 0, "5", "200", 1, kWorkedBoiler, {"0.3", "7", 0}, 0},
    {"desired empty", "what-if", "en_US", 0, "600", 0, "5", "200", 1, kWorkedBoiler, {"", "", 1}, 0},
    {"desired in percent", "what-if", "en_US", 2, "500", 0, "6", "200", 1, kWorkedBoiler, {"2", "0.5", 0}, 0},
    {"new efficiency rounds to zero",
     "what-if",
     "en_US",
     0,
     "1000",
     0,
     "10",
     "200",
     1,
     kWorkedBoiler,
     {"14", "3.5", 0},
     1},
    {"desired oxygen not a number",
     "what-if",
     "en_US",
     0,
     "600",
     0,
     "10.00",
     "200",
     1,
     kWorkedBoiler,
     {"x", nullptr, -1},
     1},
    {"negative savings in french",
     "what-if",
     "fr_FR",
     0,
     "600",
     0,
     "3",
     "200",
     1,
     kWorkedBoilerComma,
     {"12", nullptr, -1},
     0},
    {"german worked example",
     "what-if",
     "de_DE",
     0,
     "600",
     0,
     "10,00",
     "200",
     1,
     kWorkedBoilerComma,
     {"3,00", nullptr, -1},
     0},

    // Metric units and a chosen currency: the rating in kW, MW or steam in kg or t per hour, the
    // fuel in m³, kWh, litres or tonnes, the money in the currency's symbol as the locale places it.
    {"metric gas in euros under german",
     "fuel-cost",
     "de_DE",
     0,
     "250",
     1,
     "4,5",
     "150",
     1,
     {"1000", 0, "8000", 0, "50", "0,80"},
     kNoDesired,
     0,
     "metric",
     "EUR"},
    {"metric gas in kWh and francs",
     "what-if",
     "en_US",
     0,
     "300",
     1,
     "6",
     "200",
     1,
     {"2", 1, "16", 2, "60", "0.075"},
     {"3.00", nullptr, -1},
     0,
     "metric-kwh",
     "CHF"},
    {"metric steam in tonnes and zloty",
     "what-if",
     "en_US",
     1,
     "260",
     1,
     "5",
     "100",
     1,
     {"12", 3, "500", 1, "70", "4.20"},
     {"3.5", "50", 1},
     0,
     "metric",
     "PLN"},
    {"metric coal in kg of steam and Fahrenheit",
     "fuel-cost",
     "en_US",
     3,
     "500",
     0,
     "6",
     "0",
     0,
     {"15000", 2, "6000", 0, "80", "150"},
     kNoDesired,
     0,
     "metric",
     nullptr},
    {"metric price not a number",
     "fuel-cost",
     "fr_FR",
     2,
     "280",
     1,
     "5",
     "200",
     1,
     {"1,5", 1, "8760", 0, "75", "0.6"},
     kNoDesired,
     1,
     "metric",
     "EUR"},
};

QLocale localeNamed(const char* name)
{
    return QLocale(QString::fromLatin1(name));
}

struct CliRun {
    int exitStatus = -1;
    QJsonObject json;
    QString standardError;
};

CliRun runCli(const Case& c)
{
    QStringList args = {QString::fromLatin1(c.command),
                        "--json",
                        "--locale",
                        c.locale,
                        "--fuel",
                        kFuels[c.fuel],
                        "--flue-temperature",
                        QString::fromUtf8(c.temperature),
                        "--temperature-unit",
                        kTemperatureUnits[c.temperatureUnit],
                        "--oxygen",
                        QString::fromUtf8(c.oxygen),
                        "--combustibles",
                        QString::fromUtf8(c.combustibles),
                        "--combustibles-unit",
                        kCombustiblesUnits[c.combustiblesUnit]};
    args << "--units" << c.units;
    if (c.currency)
        args << "--currency" << c.currency;
    if (c.boiler.rating) {
        const bool metric = QString(c.units) != "us";
        args << "--rating" << QString::fromUtf8(c.boiler.rating) << "--rating-unit"
             << (metric ? kMetricRatingUnits : kRatingUnits)[c.boiler.ratingUnit] << "--hours"
             << QString::fromUtf8(c.boiler.hours) << "--period" << kPeriods[c.boiler.period] << "--firing-rate"
             << QString::fromUtf8(c.boiler.firingRate) << "--price" << QString::fromUtf8(c.boiler.price);
    }
    if (c.desired.oxygen)
        args << "--desired-oxygen" << QString::fromUtf8(c.desired.oxygen);
    if (c.desired.combustibles)
        args << "--desired-combustibles" << QString::fromUtf8(c.desired.combustibles);
    if (c.desired.unit >= 0)
        args << "--desired-combustibles-unit" << kCombustiblesUnits[c.desired.unit];

    QProcess process;
    process.start(QStringLiteral(VELTRIX_CALC_PATH), args);
    CliRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CliWindowTest : public CalculatorFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        QLocale::setDefault(localeNamed(GetParam().locale));
        openCalculator();
    }

    // Clicks a button; false when the flow failed, as the command line then stops too.
    bool press(const char* name)
    {
        const auto before = errors.size();
        QTest::mouseClick(child<QWidget>(calculator.get(), name), Qt::LeftButton);
        return errors.size() == before;
    }

    // A command of the Settings menu, found by what it stands for: a units name or a currency code
    // (empty for the locale's own).
    void chooseSetting(const QString& prefix, const QString& data)
    {
        for (QAction* action : calculator->findChildren<QAction*>()) {
            if (action->objectName().startsWith(prefix) && action->isCheckable() && action->data().toString() == data) {
                action->trigger();
                return;
            }
        }
        FAIL() << "no " << prefix.toStdString() << " command for '" << data.toStdString() << "'";
    }

    // The user's way through the window for the command's inputs, stopping where a flow fails. The
    // units and the currency are chosen first, every time: a choice lasts from one window to the next.
    void driveWindow(const Case& c)
    {
        chooseSetting(QStringLiteral("Units"), QString::fromLatin1(c.units));
        chooseSetting(QStringLiteral("Currency"), c.currency ? QString::fromLatin1(c.currency) : QString());
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        choose("FuelType", c.fuel);
        enter("FlueGasTemperature", c.temperature);
        choose("TempUnits", c.temperatureUnit);
        leave();
        enter("PercentOxygen", c.oxygen);
        choose("CombustibleSelector", c.combustiblesUnit);
        enter("PercentCombustibles", c.combustibles);
        if (!press("Button1") || QString(c.command) == "efficiency")
            return;

        clickTab(1);
        enter("BoilerRating", c.boiler.rating);
        choose("RatingUnits", c.boiler.ratingUnit);
        enter("HoursOfOperation", c.boiler.hours);
        choose("OperationUnits", c.boiler.period);
        enter("FiringRate", c.boiler.firingRate);
        enter("FuelCost", c.boiler.price);
        if (!press("Button2") || QString(c.command) == "fuel-cost")
            return;

        clickTab(2);
        if (c.desired.oxygen)
            enter("DesiredOxygen", c.desired.oxygen);
        if (c.desired.unit >= 0)
            choose("DesiredCombustibleSelector", c.desired.unit);
        if (c.desired.combustibles)
            enter("DesiredCombustibles", c.desired.combustibles);
        press("Button3");
    }
};

} // namespace

TEST_P(CliWindowTest, the_command_line_shows_what_the_window_shows)
{
    const Case& c = GetParam();
    const CliRun cli = runCli(c);
    ASSERT_EQ(cli.exitStatus, c.exitStatus) << cli.standardError.toStdString();
    driveWindow(c);

    int compared = 0;
    for (const auto& [member, control] : kControls) {
        if (!cli.json.contains(QLatin1String(member)))
            continue;
        EXPECT_EQ(cli.json.value(QLatin1String(member)).toString(), text(control)) << member;
        ++compared;
    }
    if (c.exitStatus == 0) {
        EXPECT_GE(compared, 4);
    }
    // The rating's unit as its selector shows it, among the items of the units chosen.
    if (cli.json.contains("boilerRatingUnit")) {
        EXPECT_EQ(cli.json.value("boilerRatingUnit").toString(), selector("RatingUnits")->currentText());
    }
    // The units and the currency are rows only when other than the defaults.
    EXPECT_EQ(cli.json.contains("units"), QString(c.units) != "us" && c.boiler.rating);
    EXPECT_EQ(cli.json.contains("currency"), c.currency != nullptr && c.boiler.rating);
    // What the command line did not get to, the window did not write either.
    for (const char* result : kResults) {
        const auto member = std::find_if(std::begin(kControls), std::end(kControls),
                                         [&](const auto& pair) { return QString(pair.second) == result; });
        if (!cli.json.contains(QLatin1String(member->first))) {
            EXPECT_EQ(text(result), "") << result;
        }
    }

    if (c.exitStatus == 0) {
        EXPECT_FALSE(cli.json.contains("error"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
    } else {
        // The message the error box showed last is the one the command line ends with.
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(cli.json.value("error").toString(), errors.last());
        EXPECT_TRUE(cli.standardError.endsWith("veltrix-calc: " + errors.last() + "\n"))
            << cli.standardError.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliWindowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

namespace {

class CliFlueGasTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openCalculator();
    }
};

} // namespace

// The oxygen basis and the figures beside the efficiency: the command line and the window, given
// the same readings on either basis, show the same efficiencies and the same figures.
TEST_F(CliFlueGasTest, the_command_line_gives_the_windows_figures_on_either_oxygen_basis)
{
    const char* const kBases[] = {"Wet", "Dry"};
    const struct {
        int fuel;
        const char* temperature;
        const char* oxygen;
        int basis;
        const char* combustibles;
        int unit;
        const char* desiredOxygen;
        int desiredBasis;
    } cases[] = {
        {0, "600", "6.50", 1, "200", 1, "3.00", 1},
        {3, "750", "8.00", 0, "0.05", 0, "4.00", 1},
        {1, "450", "5.25", 1, "1500", 1, "2.00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kFuels[c.fuel]) + " at " + c.oxygen + " " + kBases[c.basis]);
        QProcess process;
        QStringList args{"what-if", "--json", "--fuel", kFuels[c.fuel], "--flue-temperature", c.temperature};
        args << "--oxygen" << c.oxygen << "--oxygen-basis" << kBases[c.basis];
        args << "--combustibles" << c.combustibles << "--combustibles-unit" << kCombustiblesUnits[c.unit];
        args << "--rating" << "500" << "--hours" << "8000" << "--firing-rate" << "70" << "--price" << "5.00";
        args << "--desired-oxygen" << c.desiredOxygen << "--desired-oxygen-basis" << kBases[c.desiredBasis];
        process.start(QStringLiteral(VELTRIX_CALC_PATH), args);
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QJsonObject cli = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

        clickTab(0);
        choose("FuelType", c.fuel);
        enter("FlueGasTemperature", c.temperature);
        enter("PercentOxygen", c.oxygen);
        choose("OxygenBasis", c.basis);
        choose("CombustibleSelector", c.unit);
        enter("PercentCombustibles", c.combustibles);
        click("Button1");
        enterBoiler("500", 0, "8000", 0, "70", "5.00");
        click("Button2");
        clickTab(2);
        enter("DesiredOxygen", c.desiredOxygen);
        choose("DesiredOxygenBasis", c.desiredBasis);
        click("Button3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

        EXPECT_EQ(cli.value("efficiency").toString(), text("Efficiency"));
        EXPECT_EQ(cli.value("newEfficiency").toString(), text("NewEfficiency"));
        EXPECT_EQ(cli.value("annualFuelSavings").toString(), text("Savings"));
        const struct {
            const char* member;
            const char* control;
            QString unit;
        } figures[] = {
            {"excessAir", "ExcessAir", " %"},
            {"carbonDioxide", "CarbonDioxide", " %"},
            {"airFreeCombustibles", "AirFreeCombustibles", " PPM"},
            {"desiredExcessAir", "DesiredExcessAir", " %"},
            {"desiredCarbonDioxide", "DesiredCarbonDioxide", " %"},
            {"desiredAirFreeCombustibles", "DesiredAirFreeCombustibles", " PPM"},
        };
        for (const auto& f : figures) {
            if (QString(f.member).contains("AirFree", Qt::CaseInsensitive) && c.unit == 0) {
                EXPECT_FALSE(cli.contains(QLatin1String(f.member))) << f.member;
                EXPECT_TRUE(w(f.control)->isHidden()) << f.control;
                continue;
            }
            ASSERT_TRUE(cli.contains(QLatin1String(f.member))) << f.member;
            EXPECT_EQ(cli.value(QLatin1String(f.member)).toString() + f.unit, text(f.control)) << f.member;
        }
    }
}

// The emissions: the command line and the Emissions window, given the same readings and gases on
// either oxygen basis, for each fuel, show the same figures, and both are the model's.
TEST_F(CliFlueGasTest, the_command_line_gives_the_emissions_windows_figures)
{
    const char* const kBases[] = {"Wet", "Dry"};
    const struct {
        int fuel;
        const char* temperature;
        const char* oxygen;
        int basis;
        const char* co;
        const char* no;
        const char* no2;
        const char* so2;
    } cases[] = {
        {0, "400", "3.00", 1, "100", "40", "5", ""},  {0, "450", "4.50", 0, "20", "60", "", "3"},
        {1, "500", "4.00", 1, "35", "70", "4", "80"}, {2, "550", "5.00", 0, "", "150", "10", "400"},
        {3, "600", "7.00", 1, "80", "", "", "600"},
    };
    triggerMenu("Emissions1");
    ui::TEmissionsForm* emissions = added->emissions();
    ASSERT_NE(emissions, nullptr);
    const auto gasField = [emissions](model::Text text) { return static_cast<QLineEdit*>(emissions->control(text)); };
    const auto typeGas = [&](model::Text text, const char* typed) {
        QLineEdit* field = gasField(text);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Tab);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kFuels[c.fuel]) + " at " + c.oxygen + " " + kBases[c.basis]);
        QProcess process;
        QStringList args{"efficiency", "--json", "--fuel", kFuels[c.fuel], "--flue-temperature", c.temperature};
        args << "--oxygen" << c.oxygen << "--oxygen-basis" << kBases[c.basis] << "--combustibles"
             << "50";
        for (const auto& [option, value] :
             {std::pair{"--co", c.co}, std::pair{"--no", c.no}, std::pair{"--no2", c.no2}, std::pair{"--so2", c.so2}})
            if (*value)
                args << option << value;
        process.start(QStringLiteral(VELTRIX_CALC_PATH), args);
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QJsonObject cli = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

        clickTab(0);
        choose("FuelType", c.fuel);
        enter("FlueGasTemperature", c.temperature);
        enter("PercentOxygen", c.oxygen);
        choose("OxygenBasis", c.basis);
        choose("CombustibleSelector", 1);
        enter("PercentCombustibles", "50");
        typeGas(model::Text::CarbonMonoxide, c.co);
        typeGas(model::Text::NitricOxide, c.no);
        typeGas(model::Text::NitrogenDioxide, c.no2);
        typeGas(model::Text::SulfurDioxide, c.so2);
        click("Button1");
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

        const model::Calculator& m = calculator->model();
        for (const auto& [member, text] :
             {std::pair{"lambda", model::Text::AirRatio}, std::pair{"flueGasLoss", model::Text::FlueGasLoss},
              std::pair{"netEfficiency", model::Text::NetEfficiency},
              std::pair{"coAtReference", model::Text::CoAtReference}, std::pair{"coMgPerM3", model::Text::CoMgPerM3},
              std::pair{"coLbPerMMBtu", model::Text::CoLbPerMMBtu},
              std::pair{"noxAtReference", model::Text::NoxAtReference},
              std::pair{"noxMgPerM3", model::Text::NoxMgPerM3}, std::pair{"noxLbPerMMBtu", model::Text::NoxLbPerMMBtu},
              std::pair{"so2AtReference", model::Text::So2AtReference},
              std::pair{"so2MgPerM3", model::Text::So2MgPerM3},
              std::pair{"so2LbPerMMBtu", model::Text::So2LbPerMMBtu}}) {
            const QString shown = static_cast<QLabel*>(emissions->control(text))->text();
            EXPECT_EQ(shown, QString::fromStdString(m.text(text))) << member;
            EXPECT_EQ(cli.value(QLatin1String(member)).toString(), shown) << member;
        }
        EXPECT_EQ(cli.value("efficiency").toString(), text("Efficiency"));
    }
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
