// Pictures of the Emissions window for the README and for looking at: a natural gas reading with CO,
// NO, NO2 and SO2 measured, after Calculate Efficiency and Calculate Annual Fuel Cost, under a light or
// a dark desktop palette (at the scale the environment sets, QT_SCALE_FACTOR).
// With "report", OUTPUT_FILE is the PDF report that File → Save Report writes of the same reading.
// Usage: emissions_screenshots OUTPUT_FILE [dark|report]   (scripts/screenshots.sh runs it under Xvfb)
#include "tests/support/screenshots.h"

#include "ui/calculator/calculator.h"
#include "ui/emissions/emissions.h"
#include "ui/shell/windowset.h"

#include "platform/errorbox.h"
#include "platform/saving.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QTemporaryDir config; // a configuration folder of its own: the user's choices stay out of it
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: emissions_screenshots OUTPUT_FILE [dark]\n");
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "dark") == 0)
        testing_support::useDarkDesktopTheme();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int failures = 0;
    platform::setErrorSinkForTesting([&failures](const QString& message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        ++failures;
    });
    ui::TCalculator calculator;
    ui::AddedWindows added(calculator);
    calculator.Show();
    const auto field = [&](const char* name) { return calculator.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const auto press = [&](const char* name) {
        calculator.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
    calculator.findChild<QAction*>(QStringLiteral("Emissions1"))->trigger();
    ui::TEmissionsForm* emissions = added.emissions();
    if (!emissions)
        return 1;
    const auto gas = [&](model::Text text, const char* typed) {
        auto* edit = static_cast<QLineEdit*>(emissions->control(text));
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        QTest::keyClick(edit, Qt::Key_Return);
    };
    field("FlueGasTemperature")->setText(QStringLiteral("400"));
    field("PercentOxygen")->setText(QStringLiteral("3.00"));
    gas(model::Text::CarbonMonoxide, "40");
    gas(model::Text::NitricOxide, "38");
    gas(model::Text::NitrogenDioxide, "2");
    gas(model::Text::SulfurDioxide, "3");
    press("Button1");
    field("BoilerRating")->setText(QStringLiteral("20"));
    field("HoursOfOperation")->setText(QStringLiteral("2000"));
    field("FiringRate")->setText(QStringLiteral("50"));
    field("FuelCost")->setText(QStringLiteral("5.00"));
    press("Button2");
    if (argc > 2 && std::strcmp(argv[2], "report") == 0) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        platform::setSaveDialogForTesting([&path](const QString&, const QStringList&) {
            return std::optional<platform::SaveChoice>(platform::SaveChoice{path, 0});
        });
        calculator.findChild<QAction*>(QStringLiteral("SaveReport1"))->trigger();
        return failures == 0 && QFile::exists(path) ? 0 : 1;
    }
    emissions->adjustSize();
    const bool saved = testing_support::saveScreenshot(emissions, QString::fromLocal8Bit(argv[1]));
    return saved && failures == 0 ? 0 : 1;
}
