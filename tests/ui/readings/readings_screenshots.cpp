// Pictures of the kept-readings windows for the README: the readings window with two readings
// compared (and their before-and-after report, as a PDF) and the Save Reading dialog, on a store of
// sample readings in a temporary folder.
// Usage: readings_screenshots OUTPUT_FOLDER   (scripts/screenshots.sh runs it under Xvfb)
#include "tests/support/sample_readings.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/save_reading.h"
#include "ui/kept_readings.h"
#include "ui/readings/import_log.h"
#include "ui/readings/readings.h"
#include "ui/shell/windowset.h"

#include "platform/dialogs.h"
#include "platform/saving.h"

#include "tests/support/screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace {

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // "trend FILE [dark]": the boiler's trend alone, under a dark desktop palette if asked (and at
    // the scale the environment sets).
    const bool trendOnly = argc >= 3 && std::strcmp(argv[1], "trend") == 0;
    if (argc != 2 && !trendOnly) {
        std::fprintf(stderr, "usage: readings_screenshots OUTPUT_FOLDER | trend OUTPUT_FILE [dark]\n");
        return 2;
    }
    if (trendOnly && argc > 3 && std::strcmp(argv[3], "dark") == 0)
        testing_support::useDarkDesktopTheme();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    ui::setKeptReadingsPathForTesting(folder.filePath(QStringLiteral("readings.sqlite")));
    store::Store& kept = ui::keptReadings();
    const store::Id boiler = testing_support::addSampleReadings(kept);

    ui::TCalculator calculator;
    ui::AddedWindows added(calculator);
    calculator.ensureControls();
    calculator.Readings1Click();
    ui::TReadingsForm* form = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<ui::TReadingsForm*>(top))
            form = candidate;
    if (!form)
        return 1;
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("SitesTree"));
    tree->setCurrentItem(tree->findItems(QStringLiteral("Boiler 2"), Qt::MatchExactly | Qt::MatchRecursive).front());
    auto* table = form->findChild<QTableView*>(QStringLiteral("ReadingsTable"));
    for (const int row : {0, 1})
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (trendOnly)
        return testing_support::saveScreenshot(form->findChild<QWidget*>(QStringLiteral("TrendPane")),
                                               QString::fromLocal8Bit(argv[2]))
                   ? 0
                   : 1;
    bool ok = testing_support::saveScreenshot(form, out + QStringLiteral("/readings.png"));
    // Their before-and-after report, as a PDF for scripts/screenshots.sh to make a picture of; the
    // pictures of an earlier run are replaced.
    platform::setQuestionForTesting([](const QString&) { return true; });
    platform::setSaveDialogForTesting([&out](const QString&, const QStringList&) {
        return std::optional(platform::SaveChoice{out + QStringLiteral("/before-after-report.pdf"), 0});
    });
    form->ComparisonReportClick();

    // A log imported into the boiler, one of its rows not computed.
    const QString log = folder.filePath(QStringLiteral("analyzer-2026-12-15.csv"));
    {
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        file.write("Date,Time,Fuel,Flue Temp (F),O2 (%),CO (ppm)\n"
                   "2026-12-15,16:21,Natural Gas,541,3.1,35\n2026-12-15,16:22,Natural Gas,---,3.0,36\n"
                   "2026-12-15,16:23,Natural Gas,539,2.9,38\n");
    }
    {
        ui::TImportLogDialog importing(nullptr, ui::keptReadingsPath().toStdString(), boiler,
                                       QStringLiteral("Boiler 2 at Northside School"), log);
        importing.show();
        ok = testing_support::saveScreenshot(&importing, out + QStringLiteral("/import-log-choices.png")) && ok;
        importing.findChild<QPushButton*>(QStringLiteral("StartImport"))->click();
        ok = QTest::qWaitFor([&importing] { return importing.hasEnded(); }, 60000) && ok;
        ok = testing_support::saveScreenshot(&importing, out + QStringLiteral("/import-log.png")) && ok;
    }

    // The Save Reading dialog over the calculator, with a field changed since the calculation.
    calculator.Show();
    calculator.Button1Click();
    calculator.findChild<QLineEdit*>(QStringLiteral("PercentOxygen"))->setText(QStringLiteral("6.00"));
    platform::setDialogForTesting([&](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("SiteName"))->setEditText(QStringLiteral("Northside School"));
        dialog.findChild<QComboBox*>(QStringLiteral("BoilerName"))->setEditText(QStringLiteral("Boiler 2"));
        dialog.findChild<QComboBox*>(QStringLiteral("ReadingLabel"))->setEditText(QStringLiteral("after"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Technician"))->setText(QStringLiteral("R. Ortiz"));
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("ReadingNote"))
            ->setPlainText(QStringLiteral("Burner tuned, linkage reset."));
        ok = testing_support::saveScreenshot(&dialog, out + QStringLiteral("/save-reading.png")) && ok;
        return static_cast<int>(QDialog::Rejected);
    });
    calculator.SaveReading1Click();
    return ok ? 0 : 1;
}
