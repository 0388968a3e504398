// Pictures of the calculator's four pages under metric units and German settings, with euros, for
// the README: the worked example of the What If page typed in metric units.
// Usage: metric_screenshots OUTPUT_FOLDER   (scripts/screenshots.sh runs it under Xvfb)
#include "ui/calculator/calculator.h"

#include "platform/errorbox.h"

#include "tests/support/screenshots.h"
#include <QAction>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

} // namespace

int main(int argc, char* argv[])
{
    // The units chosen here go to a configuration folder of the program's own, not the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc != 2) {
        std::fprintf(stderr, "usage: metric_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    int failures = 0;
    platform::setErrorSinkForTesting([&failures](const QString& message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        ++failures;
    });
    platform::setInformationSinkForTesting([](const QString&) {});

    ui::TCalculator calculator;
    calculator.Show();
    const auto field = [&](const char* name) { return calculator.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const auto trigger = [&](const char* name) {
        calculator.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    const auto tab = [&](int index) {
        auto* tabs = calculator.findChild<QTabBar*>(QStringLiteral("TabSet1"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    };
    const auto selector = [&](const char* name, int index) {
        auto* combo = calculator.findChild<platform::Selector*>(QString::fromLatin1(name));
        combo->setItemIndex(index);
    };
    trigger("Units2");
    trigger("CurrencyEUR");
    field("FlueGasTemperature")->setText(QStringLiteral("315,6"));
    QTest::mouseClick(calculator.findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
    field("BoilerRating")->setText(QStringLiteral("4905"));
    selector("RatingUnits", 0);
    field("HoursOfOperation")->setText(QStringLiteral("8000"));
    field("FiringRate")->setText(QStringLiteral("70"));
    field("FuelCost")->setText(QStringLiteral("0,18"));
    tab(1);
    QTest::mouseClick(calculator.findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
    tab(2);
    field("DesiredOxygen")->setText(QStringLiteral("3,00"));
    QTest::mouseClick(calculator.findChild<QWidget*>(QStringLiteral("Button3")), Qt::LeftButton);
    const char* names[] = {"efficiency", "fuelcost", "whatif", "assumptions"};
    bool saved = true;
    for (int page = 0; page < 4; ++page) {
        tab(page);
        // The Assumptions page at its end, where the metric factors are.
        if (page == 3)
            calculator.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"))->moveCursor(QTextCursor::End);
        saved = testing_support::saveScreenshot(
                    &calculator, out + QStringLiteral("/calculator-metric-%1.png").arg(QLatin1String(names[page]))) &&
                saved;
    }
    return saved && failures == 0 ? 0 : 1;
}
