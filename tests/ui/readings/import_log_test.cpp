// The Import Log dialog on a real store file in a temporary folder: the readings it stores against
// those `veltrix-calc store import` stores, its list and saved CSV of failed rows, Cancel, Escape and
// closing in the middle of a large log, and logs and stores it refuses.

#include "tests/store/store_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/readings/import_log.h"

#include "model/items.h"
#include "model/reading_values.h"

#include "platform/saving.h"
#include "tests/support/csv_file.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

constexpr int kGenerous = 120000; // ms: a slow build machine still ends well within it

class ImportLogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_database = tempDir.filePath(QStringLiteral("store.sqlite")).toStdString();
        m_store = store::Store::open(m_database);
        store::Site site;
        site.name = "Northside School";
        store::Boiler boiler;
        boiler.siteId = m_store->addSite(site);
        boiler.name = "Boiler 2";
        m_boiler = m_store->addBoiler(boiler);
    }

    void TearDown() override
    {
        m_dialog.reset();
        m_store.reset();
        WindowTest::TearDown();
    }

    // A log of `rows` readings, the rows `bad` picks with an oxygen that is no number.
    QString writeLog(const char* name, int rows, const std::function<bool(int)>& bad)
    {
        return QString::fromStdString(
            store_test::writeAnalyzerLog(tempDir.filePath(QString::fromUtf8(name)).toStdString(), rows, bad));
    }

    ui::TImportLogDialog& open(const QString& log, const std::string& database = {})
    {
        m_dialog = std::make_unique<ui::TImportLogDialog>(nullptr, database.empty() ? m_database : database, m_boiler,
                                                          QStringLiteral("Boiler 2 at Northside School"), log);
        m_dialog->show();
        // The choices as the header gives them; a log its header refuses has ended already.
        if (!m_dialog->hasStarted())
            QTest::mouseClick(child<QPushButton>(m_dialog.get(), "StartImport"), Qt::LeftButton);
        return *m_dialog;
    }

    // Waits for the import to end, however it ends.
    void waitForEnd()
    {
        ASSERT_TRUE(m_dialog);
        QSignalSpy ended(m_dialog.get(), &ui::TImportLogDialog::importEnded);
        if (!m_dialog->hasEnded()) {
            ASSERT_TRUE(ended.wait(kGenerous)) << "the import did not end";
        }
        ASSERT_TRUE(m_dialog->hasEnded());
    }

    QString summary() { return child<QLabel>(m_dialog.get(), "ImportSummary")->text(); }
    QTreeWidget* failedRows() { return child<QTreeWidget>(m_dialog.get(), "FailedRows"); }
    std::vector<store::Reading> stored(const store::Store& s, store::Id boiler)
    {
        std::vector<store::Reading> readings;
        s.forEachReading(boiler, [&](const store::Reading& r) { readings.push_back(r); });
        return readings;
    }

    std::string m_database;
    std::unique_ptr<store::Store> m_store;
    store::Id m_boiler = 0;
    std::unique_ptr<ui::TImportLogDialog> m_dialog;
};

std::vector<std::vector<std::string>> readCsv(const QString& path)
{
    return test_support::readCsvFile(path);
}

} // namespace

TEST_F(ImportLogTest, the_good_rows_are_stored_as_the_command_line_stores_them_and_the_bad_ones_listed)
{
    const QString log = writeLog("log.csv", 50, [](int i) { return i % 7 == 0; });
    ui::TImportLogDialog& dialog = open(log);
    const QString caption = child<QLabel>(&dialog, "ImportCaption")->text();
    EXPECT_EQ(caption, "Importing log.csv into Boiler 2 at Northside School");
    waitForEnd();

    EXPECT_EQ(dialog.storedCount(), 43);
    EXPECT_EQ(m_store->readingCount(m_boiler), 43);
    EXPECT_EQ(summary(), "43 readings stored. 7 rows could not be computed and were not stored.");
    EXPECT_EQ(child<QProgressBar>(&dialog, "ImportProgress")->value(), 1000);
    QTreeWidget* list = failedRows();
    ASSERT_EQ(list->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(0), QString::number(7 * (i + 1) + 1)); // the header is line 1
        EXPECT_EQ(list->topLevelItem(i)->text(1), "O2 (%): 'x' is not a valid floating point value");
    }
    EXPECT_TRUE(child<QPushButton>(&dialog, "SaveFailedRows")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&dialog, "CancelImport")->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << lastError().toStdString();
    const QStringList clipped = clippedTexts(&dialog);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();

    // The same log through the command line into a store of its own: the same readings, value by
    // value, but for the time each import was made.
    const std::string other = tempDir.filePath(QStringLiteral("command-line.sqlite")).toStdString();
    QProcess command;
    command.start(QStringLiteral(VELTRIX_CALC_PATH), {"store", "import", log, "--site", "S", "--boiler", "B",
                                                      "--database", QString::fromStdString(other), "--no-progress"});
    ASSERT_TRUE(command.waitForFinished(kGenerous));
    EXPECT_EQ(command.exitCode(), 1) << command.readAllStandardError().toStdString(); // some rows failed
    const auto commandLine = store::Store::open(other);
    const std::vector<store::Reading> expected =
        stored(*commandLine, commandLine->boilers(commandLine->sites()[0].id)[0].id);
    std::vector<store::Reading> got = stored(*m_store, m_boiler);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        got[i].takenAt = expected[i].takenAt;
        store_test::expectSame(got[i], expected[i], false);
    }
}

TEST_F(ImportLogTest, a_log_that_is_not_utf8_is_stored_and_the_summary_says_how_it_was_read)
{
    const QString log = tempDir.filePath(QStringLiteral("ansi.csv"));
    store_test::writeAll(log.toStdString(), "Flue Temp (F),O2 (%),Comment\n400,4,ok\n410,4,Kessel ge\xF6lt\n");
    ui::TImportLogDialog& dialog = open(log);
    waitForEnd();
    EXPECT_EQ(dialog.storedCount(), 2);
    EXPECT_EQ(summary(), "2 readings stored.\nline 3: the input is not UTF-8; its bytes are read as Windows-1252 and "
                         "written as UTF-8");
}

TEST_F(ImportLogTest, more_than_a_thousand_failed_rows_list_a_thousand_and_save_them_all)
{
    const QString log = writeLog("many bad.csv", 2600, [](int i) { return i % 2 == 0; });
    ui::TImportLogDialog& dialog = open(log);
    waitForEnd();
    EXPECT_EQ(dialog.storedCount(), 1300);
    EXPECT_EQ(summary(), "1,300 readings stored. 1,300 rows could not be computed and were not stored. The list "
                         "shows the first 1,000; Save Failed Rows keeps them all.");
    QTreeWidget* list = failedRows();
    ASSERT_EQ(list->topLevelItemCount(), 1000);
    EXPECT_EQ(list->topLevelItem(999)->text(0), "2001"); // as the log's messages name lines

    // A file of that name is there already and replacing it is refused: it is left as it was.
    const QString chosen = tempDir.filePath(QStringLiteral("failed"));
    const QString saved = chosen + ".csv";
    store_test::writeAll(saved.toStdString(), "kept");
    QStringList offered;
    platform::setSaveDialogForTesting([&](const QString& start, const QStringList&) {
        offered << start;
        return std::optional(platform::SaveChoice{chosen, 0});
    });
    child<QPushButton>(&dialog, "SaveFailedRows")->click();
    EXPECT_EQ(store_test::readAll(saved.toStdString()), "kept");
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].endsWith("many bad failed rows.csv")) << offered[0].toStdString();

    platform::setQuestionForTesting([](const QString&) { return true; });
    child<QPushButton>(&dialog, "SaveFailedRows")->click();
    EXPECT_TRUE(errors.isEmpty()) << lastError().toStdString();
    const auto table = readCsv(saved);
    ASSERT_EQ(table.size(), 1301u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Line", "Message"}));
    for (std::size_t i = 1; i < table.size(); ++i) {
        ASSERT_EQ(table[i].size(), 2u) << "row " << i;
        EXPECT_EQ(table[i][0], std::to_string(2 * i + 1)) << "row " << i;
        EXPECT_EQ(table[i][1], "O2 (%): 'x' is not a valid floating point value");
    }
}

TEST_F(ImportLogTest, a_caption_a_spreadsheet_would_run_is_saved_inert)
{
    const QString log = tempDir.filePath(QStringLiteral("formula.csv"));
    store_test::writeAll(log.toStdString(), "Flue Temp,=O2 (%)\n400,x\n400,4\n");
    ui::TImportLogDialog& dialog = open(log);
    waitForEnd();
    ASSERT_EQ(failedRows()->topLevelItemCount(), 1);
    const QString message = failedRows()->topLevelItem(0)->text(1);
    EXPECT_TRUE(message.startsWith("=O2 (%)")) << message.toStdString(); // shown as the log has it
    const QString saved = tempDir.filePath(QStringLiteral("failed.csv"));
    platform::setSaveDialogForTesting([&](const QString&, const QStringList&) {
        return std::optional(platform::SaveChoice{saved, 0});
    });
    child<QPushButton>(&dialog, "SaveFailedRows")->click();
    const auto table = readCsv(saved);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1][1], "'" + message.toStdString());
}

TEST_F(ImportLogTest, cancel_escape_or_closing_in_the_middle_of_a_large_import_stores_nothing)
{
    const QString log = writeLog("large.csv", 200000, [](int i) { return i % 1000 == 0; });
    struct Way {
        const char* name;
        std::function<void(ui::TImportLogDialog&)> stop;
        bool staysOpen;
    };
    const Way ways[] = {
        {"Cancel", [](ui::TImportLogDialog& d) { child<QPushButton>(&d, "CancelImport")->click(); }, true},
        {"Escape", [](ui::TImportLogDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
        {"closing", [](ui::TImportLogDialog& d) { d.close(); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ui::TImportLogDialog& dialog = open(log);
        auto* progress = child<QProgressBar>(&dialog, "ImportProgress");
        int stops = 0;
        QObject::connect(progress, &QProgressBar::valueChanged, &dialog, [&] {
            if (stops++ == 0)
                way.stop(dialog);
        });
        waitForEnd();
        EXPECT_EQ(stops >= 1, true) << "no progress was shown";
        EXPECT_EQ(dialog.isVisible(), way.staysOpen);
        EXPECT_EQ(summary(), "The import was cancelled. Nothing was stored.");
        EXPECT_EQ(dialog.storedCount(), 0);
        EXPECT_EQ(failedRows()->topLevelItemCount(), 0);
        EXPECT_FALSE(child<QPushButton>(&dialog, "SaveFailedRows")->isVisible());
        EXPECT_EQ(m_store->readingCount(m_boiler), 0);
        // Once it has ended, Escape closes the dialog.
        if (way.staysOpen) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
    EXPECT_EQ(store_test::rowsIn(m_database, "reading"), 0);
    EXPECT_EQ(store_test::integrityOf(m_database), "ok");
}

TEST_F(ImportLogTest, a_refused_log_or_store_is_said_in_the_dialog_and_nothing_is_stored)
{
    const std::string damaged = tempDir.filePath(QStringLiteral("damaged.sqlite")).toStdString();
    store_test::writeAll(damaged, std::string(4096, '\x5a'));
    const QString good = writeLog("good.csv", 10, [](int) { return false; });
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: the log is good.csv
        std::string database;             // empty: the test's store
        std::string said;
    };
    const Case cases[] = {
        {"no-oxygen.csv", std::string("Flue Temp,CO\n400,10\n"), {}, ": the header has no oxygen column"},
        {"utf16.csv",
         std::string("\xFF\xFE"
                     "F\0l\0u\0e\0",
                     10),
         {},
         ": the input is UTF-16"},
        {"missing.csv", std::nullopt, {}, "cannot open "},
        {"good.csv", std::nullopt, damaged, damaged + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = tempDir.filePath(QString::fromLatin1(c.name));
        if (c.bytes)
            store_test::writeAll(log.toStdString(), *c.bytes);
        ui::TImportLogDialog& dialog = open(log, c.database);
        waitForEnd();
        const QString text = summary();
        EXPECT_TRUE(text.startsWith("The log could not be imported. Nothing was stored.\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(c.said))) << text.toStdString();
        EXPECT_EQ(child<QLabel>(&dialog, "ImportSummary")->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog.storedCount(), 0);
        EXPECT_FALSE(child<QPushButton>(&dialog, "SaveFailedRows")->isVisible());
        EXPECT_TRUE(child<QPushButton>(&dialog, "CloseImport")->isVisible());
        EXPECT_EQ(m_store->readingCount(m_boiler), 0);
    }
    EXPECT_EQ(store_test::readAll(damaged), std::string(4096, '\x5a'));
    EXPECT_TRUE(errors.isEmpty()) << lastError().toStdString();
}

TEST_F(ImportLogTest, a_german_export_is_shown_as_its_header_gives_it_and_imported_with_its_air_column)
{
    const QString log = tempDir.filePath(QStringLiteral("messung.csv"));
    store_test::writeAll(log.toStdString(), "Datum;Uhrzeit;Abgastemperatur (\xC2\xB0"
                                            "C);O2 trocken (%);CO (ppm);"
                                            "Verbrennungslufttemperatur (\xC2\xB0"
                                            "C);Bemerkung\r\n"
                                            "14.03.2026;09:00:00;180,5;3,0;12;21,5;6\" Rohr\r\n"
                                            "14.03.2026;09:05:00;181,5;3,1;11;22,0;\"Klappe offen\r\n"
                                            "14.03.2026;09:10:00;182,5;3,2;10;22,5;ok\r\n");
    m_dialog = std::make_unique<ui::TImportLogDialog>(nullptr, m_database, m_boiler, QStringLiteral("Boiler 2"), log);
    m_dialog->show();
    ASSERT_FALSE(m_dialog->hasStarted()); // nothing is imported before the choices are seen
    const auto current = [this](const char* name) { return child<QComboBox>(m_dialog.get(), name)->currentText(); };
    EXPECT_EQ(current("LogTemperatureUnit"),
              QString::fromUtf8(model::items::temperatureUnitText(calc::TemperatureUnit::DegreesC)));
    EXPECT_EQ(current("LogOxygenBasis"), QString::fromUtf8(model::items::oxygenBasisText(calc::OxygenBasis::Dry)));
    EXPECT_EQ(current("LogAirTemperature"), QString::fromUtf8("The column Verbrennungslufttemperatur (\xC2\xB0"
                                                              "C)"));
    EXPECT_EQ(current("LogNumberForm"), "Decimal comma (1234,5)");
    const QString said = child<QLabel>(m_dialog.get(), "ImportChoicesSaid")->text();
    EXPECT_TRUE(said.contains(QString::fromUtf8("From the header: temperatures in "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("oxygen dry, combustion air from 'Verbrennungslufttemperatur (\xC2\xB0"
                                                "C)'")))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Numbers with a decimal comma, as a semicolon-delimited log writes them."))
        << said.toStdString();
    // The preview: every row read, each with its air, none refused for its note.
    QTreeWidget* preview = child<QTreeWidget>(m_dialog.get(), "ImportPreview");
    ASSERT_EQ(preview->topLevelItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(preview->topLevelItem(row)->text(6).startsWith(QStringLiteral("2"))) << row;
        EXPECT_TRUE(preview->topLevelItem(row)->text(7).endsWith(QStringLiteral(" %")))
            << preview->topLevelItem(row)->text(7).toStdString();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    const QStringList clipped = clippedTexts(m_dialog.get());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(" | ")).toStdString();

    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "StartImport"), Qt::LeftButton);
    waitForEnd();
    EXPECT_EQ(m_dialog->storedCount(), 3) << summary().toStdString();
    for (const store::Reading& r : stored(*m_store, m_boiler)) {
        ASSERT_NE(r.find(model::keyOf(model::Value::CombustionAirTemperature)), nullptr);
        EXPECT_EQ(r.find(model::keyOf(model::Value::OxygenBasis))->shown,
                  model::items::oxygenBasisText(calc::OxygenBasis::Dry));
    }
}

TEST_F(ImportLogTest, a_comma_delimited_log_reads_its_decimal_points_under_german_settings)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString log = tempDir.filePath(QStringLiteral("comma.csv"));
    store_test::writeAll(log.toStdString(), "Date,Time,Flue Temp (F),O2 (%),CO (ppm)\n"
                                            "2026-03-14,09:00,400.5,4.5,20\n"
                                            "2026-03-14,09:05,410.5,4.25,21\n");
    ui::TImportLogDialog& dialog = open(log);
    waitForEnd();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(child<QComboBox>(&dialog, "LogNumberForm")->currentText(), "Decimal point (1234.5)");
    EXPECT_EQ(dialog.storedCount(), 2) << summary().toStdString();
    std::vector<std::string> oxygen;
    for (const store::Reading& r : stored(*m_store, m_boiler))
        oxygen.push_back(r.find(model::keyOf(model::Value::PercentOxygen))->plain);
    std::sort(oxygen.begin(), oxygen.end());
    EXPECT_EQ(oxygen, (std::vector<std::string>{"4.25", "4.5"}));
}

TEST_F(ImportLogTest, every_control_is_named_for_assistive_technology_and_shows_plain_text)
{
    const QString log = writeLog("<b>bold &amp; log.csv", 3, [](int) { return false; });
    m_dialog = std::make_unique<ui::TImportLogDialog>(nullptr, m_database, m_boiler,
                                                      QStringLiteral("<i>Boiler</i> &amp; Co"), log);
    for (const char* name :
         {"ImportChoicesSaid", "ImportPreview", "LogFuel", "LogTemperatureUnit", "LogCombustiblesUnit",
          "LogOxygenBasis", "LogAirTemperature", "LogAirTemperatureValue", "LogNumberForm", "StartImport"}) {
        auto* control = child<QWidget>(m_dialog.get(), name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(child<QLabel>(m_dialog.get(), "ImportChoicesSaid")->textFormat(), Qt::PlainText);
    m_dialog->show();
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "StartImport"), Qt::LeftButton);
    waitForEnd();
    for (const char* name : {"ImportCaption", "ImportProgress", "ImportSummary", "FailedRows", "SaveFailedRows",
                             "CancelImport", "CloseImport"}) {
        auto* control = child<QWidget>(m_dialog.get(), name);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    for (const char* name : {"ImportCaption", "ImportSummary"})
        EXPECT_EQ(child<QLabel>(m_dialog.get(), name)->textFormat(), Qt::PlainText) << name;
    EXPECT_EQ(child<QLabel>(m_dialog.get(), "ImportCaption")->text(),
              "Importing <b>bold &amp; log.csv into <i>Boiler</i> &amp; Co");
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
