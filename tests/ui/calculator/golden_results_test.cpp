// What leaves the calculator, held byte for byte: the Copy Results text and the CSV saved beside the
// report, for cases that walk every page under several locales, a failing flow among them. The
// expected files were written by the program before its flows moved into the calculator model, and
// again when the tables took the numbers alone in their value column, so any change a refactoring
// makes to what a user copies or saves shows here as a diff.
//
// To write the files anew (after a deliberate change only): VELTRIX_WRITE_GOLDEN=1 and run the
// suite; it writes into the source folder's golden/ and passes.
#include "tests/support/calculator_fixture.h"

#include "platform/saving.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

#include <functional>
#include <ostream>

using namespace testing_support;

namespace {

const QString kGoldenDir = QStringLiteral(VELTRIX_GOLDEN_DIR);

class GoldenResultsTest;

struct Case {
    const char* name;
    const char* locale;
    // Drives the window; the errors the flows raised are part of what is compared.
    std::function<void(GoldenResultsTest&)> walk;
};

// Names the case in test lists, which would otherwise show the bytes of its pointers.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class GoldenResultsTest : public CalculatorFixture, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
        platform::setSaveDialogForTesting([this](const QString&, const QStringList&) { return answer; });
        platform::setQuestionForTesting([](const QString&) { return true; });
        openCalculator();
    }
    void TearDown() override
    {
        platform::setSaveDialogForTesting({});
        platform::setQuestionForTesting({});
        CalculatorFixture::TearDown();
    }

    // The worked example's boiler on the Fuel Cost page, then its calculation.
    void boiler(const QString& rating, int unit, const QString& hours, int period, const QString& firing,
                const QString& price)
    {
        enterBoiler(rating, unit, hours, period, firing, price);
        click("Button2");
    }
    void whatIf(const QString& oxygen, int basis, const QString& combustibles)
    {
        clickTab(2);
        enter("DesiredOxygen", oxygen);
        choose("DesiredOxygenBasis", basis);
        enter("DesiredCombustibles", combustibles);
        click("Button3");
    }
    using CalculatorFixture::choose;
    using CalculatorFixture::click;
    using CalculatorFixture::enter;
    using CalculatorFixture::triggerMenu;

    std::optional<platform::SaveChoice> answer;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void compareWithGolden(const QString& name, const QByteArray& actual)
{
    const QString path = QDir(kGoldenDir).filePath(name);
    if (qEnvironmentVariableIsSet("VELTRIX_WRITE_GOLDEN")) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(actual);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << name.toStdString();
}

TEST_P(GoldenResultsTest, copied_and_saved_tables_are_as_before)
{
    GetParam().walk(*this);
    QByteArray copied = QGuiApplication::clipboard()->text().toUtf8();
    for (const QString& error : errors)
        copied += "error: " + error.toUtf8() + "\n";
    compareWithGolden(QString::fromLatin1(GetParam().name) + QStringLiteral(".tsv"), copied);

    answer = platform::SaveChoice{QDir(tempDir.path()).filePath(QStringLiteral("report.pdf")), 1};
    triggerMenu("SaveReport1");
    compareWithGolden(QString::fromLatin1(GetParam().name) + QStringLiteral(".csv"),
                      contents(QDir(tempDir.path()).filePath(QStringLiteral("report.csv"))));
}

// Every page of the worked example, Copy Results at the end.
void workedExample(GoldenResultsTest& t)
{
    t.click("Button1");
    t.boiler("500", 0, "8000", 0, "70", "5.00");
    t.whatIf(QLocale().toString(3.0, 'f', 2), 0, "50");
    t.triggerMenu("CopyResults1");
}

// The same with whole numbers only: a test cannot type a decimal sign that is not ASCII.
void workedExampleWholeNumbers(GoldenResultsTest& t)
{
    t.click("Button1");
    t.boiler("500", 0, "8000", 0, "70", "5");
    t.whatIf("3", 0, "50");
    t.triggerMenu("CopyResults1");
}

// A dry reading in degrees C, combustibles in percent, coal on a steam rating by the month.
void dryCelsiusCoal(GoldenResultsTest& t)
{
    t.choose("FuelType", 3);
    t.enter("FlueGasTemperature", "250");
    t.choose("TempUnits", 1);
    t.enter("PercentOxygen", QLocale().toString(4.5, 'f', 1));
    t.choose("OxygenBasis", 1);
    t.choose("CombustibleSelector", 0);
    t.enter("PercentCombustibles", QLocale().toString(0.05, 'f', 2));
    t.click("Button1");
    t.boiler("20000", 1, "200", 1, "85", "120");
    t.whatIf(QLocale().toString(3.0, 'f', 1), 1, QLocale().toString(0.02, 'f', 2));
    t.triggerMenu("CopyResults1");
}

// Bounds replaced on leaving, a gas efficiency, then a boiler rating that is not a number.
void failingFuelCost(GoldenResultsTest& t)
{
    t.enter("FlueGasTemperature", "1200");
    t.enter("PercentOxygen", "0");
    t.enter("PercentCombustibles", "");
    t.click("Button1");
    t.boiler("abc", 2, "30", 2, "100", "7");
    t.triggerMenu("CopyResults1");
}

// A heavy oil efficiency after Clear Form, the other pages never calculated.
void clearedHeavyOil(GoldenResultsTest& t)
{
    t.click("Button1");
    t.triggerMenu("ClearForm1");
    t.choose("FuelType", 2);
    t.enter("FlueGasTemperature", "450");
    t.enter("PercentOxygen", "6");
    t.enter("PercentCombustibles", "");
    t.click("Button1");
    t.triggerMenu("CopyResults1");
}

const Case kCases[] = {
    {"worked_example_en_US", "en_US", workedExample},
    {"worked_example_de_DE", "de_DE", workedExample},
    {"worked_example_fr_FR", "fr_FR", workedExample},
    {"worked_example_ar_EG", "ar_EG", workedExampleWholeNumbers},
    {"dry_celsius_coal_en_US", "en_US", dryCelsiusCoal},
    {"dry_celsius_coal_de_DE", "de_DE", dryCelsiusCoal},
    {"failing_fuel_cost_en_US", "en_US", failingFuelCost},
    {"cleared_heavy_oil_fr_FR", "fr_FR", clearedHeavyOil},
};

INSTANTIATE_TEST_SUITE_P(Cases, GoldenResultsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
