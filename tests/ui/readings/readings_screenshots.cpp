// Pictures of the kept-readings windows for the README: the readings window with two readings
// compared, and the Save Reading dialog, on a store of sample readings in a temporary folder.
// Usage: readings_screenshots OUTPUT_FOLDER   (scripts/screenshots.sh runs it under Xvfb)
#include "ui/calculator/calculator.h"
#include "ui/readings/kept_readings.h"
#include "ui/readings/readings.h"
#include "ui/readings/save_reading.h"

#include "model/calculator.h"
#include "platform/dialogs.h"
#include "platform/numbertext.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

// One reading of the sample boiler: natural gas at the given flue gas figures, the worked example's
// boiler data, taken at `takenAt`.
store::Reading sampleReading(const char* temperature, const char* oxygen, const char* label, const char* takenAt)
{
    model::Calculator c(platform::numberFormat());
    c.setText(model::Text::FlueGasTemperature, temperature);
    c.setText(model::Text::PercentOxygen, oxygen);
    c.calculateEfficiency();
    c.setText(model::Text::BoilerRating, "500");
    c.setText(model::Text::HoursOfOperation, "8000");
    c.setText(model::Text::FiringRate, "70");
    c.setText(model::Text::FuelCost, "5.00");
    c.calculateAnnualFuelCost();
    store::Reading r;
    r.values = store::valuesOfCalculator(c);
    r.label = label;
    r.technician = "R. Ortiz";
    r.takenAt = takenAt;
    return r;
}

bool save(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const bool saved = window->grab().save(path);
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc != 2) {
        std::fprintf(stderr, "usage: readings_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    ui::setKeptReadingsPathForTesting(folder.filePath(QStringLiteral("readings.sqlite")));
    store::Store& kept = ui::keptReadings();
    store::Site site;
    site.name = "Northside School";
    site.client = "Northside School District";
    const store::Id siteId = kept.addSite(site);
    const store::Id boilerId = kept.boilerNamed(siteId, "Boiler 2", "Natural Gas");
    kept.boilerNamed(siteId, "Boiler 1", "Natural Gas");
    const struct {
        const char* temperature;
        const char* oxygen;
        const char* label;
        const char* takenAt;
    } readings[] = {
        {"610", "9.50", "", "2026-10-02T09:12:00Z"}, {"605", "9.80", "", "2026-10-30T10:40:00Z"},
        {"600", "10.00", "before", "2026-12-15T14:03:00Z"}, {"540", "3.00", "after", "2026-12-15T16:20:00Z"},
    };
    for (const auto& r : readings) {
        store::Reading reading = sampleReading(r.temperature, r.oxygen, r.label, r.takenAt);
        reading.boilerId = boilerId;
        kept.addReading(reading);
    }

    ui::TCalculator calculator;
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
    bool ok = save(form, out + QStringLiteral("/readings.png"));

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
        ok = save(&dialog, out + QStringLiteral("/save-reading.png")) && ok;
        return static_cast<int>(QDialog::Rejected);
    });
    calculator.SaveReading1Click();
    return ok ? 0 : 1;
}
