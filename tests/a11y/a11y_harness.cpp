// Shows every window of the program at once, so that a screen reader's view of all their controls
// can be checked in one pass. The calculator shows the page given as the first argument (0 to 3),
// after one calculation so that every page can be opened. With "calculate" as the second argument
// the calculator is left uncalculated on its Efficiency page, with the worked example's boiler data
// typed in, for the checking script to press its buttons.
#include "tests/support/sample_readings.h"

#include "ui/calculator/calculator.h"
#include "ui/calculator/save_reading.h"
#include "ui/charts/efficiency_chart.h"
#include "ui/kept_readings.h"
#include "ui/readings/import_log.h"
#include "ui/readings/readings.h"
#include "ui/shell/windowset.h"

#include "platform/chart.h"
#include "platform/form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The figures the checking script expects are written with United States settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int page = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    const bool calculate = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("calculate");
    ui::WindowSetOwner owner;
    ui::WindowSet& set = owner.windows();
    set.Calculator->ensureControls();
    if (calculate) {
        const std::pair<const char*, const char*> boiler[] = {
            {"BoilerRating", "500"}, {"HoursOfOperation", "8000"}, {"FiringRate", "70"}, {"FuelCost", "5.00"}};
        for (const auto& [name, text] : boiler)
            set.Calculator->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    } else {
        set.Calculator->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        set.Calculator->findChild<QTabBar*>(QStringLiteral("TabSet1"))->setCurrentIndex(page);
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<platform::Form*>(window))
            form->Show();
    // The kept-readings windows, on sample readings of a store in a temporary folder: the readings
    // window with two readings compared, and the Save Reading dialog beside it (not modal here, so
    // that every window can be walked at once).
    QTemporaryDir storeFolder;
    ui::setKeptReadingsPathForTesting(storeFolder.filePath(QStringLiteral("readings.sqlite")));
    const store::Id boiler = testing_support::addSampleReadings(ui::keptReadings());
    if (!calculate) {
        set.Calculator->Readings1Click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* readings = qobject_cast<ui::TReadingsForm*>(window)) {
                auto* tree = readings->findChild<QTreeWidget*>(QStringLiteral("SitesTree"));
                tree->setCurrentItem(
                    tree->findItems(QStringLiteral("Boiler 2"), Qt::MatchExactly | Qt::MatchRecursive).front());
                auto* table = readings->findChild<QTableView*>(QStringLiteral("ReadingsTable"));
                for (const int row : {0, 1})
                    table->selectionModel()->select(table->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
    }
    // The efficiency chart of the calculation, and its oxygen chart as a table (not modal here); the
    // table's rows go to the file the checking script names, to be held against what it reads.
    std::unique_ptr<QDialog> chartTable;
    if (!calculate) {
        set.Calculator->EfficiencyChart1Click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* chart = qobject_cast<ui::TEfficiencyChartForm*>(window)) {
                chartTable = platform::chartTableDialog(nullptr, chart->OxygenChart->data());
                chartTable->show();
                QFile rows(qEnvironmentVariable("A11Y_CHART_TABLE"));
                if (!rows.fileName().isEmpty() && rows.open(QIODevice::WriteOnly)) {
                    for (const QStringList& row : platform::chartTable(chart->OxygenChart->data()).rows)
                        rows.write((row.join('\t') + '\n').toUtf8());
                }
            }
    }
    // The emissions of the same reading.
    if (!calculate)
        set.Calculator->Emissions1Click();
    ui::TSaveReadingDialog saveReading(
        nullptr, ui::keptReadings(), [] { return QStringList{QStringLiteral("Percent Oxygen (Efficiency page)")}; },
        [] {});
    // As a user fills it in: a screen reader reads each drop-down with its value.
    const std::pair<const char*, const char*> answers[] = {
        {"SiteName", "Northside School"}, {"BoilerName", "Boiler 2"}, {"ReadingLabel", "after"}};
    for (const auto& [name, text] : answers)
        saveReading.findChild<QComboBox*>(QString::fromLatin1(name))->setEditText(QString::fromLatin1(text));
    if (!calculate)
        saveReading.show();
    // A log imported into the boiler, one of its rows not computed: the dialog as it ends.
    const QString log = storeFolder.filePath(QStringLiteral("analyzer.csv"));
    {
        QFile file(log);
        if (file.open(QIODevice::WriteOnly))
            file.write("Fuel,Flue Temp (F),O2 (%),CO (ppm)\nNatural Gas,541,3.1,35\nNatural Gas,---,3.0,36\n");
    }
    ui::TImportLogDialog importing(nullptr, ui::keptReadingsPath().toStdString(), boiler,
                                   QStringLiteral("Boiler 2 at Northside School"), log);
    if (!calculate) {
        importing.show();
        // Its choices and preview stay in view, disabled, above the end of the import.
        importing.findChild<QPushButton*>(QStringLiteral("StartImport"))->click();
    }
    // The checking script ends the harness; this is only a safety net.
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
