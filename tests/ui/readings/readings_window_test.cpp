// Kept readings through the real windows: Save Reading from the calculator, the readings window,
// a reading opened again in a calculator of a later run, two readings compared, deletion asked
// first, and the whole store exported and imported.
#include "tests/support/calculator_fixture.h"

#include "ui/calculator/save_reading.h"
#include "ui/kept_readings.h"
#include "ui/readings/import_log.h"
#include "ui/readings/readings.h"

#include "tests/support/pdf_tools.h"
#include "tests/support/visible_text.h"

#include "platform/dialogs.h"
#include "platform/saving.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <map>

#include <sys/stat.h>

using testing_support::CalculatorFixture;
using testing_support::child;

namespace {

// What a Save Reading dialog is answered with.
struct Answer {
    QString site = QStringLiteral("Northside School");
    QString boiler = QStringLiteral("Boiler 2");
    QString label = QStringLiteral("before");
    QString technician = QStringLiteral("R. Ortiz");
    QString note = QStringLiteral("tuned the burner");
    bool recalculateFirst = false;
};

class ReadingsWindowTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        databasePath = tempDir.filePath(QStringLiteral("readings.sqlite"));
        ui::setKeptReadingsPathForTesting(databasePath);
        platform::setQuestionForTesting([this](const QString& question) {
            questions << question;
            return answerYes;
        });
        openCalculator();
    }

    void TearDown() override
    {
        calculator.reset();
        ui::setKeptReadingsPathForTesting({});
        CalculatorFixture::TearDown();
    }

    // Answers the next Save Reading dialog and saves; the dialog's texts are kept for the test.
    void saveReading(const Answer& answer)
    {
        platform::setDialogForTesting([this, answer](QDialog& dialog) {
            changedSince = child<QLabel>(&dialog, "ChangedSince")->isVisible()
                               ? child<QLabel>(&dialog, "ChangedSince")->text()
                               : QString();
            if (answer.recalculateFirst)
                QTest::mouseClick(child<QPushButton>(&dialog, "RecalculateFirst"), Qt::LeftButton);
            changedAfterRecalculating = child<QLabel>(&dialog, "ChangedSince")->isVisible();
            child<QComboBox>(&dialog, "SiteName")->setEditText(answer.site);
            child<QComboBox>(&dialog, "BoilerName")->setEditText(answer.boiler);
            child<QComboBox>(&dialog, "ReadingLabel")->setEditText(answer.label);
            child<QLineEdit>(&dialog, "Technician")->setText(answer.technician);
            child<QPlainTextEdit>(&dialog, "ReadingNote")->setPlainText(answer.note);
            dialog.accept();
            return dialog.result();
        });
        triggerMenu("SaveReading1");
        platform::setDialogForTesting([](QDialog&) { return 0; });
    }

    // The worked case through the three pages: natural gas, 600 F, 10 % oxygen, 200 ppm.
    void calculateAll(const QString& desiredOxygen = QStringLiteral("3.00"),
                      const QString& price = QStringLiteral("5.00"))
    {
        click("Button1");
        enterBoiler("500", 0, "8000", 0, "70", price);
        click("Button2");
        clickTab(2);
        enter("DesiredOxygen", desiredOxygen);
        click("Button3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    // Every text and selection of the calculator's pages, by control name.
    std::map<QString, QString> pages()
    {
        std::map<QString, QString> shown;
        for (int i = 0; i < model::kPageTextCount; ++i) {
            const char* name = model::nameOf(static_cast<model::Text>(i));
            shown[QString::fromLatin1(name)] = text(name);
        }
        for (int i = 0; i < model::kChoiceCount; ++i) {
            const char* name = model::nameOf(static_cast<model::Choice>(i));
            shown[QString::fromLatin1(name)] = selector(name)->currentText();
        }
        return shown;
    }

    // The program ended and started again: a new calculator, the store closed and opened anew.
    void restartProgram()
    {
        calculator.reset();
        ui::setKeptReadingsPathForTesting(databasePath);
        openCalculator();
    }

    // The readings window of the calculator, on the named boiler.
    ui::TReadingsForm* openReadings(const QString& boiler = QStringLiteral("Boiler 2"))
    {
        triggerMenu("Readings1");
        ui::TReadingsForm* form = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<ui::TReadingsForm*>(top))
                form = candidate;
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        auto* tree = child<QTreeWidget>(form, "SitesTree");
        const QList<QTreeWidgetItem*> found = tree->findItems(boiler, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << boiler.toStdString();
        if (!found.isEmpty())
            tree->setCurrentItem(found.front());
        return form;
    }

    QTableView* readingsTable(ui::TReadingsForm* form) { return child<QTableView>(form, "ReadingsTable"); }

    // Chooses the readings in the given rows of the table (newest first), as a click and Ctrl+click do.
    void chooseRows(ui::TReadingsForm* form, std::initializer_list<int> rows)
    {
        QTableView* table = readingsTable(form);
        table->clearSelection();
        for (const int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString databasePath;
    QString changedSince;
    bool changedAfterRecalculating = false;
    QStringList questions;
    bool answerYes = false;
};

TEST_F(ReadingsWindowTest, a_reading_saved_and_opened_in_a_later_run_gives_back_every_text)
{
    enter("FlueGasTemperature", "455");
    choose("TempUnits", 0);
    enter("PercentOxygen", "4.5");
    choose("OxygenBasis", 1);
    calculateAll("2.50");
    const std::map<QString, QString> before = pages();
    saveReading({});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    restartProgram();
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(readingsTable(form)->model()->rowCount(), 1);
    const QAbstractItemModel* table = readingsTable(form)->model();
    EXPECT_EQ(table->index(0, 1).data().toString(), "before");
    EXPECT_EQ(table->index(0, 2).data().toString(), "4.5 % dry");
    EXPECT_EQ(table->index(0, 4).data().toString(), before.at("Efficiency") + " %");
    EXPECT_EQ(table->index(0, 5).data().toString(), before.at("AnnualFuelCost"));

    chooseRows(form, {0});
    QTest::mouseClick(child<QPushButton>(form, "OpenInCalculator"), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(pages(), before);
}

TEST_F(ReadingsWindowTest, a_reading_saved_under_german_settings_opens_with_the_same_figures_under_us_ones)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    restartProgram();
    enter("PercentOxygen", "4,5");
    calculateAll("2,50", "5,00");
    const QString germanEfficiency = text("Efficiency");
    saveReading({});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    restartProgram();
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    // The list writes the kept numbers in the user's form, not in the one they were kept in.
    const QAbstractItemModel* table = readingsTable(form)->model();
    EXPECT_EQ(table->index(0, 2).data().toString(), "4.5 %");
    EXPECT_EQ(table->index(0, 4).data().toString(), QString(germanEfficiency).replace(',', '.') + " %");
    chooseRows(form, {0});
    QTest::mouseClick(child<QPushButton>(form, "OpenInCalculator"), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("PercentOxygen"), "4.5");
    EXPECT_EQ(text("DesiredOxygen"), "2.50");
    EXPECT_EQ(text("FuelCost"), "5.00");
    EXPECT_EQ(text("Efficiency"), QString(germanEfficiency).replace(',', '.'));
}

TEST_F(ReadingsWindowTest, a_reading_typed_in_metric_units_and_francs_opens_in_them_under_us_units)
{
    triggerMenu("Units2");
    triggerMenu("CurrencyCHF");
    click("Button1");
    enterBoiler("2500", 1 /* MW */, "6000", 0, "65", "0.45");
    click("Button2");
    clickTab(2);
    enter("DesiredOxygen", "3.00");
    click("Button3");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const std::map<QString, QString> before = pages();
    ASSERT_EQ(before.at("RatingUnits"), "MW");
    ASSERT_TRUE(before.at("AnnualFuelCost").startsWith("CHF")) << before.at("AnnualFuelCost").toStdString();
    saveReading({});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    // A later run under US units and the system's currency, chosen so.
    triggerMenu("Units1");
    triggerMenu("CurrencySystem");
    restartProgram();
    ASSERT_EQ(selector("RatingUnits")->itemText(0), "Horsepower");
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    chooseRows(form, {0});
    QTest::mouseClick(child<QPushButton>(form, "OpenInCalculator"), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // The reading's own units and currency, every text as it was, the window's choice shown.
    EXPECT_EQ(pages(), before);
    EXPECT_EQ(text("Label11"), "Fuel Cost (CHF)");
    EXPECT_TRUE(calculator->findChild<QAction*>("Units2")->isChecked());
    EXPECT_TRUE(calculator->findChild<QAction*>("CurrencyCHF")->isChecked());
}

TEST_F(ReadingsWindowTest, a_field_changed_since_is_named_and_the_reading_keeps_what_its_results_came_from)
{
    calculateAll();
    const QString oxygenCalculated = text("PercentOxygen");
    clickTab(0);
    enter("PercentOxygen", "6.00");
    saveReading({});
    EXPECT_TRUE(changedSince.contains("Percent Oxygen")) << changedSince.toStdString();

    Answer recalculated;
    recalculated.label = QStringLiteral("after");
    recalculated.recalculateFirst = true;
    saveReading(recalculated);
    EXPECT_FALSE(changedAfterRecalculating);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    const QAbstractItemModel* table = readingsTable(form)->model();
    ASSERT_EQ(table->rowCount(), 2);
    // Newest first: the recalculated reading, then the one of the first calculation.
    EXPECT_EQ(table->index(0, 2).data().toString(), "6.00 %");
    EXPECT_EQ(table->index(1, 2).data().toString(), oxygenCalculated + " %");
}

TEST_F(ReadingsWindowTest, two_readings_compared_save_what_the_what_if_page_says_they_save)
{
    // The What If page's savings from 10 % to 3 % oxygen, for the same boiler.
    calculateAll("3.00");
    const QString whatIfSavings = text("Savings");
    saveReading({});
    // The same boiler tuned: its oxygen now 3 %, as the desired reading was.
    clickTab(0);
    enter("PercentOxygen", "3.00");
    click("Button1");
    clickTab(1);
    click("Button2");
    Answer after;
    after.label = QStringLiteral("after");
    saveReading(after);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    chooseRows(form, {0, 1});
    const QString savings = child<QLabel>(form, "ComparisonSavings")->text();
    EXPECT_TRUE(savings.startsWith("Annual Fuel Savings: " + whatIfSavings + ".")) << savings.toStdString();
    auto* comparison = child<QTableWidget>(form, "ComparisonTable");
    bool oxygenRow = false;
    for (int row = 0; row < comparison->rowCount(); ++row) {
        if (comparison->item(row, 0)->text() != "Percent Oxygen")
            continue;
        oxygenRow = true;
        EXPECT_EQ(comparison->item(row, 1)->text(), "10.00");
        EXPECT_EQ(comparison->item(row, 2)->text(), "3.00");
        EXPECT_EQ(comparison->item(row, 4)->text(), "-7.00");
    }
    EXPECT_TRUE(oxygenRow);
    EXPECT_TRUE(comparison->horizontalHeaderItem(1)->text().startsWith("before, "));
    EXPECT_TRUE(comparison->horizontalHeaderItem(2)->text().startsWith("after, "));
}

TEST_F(ReadingsWindowTest, deleting_is_asked_first_and_a_no_keeps_the_reading)
{
    calculateAll();
    saveReading({});
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    chooseRows(form, {0});
    answerYes = false;
    QTest::mouseClick(child<QPushButton>(form, "DeleteButton"), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(readingsTable(form)->model()->rowCount(), 1);
    chooseRows(form, {0});
    answerYes = true;
    QTest::mouseClick(child<QPushButton>(form, "DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(readingsTable(form)->model()->rowCount(), 0);
    EXPECT_EQ(
        ui::keptReadings().readingCount(ui::keptReadings().boilers(ui::keptReadings().sites().front().id).front().id),
        0);
}

TEST_F(ReadingsWindowTest, names_with_markup_stay_text_and_a_renamed_site_is_kept)
{
    calculateAll();
    Answer marked;
    marked.site = QStringLiteral("<b>Smith & Sons</b>");
    saveReading(marked);
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    auto* tree = child<QTreeWidget>(form, "SitesTree");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "<b>Smith & Sons</b>");
    tree->topLevelItem(0)->setText(0, QStringLiteral("Smith and Sons"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(ui::keptReadings().sites().front().name, "Smith and Sons");
}

TEST_F(ReadingsWindowTest, a_store_that_cannot_be_opened_is_said_naming_the_file_and_the_calculator_works_on)
{
    {
        QFile damaged(databasePath);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray bytes = [&] {
        QFile f(databasePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    calculateAll();
    saveReading({});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(databasePath)) << errors.front().toStdString();
    errors.clear();
    clickTab(0);
    click("Button1");
    EXPECT_TRUE(errors.isEmpty());
    QFile after(databasePath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

TEST_F(ReadingsWindowTest, a_search_finds_a_reading_beyond_the_first_page_and_keeps_the_boilers_that_hold_one)
{
    calculateAll();
    saveReading({});
    {
        // The oldest reading of a long history holds the technician searched for; the newer ones do not.
        store::Store& kept = ui::keptReadings();
        const store::Id boiler = kept.boilers(kept.sites().front().id).front().id;
        store::Reading r = kept.readings(boiler, 1).front();
        r.takenAt = "2020-01-01T08:00:00Z";
        r.technician = "Henrike Quast";
        kept.addReading(r);
        r.technician = "R. Ortiz";
        for (int i = 0; i < 450; ++i)
            kept.addReading(r);
    }
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    ASSERT_LT(readingsTable(form)->model()->rowCount(), 452); // a page, not the whole history

    auto* search = child<QLineEdit>(form, "SearchReadings");
    search->setText(QStringLiteral("quast"));
    QAbstractItemModel* rows = readingsTable(form)->model();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_TRUE(rows->index(0, 0).data().toString().startsWith(QStringLiteral("20")));
    EXPECT_TRUE(rows->index(0, 0).data().toString().contains(QStringLiteral("2020-01-0")))
        << rows->index(0, 0).data().toString().toStdString();
    // A search that names the boiler shows all its readings again.
    search->setText(QStringLiteral("Boiler 2"));
    EXPECT_GT(rows->rowCount(), 1);

    // With no boiler chosen, a technician's name keeps the boiler that has a reading of theirs.
    auto* tree = child<QTreeWidget>(form, "SitesTree");
    tree->setCurrentItem(nullptr);
    search->setText(QStringLiteral("Quast"));
    const QList<QTreeWidgetItem*> boilers =
        tree->findItems(QStringLiteral("Boiler 2"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(boilers.size(), 1);
    EXPECT_FALSE(boilers.front()->isHidden());
    EXPECT_FALSE(boilers.front()->parent()->isHidden());
    search->setText(QStringLiteral("nobody at all"));
    EXPECT_TRUE(boilers.front()->isHidden());
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(ReadingsWindowTest, the_window_opens_without_empty_panes_with_room_for_ten_readings_and_within_the_screen)
{
    calculateAll();
    saveReading({});
    triggerMenu("Readings1");
    ui::TReadingsForm* form = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<ui::TReadingsForm*>(top))
            form = candidate;
    ASSERT_NE(form, nullptr);
    auto* tree = child<QTreeWidget>(form, "SitesTree");
    tree->setCurrentItem(nullptr);
    // Nothing chosen: no chart of nothing, no empty comparison table.
    EXPECT_FALSE(child<QWidget>(form, "TrendPane")->isVisible());
    EXPECT_FALSE(child<QWidget>(form, "ComparisonTable")->isVisible());
    EXPECT_TRUE(child<QWidget>(form, "ComparisonSavings")->isVisible());
    QTableView* table = readingsTable(form);
    EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize());
    const QRect free = form->screen()->availableGeometry();
    EXPECT_LE(form->frameGeometry().width(), free.width());
    EXPECT_LE(form->frameGeometry().height(), free.height());

    openReadings();
    EXPECT_TRUE(child<QWidget>(form, "TrendPane")->isVisible());
    EXPECT_GE(table->viewport()->height(), 10 * table->verticalHeader()->defaultSectionSize());
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(ReadingsWindowTest, save_reading_offers_the_last_site_boiler_and_technician_and_says_where_it_saved)
{
    calculateAll();
    saveReading({});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ASSERT_EQ(informations.size(), 1);
    EXPECT_TRUE(informations.front().contains(QStringLiteral("boiler Boiler 2 at site Northside School")))
        << informations.front().toStdString();
    EXPECT_TRUE(informations.front().contains(databasePath)) << informations.front().toStdString();

    // The next Save Reading of the run offers them; label and note start empty.
    QString site, boiler, technician;
    platform::setDialogForTesting([&](QDialog& dialog) {
        site = child<QComboBox>(&dialog, "SiteName")->currentText();
        boiler = child<QComboBox>(&dialog, "BoilerName")->currentText();
        technician = child<QLineEdit>(&dialog, "Technician")->text();
        return static_cast<int>(QDialog::Rejected);
    });
    triggerMenu("SaveReading1");
    platform::setDialogForTesting([](QDialog&) { return 0; });
    EXPECT_EQ(site, "Northside School");
    EXPECT_EQ(boiler, "Boiler 2");
    EXPECT_EQ(technician, "R. Ortiz");
    EXPECT_EQ(informations.size(), 1); // nothing saved, nothing said
}

TEST_F(ReadingsWindowTest, a_store_that_fails_while_its_window_is_open_is_said_and_the_window_works_on)
{
    calculateAll();
    saveReading({});
    {
        store::Store& kept = ui::keptReadings();
        const store::Id boiler = kept.boilers(kept.sites().front().id).front().id;
        const store::Reading saved = kept.readings(boiler, 1).front();
        for (int i = 0; i < 450; ++i)
            kept.addReading(saved);
    }
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    const int firstPage = readingsTable(form)->model()->rowCount();
    ASSERT_LT(firstPage, 451);

    // The store's file is taken away and a pipe put in its place: the next page cannot be read.
    ui::setKeptReadingsPathForTesting(tempDir.filePath(QStringLiteral("pipe.sqlite")));
    ASSERT_EQ(mkfifo(QFile::encodeName(tempDir.filePath(QStringLiteral("pipe.sqlite"))).constData(), 0600), 0);
    readingsTable(form)->scrollToBottom();
    QAbstractItemModel* rows = readingsTable(form)->model();
    if (rows->canFetchMore({}))
        rows->fetchMore({});
    ASSERT_EQ(errors.size(), 1) << errors.join('|').toStdString();
    EXPECT_TRUE(errors.front().contains(QStringLiteral("pipe.sqlite"))) << errors.front().toStdString();
    EXPECT_EQ(rows->rowCount(), firstPage) << "the readings read before are kept";
    errors.clear();

    // The window works on: with its store back, a boiler chosen again lists every reading.
    ui::setKeptReadingsPathForTesting(databasePath);
    form->refresh();
    auto* tree = child<QTreeWidget>(form, "SitesTree");
    tree->setCurrentItem(tree->findItems(QStringLiteral("Boiler 2"), Qt::MatchExactly | Qt::MatchRecursive).front());
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    EXPECT_EQ(rows->rowCount(), 451);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(ReadingsWindowTest, the_store_exported_and_imported_into_an_empty_one_gives_back_every_reading)
{
    calculateAll();
    saveReading({});
    Answer second;
    second.boiler = QStringLiteral("Boiler 3");
    saveReading(second);
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    const QString backup = tempDir.filePath(QStringLiteral("backup.json"));
    platform::setSaveDialogForTesting([&](const QString&, const QStringList&) {
        return std::optional(platform::SaveChoice{backup, 0});
    });
    form->findChild<QAction*>(QStringLiteral("ExportAll1"))->trigger();
    ASSERT_TRUE(QFile::exists(backup));

    ui::setKeptReadingsPathForTesting(tempDir.filePath(QStringLiteral("empty.sqlite")));
    platform::setOpenDialogForTesting([&](const QStringList&) { return std::optional(backup); });
    form->findChild<QAction*>(QStringLiteral("ImportAll1"))->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const std::vector<store::Site> sites = ui::keptReadings().sites();
    ASSERT_EQ(sites.size(), 1U);
    const std::vector<store::Boiler> boilers = ui::keptReadings().boilers(sites.front().id);
    ASSERT_EQ(boilers.size(), 2U);
    EXPECT_EQ(ui::keptReadings().readingCount(boilers[0].id), 1);
    EXPECT_EQ(ui::keptReadings().readingCount(boilers[1].id), 1);
}

TEST_F(ReadingsWindowTest, export_all_refuses_to_write_over_its_own_store)
{
    calculateAll();
    saveReading({});
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    const QString link = tempDir.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(databasePath, link));
    for (const QString& target : {databasePath, link}) {
        platform::setSaveDialogForTesting([&](const QString&, const QStringList&) {
            return std::optional(platform::SaveChoice{target, 0});
        });
        form->findChild<QAction*>(QStringLiteral("ExportAll1"))->trigger();
        ASSERT_EQ(errors.size(), 1) << target.toStdString();
        EXPECT_TRUE(errors.front().contains(QStringLiteral("is the store of kept readings itself")))
            << errors.front().toStdString();
        errors.clear();
    }
    EXPECT_TRUE(questions.isEmpty()) << "asked to replace the store";
    EXPECT_EQ(ui::keptReadings().sites().size(), 1U);
}

TEST_F(ReadingsWindowTest, every_text_of_the_new_windows_is_drawn_whole_with_long_and_right_to_left_names)
{
    calculateAll();
    Answer longNames;
    longNames.site = QStringLiteral("\u0645\u062F\u0631\u0633\u0629 \u0627\u0644\u0634\u0645\u0627\u0644 Northside");
    longNames.boiler = QStringLiteral("Boiler 2");
    longNames.label = QStringLiteral("after the burner was tuned and the linkage reset by the service company");
    QStringList dialogClipped;
    platform::setDialogForTesting([&](QDialog& dialog) {
        child<QComboBox>(&dialog, "SiteName")->setEditText(longNames.site);
        child<QComboBox>(&dialog, "BoilerName")->setEditText(longNames.boiler);
        dialogClipped = testing_support::clippedTexts(&dialog);
        dialog.accept();
        return dialog.result();
    });
    clickTab(0);
    enter("PercentOxygen", "6.00"); // the dialog names the changed field as well
    triggerMenu("SaveReading1");
    EXPECT_TRUE(dialogClipped.isEmpty()) << dialogClipped.join('\n').toStdString();
    click("Button1");
    saveReading(longNames);

    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    chooseRows(form, {0, 1});
    QApplication::processEvents();
    const QStringList clipped = testing_support::clippedTexts(form);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    for (const char* name : {"SearchReadings", "SitesTree", "ReadingsTable", "ComparisonTable", "OpenInCalculator",
                             "RenameButton", "DeleteButton", "ImportLogButton", "ComparisonReportButton"})
        EXPECT_FALSE(child<QWidget>(form, name)->accessibleName().isEmpty() &&
                     !qobject_cast<QPushButton*>(child<QWidget>(form, name)))
            << name;
    EXPECT_EQ(form->accessibleName(), "Korvex - Veltrix: Kept Readings");
}

TEST_F(ReadingsWindowTest, nothing_is_written_until_a_reading_is_kept)
{
    // The window tests keep the user's data folder out of reach, whatever a test opens.
    EXPECT_TRUE(
        QString::fromStdString(store::Store::defaultPath()).startsWith(qEnvironmentVariable("XDG_DATA_HOME") + "/"))
        << store::Store::defaultPath();
    EXPECT_FALSE(QString::fromStdString(store::Store::defaultPath()).startsWith(QDir::homePath() + "/.local"));
    calculateAll();
    triggerMenu("CopyResults1");
    EXPECT_FALSE(QFile::exists(databasePath));
    EXPECT_TRUE(QDir(tempDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ReadingsWindowTest, the_before_and_after_report_says_the_savings_and_a_reading_opened_heads_its_own_report)
{
    calculateAll("3.00");
    const QString whatIfSavings = text("Savings");
    Answer before;
    before.technician = QStringLiteral("J. Rivera");
    saveReading(before);
    clickTab(0);
    enter("PercentOxygen", "3.00");
    click("Button1");
    clickTab(1);
    click("Button2");
    Answer after = before;
    after.label = QStringLiteral("after");
    saveReading(after);
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    chooseRows(form, {0, 1});
    const QString report = tempDir.filePath(QStringLiteral("before-after.pdf"));
    platform::setSaveDialogForTesting([&](const QString&, const QStringList&) {
        return std::optional(platform::SaveChoice{report, 1});
    });
    QTest::mouseClick(child<QPushButton>(form, "ComparisonReportButton"), Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QString pdf = testing_support::runTool("pdftotext", {"-layout", report, "-"});
    EXPECT_TRUE(pdf.contains("Before and After Report"));
    EXPECT_TRUE(pdf.contains("Northside School"));
    EXPECT_TRUE(pdf.contains("J. Rivera"));
    EXPECT_TRUE(pdf.contains(whatIfSavings)) << pdf.toStdString();
    // The boiler's trend on the last page, drawn as lines: no picture there.
    const int pages = testing_support::pageCount(report);
    const QString last = testing_support::runTool(
        "pdftotext", {"-layout", "-f", QString::number(pages), "-l", QString::number(pages), report, "-"});
    EXPECT_TRUE(last.contains("Efficiency of Boiler 2")) << last.toStdString();
    EXPECT_TRUE(last.contains("before") && last.contains("after")) << last.toStdString();
    const QString images = testing_support::runTool(
        "pdfimages", {"-list", "-f", QString::number(pages), "-l", QString::number(pages), report});
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 2) << images.toStdString();
    QFile csv(tempDir.filePath(QStringLiteral("before-after.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("Percent Oxygen,10.00,3.00,%,-7.00"));

    // The "before" reading opened, its own report names its site, boiler and technician.
    chooseRows(form, {1});
    QTest::mouseClick(child<QPushButton>(form, "OpenInCalculator"), Qt::LeftButton);
    const QString single = tempDir.filePath(QStringLiteral("single.pdf"));
    platform::setSaveDialogForTesting([&](const QString&, const QStringList&) {
        return std::optional(platform::SaveChoice{single, 0});
    });
    triggerMenu("SaveReport1");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QString singleText = testing_support::runTool("pdftotext", {"-layout", single, "-"});
    for (const char* expected : {"Northside School", "Boiler 2", "J. Rivera"})
        EXPECT_TRUE(singleText.contains(expected)) << expected << "\n" << singleText.toStdString();
}

TEST_F(ReadingsWindowTest, a_log_imported_into_the_chosen_boiler_shows_in_its_readings)
{
    calculateAll();
    saveReading({});
    const QString log = tempDir.filePath(QStringLiteral("analyzer.csv"));
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Fuel,Flue Temperature (F),O2 (%),CO (ppm)\n"
                   "natural gas,455,4.5,40\n"
                   "natural gas,hot,4.5,40\n"
                   "natural gas,460,4.2,35\n");
    }
    ui::TReadingsForm* form = openReadings();
    ASSERT_NE(form, nullptr);
    platform::setOpenDialogForTesting([&](const QStringList&) { return std::optional(log); });
    bool ended = false;
    platform::setDialogForTesting([&](QDialog& dialog) {
        auto* import = qobject_cast<ui::TImportLogDialog*>(&dialog);
        EXPECT_NE(import, nullptr);
        if (import)
            child<QPushButton>(import, "StartImport")->click();
        if (import)
            ended = QTest::qWaitFor([import] { return import->hasEnded(); }, 60000);
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(child<QPushButton>(form, "ImportLogButton"), Qt::LeftButton);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // The reading saved from the calculator and the two rows of the log that could be computed.
    ASSERT_EQ(readingsTable(form)->model()->rowCount(), 3);

    // A reading of the log opens in the calculator with the efficiency the import kept, to its last
    // digit: no difference is said.
    int logRow = -1;
    for (int row = 0; row < 3; ++row)
        if (readingsTable(form)->model()->index(row, 2).data().toString() == "4.2 %")
            logRow = row;
    ASSERT_GE(logRow, 0);
    chooseRows(form, {logRow});
    const QString keptEfficiency = readingsTable(form)->model()->index(logRow, 4).data().toString();
    QTest::mouseClick(child<QPushButton>(form, "OpenInCalculator"), Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(text("Efficiency") + " %", keptEfficiency);
    EXPECT_EQ(text("FlueGasTemperature"), "460");
    EXPECT_EQ(text("PercentCombustibles"), "35");
    EXPECT_EQ(selector("CombustibleSelector")->currentText(), "PPM");
}

TEST_F(ReadingsWindowTest, a_reading_is_chosen_and_opened_with_the_keyboard_alone)
{
    calculateAll();
    const std::map<QString, QString> before = pages();
    saveReading({});
    clickTab(0);
    triggerMenu("ClearForm1");
    triggerMenu("Readings1");
    ui::TReadingsForm* form = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<ui::TReadingsForm*>(top))
            form = candidate;
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    auto* tree = child<QTreeWidget>(form, "SitesTree");
    ASSERT_EQ(QApplication::focusWidget(), tree);
    // The site, then its boiler, by the arrow keys; Tab to the boiler's readings; Down chooses the
    // newest; Enter opens it in the calculator.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "Boiler 2");
    QTest::keyClick(tree, Qt::Key_Tab);
    QTableView* table = readingsTable(form);
    ASSERT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(pages(), before);
}

} // namespace
