// Pictures of the efficiency chart window for the README and for looking at: the worked example with
// a desired reading at other combustibles, under a light or a dark desktop palette (at the scale the
// environment sets, QT_SCALE_FACTOR).
// Usage: chart_screenshots OUTPUT_FILE [dark]   (scripts/screenshots.sh runs it under Xvfb)
#include "ui/calculator/calculator.h"
#include "ui/charts/efficiency_chart.h"

#include "platform/errorbox.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

QPalette darkPalette()
{
    const QColor window(53, 53, 53);
    QPalette dark;
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    return dark;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir config; // a configuration folder of its own: the user's choices stay out of it
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_screenshots OUTPUT_FILE [dark]\n");
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "dark") == 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int failures = 0;
    platform::setErrorSinkForTesting([&failures](const QString& message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        ++failures;
    });
    ui::TCalculator calculator;
    calculator.Show();
    const auto field = [&](const char* name) { return calculator.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const auto press = [&](const char* name) { calculator.findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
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
    QApplication::processEvents();
    QTest::qWait(300);
    const bool saved = chart->grab().save(QString::fromLocal8Bit(argv[1]));
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return saved && failures == 0 ? 0 : 1;
}
