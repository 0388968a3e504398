// Pictures of the efficiency chart window for the README and for looking at: the worked example with
// a desired reading at other combustibles, under a light or a dark desktop palette (at the scale the
// environment sets, QT_SCALE_FACTOR).
// Usage: chart_screenshots OUTPUT_FILE [dark]   (scripts/screenshots.sh runs it under Xvfb)
#include "tests/support/screenshots.h"

#include "ui/calculator/calculator.h"
#include "ui/charts/efficiency_chart.h"
#include "ui/shell/windowset.h"

#include "platform/errorbox.h"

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
        std::fprintf(stderr, "usage: chart_screenshots OUTPUT_FILE [dark]\n");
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
    press("Button1");
    field("BoilerRating")->setText(QStringLiteral("500"));
    field("HoursOfOperation")->setText(QStringLiteral("8000"));
    field("FiringRate")->setText(QStringLiteral("70"));
    field("FuelCost")->setText(QStringLiteral("5.00"));
    press("Button2");
    field("DesiredOxygen")->setText(QStringLiteral("3.00"));
    field("DesiredCombustibles")->setText(QStringLiteral("50"));
    press("Button3");
    calculator.findChild<QAction*>(QStringLiteral("EfficiencyChart1"))->trigger();
    QWidget* chart = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<ui::TEfficiencyChartForm*>(top))
            chart = top;
    if (!chart)
        return 1;
    const bool saved = testing_support::saveScreenshot(chart, QString::fromLocal8Bit(argv[1]));
    return saved && failures == 0 ? 0 : 1;
}
