// `veltrix-calc store` as a user runs it, on real files in a temporary folder: a log imported through
// the batch reader, listed and backed up; a log refused, a damaged store, a kill in the middle of an
// import and two imports at once.

#include "tests/store/calc_process.h"
#include "tests/store/store_fixture.h"

#include "store/values.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace store_test;
namespace fs = std::filesystem;

namespace {

class StoreCommandTest : public StoreFolder {
protected:
    Outcome run(const QStringList& arguments) { return runCalc(arguments); }

    QString db() const { return QString::fromStdString(file("store.sqlite")); }

    // A log of `rows` readings, every `badEvery`th one (when not 0) with an oxygen that is no number.
    std::string writeLog(const std::string& name, int rows, int badEvery = 0)
    {
        return writeAnalyzerLog(file(name), rows, [badEvery](int i) { return badEvery && i % badEvery == 0; });
    }
};

QStringList operator+(QStringList list, const char* word)
{
    list << QString::fromUtf8(word);
    return list;
}

TEST_F(StoreCommandTest, ALogIsStoredRowByRowAsTheBatchComputesIt)
{
    const std::string log = writeLog("log.csv", 50, 7);
    const Outcome imported = run({"store", "import", QString::fromStdString(log), "--site", "North <Plant>", "--boiler",
                                  "B1", "--label", "before", "--technician", "Ann", "--database", db()});
    EXPECT_EQ(imported.status, 1) << imported.err; // some rows failed
    EXPECT_EQ(imported.out, "43 readings stored\n");
    EXPECT_NE(imported.err.find("line 8: O2 (%): 'x' is not a valid floating point value"), std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("7 of 50 rows could not be computed and were not stored"), std::string::npos);
    // The log has no date or time: every reading is given the time of the import, said once.
    const std::string noTime =
        "note: the log has no date or time column: every reading is given the time of the import";
    EXPECT_NE(imported.err.find(noTime), std::string::npos) << imported.err;
    EXPECT_EQ(imported.err.find(noTime), imported.err.rfind(noTime));

    const Outcome batch = run({"batch", QString::fromStdString(log), "--threads", "1"});
    const Outcome listed =
        run({"store", "list", "readings", "--site", "North <Plant>", "--boiler", "B1", "--database", db()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Each stored row has its line and the efficiency the batch wrote for it.
    std::istringstream batchLines(batch.out), storedLines(listed.out);
    std::string batchLine, storedLine;
    std::getline(batchLines, batchLine);
    std::getline(storedLines, storedLine);
    EXPECT_EQ(storedLine.rfind("id,taken_at,label,technician,note,source_file,source_line,fuel,", 0), 0u) << storedLine;
    int stored = 0;
    for (int line = 2; std::getline(batchLines, batchLine); ++line) {
        if (line % 7 == 1) // the bad rows (the 7th, 14th ... row is on line 8, 15 ...)
            continue;
        ASSERT_TRUE(std::getline(storedLines, storedLine)) << "line " << line;
        ++stored;
        const std::string efficiency = batchLine.substr(batchLine.rfind(',', batchLine.size() - 3) + 1);
        EXPECT_NE(storedLine.find(",before,Ann,," + log + "," + std::to_string(line) + ","), std::string::npos)
            << storedLine;
        const std::string shown = efficiency.substr(0, efficiency.find(','));
        EXPECT_NE(storedLine.find("," + shown + ",%,"), std::string::npos) << storedLine << " / " << batchLine;
    }
    EXPECT_EQ(stored, 43);
    EXPECT_FALSE(std::getline(storedLines, storedLine));

    const Outcome sites = run({"store", "list", "sites", "--json", "--database", db()});
    EXPECT_EQ(sites.out,
              "[\n{\"id\":\"1\",\"name\":\"North <Plant>\",\"client\":\"\",\"address\":\"\",\"contact\":\"\","
              "\"notes\":\"\"}\n]\n");
}

TEST_F(StoreCommandTest, EachReadingKeepsTheTimeItsRowGivesInTheZoneAsked)
{
    // The time column named by option, its cells holding date and time on a US twelve-hour clock.
    const std::string log = file("log.csv");
    writeAll(log, "When,Flue Temp (F),O2 (%)\n"
                  "03/14/2026 9:05 AM,400,4\n"
                  "11/01/2026 1:30 AM,400,4\n"   // the repeated hour: the earlier, daylight-saving instant
                  "03/08/2026 2:30 AM,400,4\n"); // the skipped hour
    const Outcome imported =
        run({"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--time-column", "when",
             "--time-zone", "EST5EDT,M3.2.0,M11.1.0", "--database", db()});
    EXPECT_EQ(imported.status, 1) << imported.err;
    EXPECT_EQ(imported.out, "2 readings stored\n");
    EXPECT_NE(imported.err.find("line 4: When '03/08/2026 2:30 AM' is a time the clock skipped"), std::string::npos)
        << imported.err;
    const Outcome listed =
        run({"store", "list", "readings", "--site", "S", "--boiler", "B", "--json", "--database", db()});
    EXPECT_NE(listed.out.find("\"taken_at\":\"2026-03-14T13:05:00Z\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\"taken_at\":\"2026-11-01T05:30:00Z\""), std::string::npos) << listed.out;

    // A zone that is not one refuses the log before anything is stored, whatever its columns.
    const Outcome refused = run({"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "C",
                                 "--time-zone", "Nowhere/Atlantis", "--database", db()});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("unknown time zone 'Nowhere/Atlantis'"), std::string::npos) << refused.err;
    EXPECT_EQ(run({"store", "list", "boilers", "--database", db()}).out.find(",C,"), std::string::npos);
}

TEST_F(StoreCommandTest, TheBackupFileGivesBackTheStoreInAnEmptyOne)
{
    const std::string log = writeLog("log.csv", 30);
    ASSERT_EQ(run({"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--database", db()})
                  .status,
              0);
    ASSERT_EQ(run({"store", "import", QString::fromStdString(log), "--site", "T", "--boiler", "C", "--note", "second",
                   "--database", db()})
                  .status,
              0);
    const QString backup = QString::fromStdString(file("backup.json"));
    const Outcome exported = run({"store", "export", backup, "--database", db()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const QString copy = QString::fromStdString(file("copy.sqlite"));
    const Outcome restored = run({"store", "import-backup", backup, "--database", copy});
    ASSERT_EQ(restored.status, 0) << restored.err;
    for (const char* what : {"sites", "boilers"})
        EXPECT_EQ(run({"store", "list", what, "--database", copy}).out,
                  run({"store", "list", what, "--database", db()}).out);
    for (const auto& [site, boiler] : {std::pair{"S", "B"}, std::pair{"T", "C"}}) {
        const Outcome original =
            run({"store", "list", "readings", "--site", site, "--boiler", boiler, "--json", "--database", db()});
        EXPECT_EQ(
            run({"store", "list", "readings", "--site", site, "--boiler", boiler, "--json", "--database", copy}).out,
            original.out);
        EXPECT_NE(original.out.find("\"source_line\":\"31\""), std::string::npos);
    }
}

TEST_F(StoreCommandTest, ARefusedLogOrStoreChangesNothing)
{
    const std::string noOxygen = file("no-oxygen.csv");
    writeAll(noOxygen, "Flue Temp,CO\n400,10\n");
    const Outcome refused =
        run({"store", "import", QString::fromStdString(noOxygen), "--site", "S", "--boiler", "B", "--database", db()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_FALSE(fs::exists(db().toStdString())) << "the store was made for a log that was refused";

    const std::string damaged = file("damaged.sqlite");
    writeAll(damaged, std::string(4096, '\x5a'));
    const std::string log = writeLog("log.csv", 3);
    for (const QStringList& arguments :
         {QStringList{"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B"},
          QStringList{"store", "list", "sites"}, QStringList{"store", "export", "-"}}) {
        const Outcome r = run(arguments + "--database" + damaged.c_str());
        EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
        EXPECT_NE(r.err.find("veltrix-calc: " + damaged + ": "), std::string::npos) << r.err;
        EXPECT_EQ(readAll(damaged), std::string(4096, '\x5a'));
    }
}

TEST_F(StoreCommandTest, AnImportKilledMidwayLeavesTheStoreAsItWas)
{
    const std::string small = writeLog("small.csv", 20);
    ASSERT_EQ(
        run({"store", "import", QString::fromStdString(small), "--site", "S", "--boiler", "B", "--database", db()})
            .status,
        0);
    const std::string before =
        run({"store", "list", "readings", "--site", "S", "--boiler", "B", "--database", db()}).out;
    const std::string big = writeLog("big.csv", 400000);

    QProcess import;
    import.start(QStringLiteral(VELTRIX_CALC_PATH),
                 {"store", "import", QString::fromStdString(big), "--site", "S", "--boiler", "B", "--database", db()});
    ASSERT_TRUE(import.waitForStarted());
    // Killed once the import has written a good part of its rows into the file's journal.
    const std::string wal = db().toStdString() + "-wal";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code error;
    while (std::chrono::steady_clock::now() < until && import.state() == QProcess::Running &&
           fs::file_size(wal, error) < 4u * 1024 * 1024)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(import.state(), QProcess::Running) << "the import ended before it could be killed";
    ::kill(static_cast<pid_t>(import.processId()), SIGKILL);
    import.waitForFinished();

    EXPECT_EQ(integrityOf(db().toStdString()), "ok");
    EXPECT_EQ(rowsIn(db().toStdString(), "reading"), 20);
    EXPECT_EQ(run({"store", "list", "readings", "--site", "S", "--boiler", "B", "--database", db()}).out, before);
}

TEST_F(StoreCommandTest, AStoreLockedPastTheBusyTimeoutIsSaidNamingTheFile)
{
    const std::string log = writeLog("log.csv", 5);
    ASSERT_EQ(run({"store", "list", "sites", "--database", db()}).status, 0); // made
    {
        // Another program holds the file's write lock for longer than the store waits.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(db());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        const Outcome r =
            run({"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--database", db()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("veltrix-calc: " + db().toStdString() + ": the file is in use by another program"),
                  std::string::npos)
            << r.err;
        lock.exec(QStringLiteral("ROLLBACK"));
        lock.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    EXPECT_EQ(rowsIn(db().toStdString(), "reading"), 0);
    EXPECT_EQ(integrityOf(db().toStdString()), "ok");
}

TEST_F(StoreCommandTest, TwoImportsAtOnceBothStoreEverything)
{
    const std::string log = writeLog("log.csv", 20000);
    const auto start = [&](const char* boiler) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VELTRIX_CALC_PATH), {"store", "import", QString::fromStdString(log), "--site", "S",
                                                     "--boiler", boiler, "--database", db()});
        return p;
    };
    auto first = start("B1");
    auto second = start("B2");
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(rowsIn(db().toStdString(), "reading"), 40000);
    EXPECT_EQ(rowsIn(db().toStdString(), "site"), 1);
}

// `--database` takes a server location as well: the command line on the test run's PostgreSQL server.
class StoreCommandServerTest : public StoreBackend {};
INSTANTIATE_TEST_SUITE_P(OnServer, StoreCommandServerTest, ::testing::Values(Backend::Server), backendName);

// Two programs importing into one boiler of a new site at once: one site, one boiler, every reading.
TEST_P(StoreCommandServerTest, TwoProgramsImportingIntoOneBoilerAtOnceStoreEveryReadingUnderOneSite)
{
    const QString where = QString::fromStdString(location("store"));
    const std::string log = writeAnalyzerLog(file("log.csv"), 10000);
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < 2; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(
            QStringLiteral(VELTRIX_CALC_PATH),
            {"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--database", where});
    }
    for (const auto& p : programs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(rowsIn(where.toStdString(), "site"), 1);
    EXPECT_EQ(rowsIn(where.toStdString(), "boiler"), 1);
    EXPECT_EQ(rowsIn(where.toStdString(), "reading"), 20000);
    const Outcome listed = runCalc({"store", "list", "readings", "--site", "S", "--boiler", "B", "--database", where});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 20001);
}

TEST_P(StoreCommandServerTest, AServerThatIsNotThereIsSaidNamingItAndNoPasswordIsAsked)
{
    QTemporaryDir nowhere;
    const QString where = QStringLiteral("postgresql://veltrix@/store?host=") + nowhere.path();
    const Outcome listed = runCalc({"store", "list", "sites", "--database", where});
    EXPECT_NE(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find(where.toStdString() + ": the server cannot be reached"), std::string::npos) << listed.err;
}

TEST_F(StoreCommandTest, TheListIsInertInASpreadsheetAndPlainText)
{
    {
        auto s = store::Store::open(db().toStdString());
        for (const char* name : {"=HYPERLINK(\"http://x\",\"y\")", "+cmd|' /C calc'!A0", "-12.5", "@SUM(A1)"}) {
            store::Site site = sampleSite(0);
            site.name = name;
            site.notes = std::string("bell\a nul") + '\0' + " escape\x1b[31m tab\t line\n end";
            s->addSite(site);
        }
    }
    const Outcome sites = run({"store", "list", "sites", "--database", db()});
    ASSERT_EQ(sites.status, 0) << sites.err;
    for (const char* cell : {"\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", ",'+cmd|' /C calc'!A0,", ",-12.5,",
                             ",'@SUM(A1),", "\"bell\\x07 nul\\x00 escape\\x1b[31m tab\t line\n end\""})
        EXPECT_NE(sites.out.find(cell), std::string::npos) << cell << " in\n" << sites.out;
    for (const char control : {'\a', '\0', '\x1b'})
        EXPECT_EQ(sites.out.find(control), std::string::npos) << int(control);
    // The JSON list keeps every text exactly.
    const Outcome json = run({"store", "list", "sites", "--json", "--database", db()});
    EXPECT_NE(json.out.find("\"=HYPERLINK(\\\"http://x\\\",\\\"y\\\")\""), std::string::npos) << json.out;
}

// The store's lists and export write their JSON strings by the command line's one rule: a text read
// back from a store is valid UTF-8, but a byte that is no part of a character is written as the text
// \xNN that --json and standard error show, never replaced.
TEST(StoreJson, AStrayByteIsWrittenAsTheCommandLineWritesIt)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"North \"Plant\"", "\"North \\\"Plant\\\"\""},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "\"Caf\xC3\xA9 \xE2\x82\xAC\""},
        {std::string("nul\0bell\a", 9), "\"nul\\u0000bell\\u0007\""},
        {"ab\xFF", "\"ab\\\\xff\""},
        {"overlong \xC0\xAF", "\"overlong \\\\xc0\\\\xaf\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\\\xed\\\\xa0\\\\x80\""},
        {"cut \xE2\x82", "\"cut \\\\xe2\\\\x82\""},
    };
    for (const auto& [textIn, json] : cases) {
        std::string out;
        store::appendJsonString(out, textIn);
        EXPECT_EQ(out, json) << textIn;
    }
}

TEST_F(StoreCommandTest, AnOutputThatCannotBeWrittenIsNoSuccess)
{
    const std::string log = writeLog("log.csv", 3);
    RunOptions toFullDisk;
    toFullDisk.outputFile = QStringLiteral("/dev/full");
    for (const QStringList& arguments :
         {QStringList{"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B"},
          QStringList{"store", "list", "sites"}, QStringList{"store", "export", "-"}}) {
        const Outcome r = runCalc(arguments + "--database" + db().toStdString().c_str(), toFullDisk);
        EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// A laptop's file sent to the server and taken back, twice: each reading once in every store, a
// change made on one side after the first copy carried to the other by its later time, and a site
// of the same name made on the server merged, and said.
TEST_P(StoreCommandServerTest, CopiedToTheServerAndBackTwiceEveryStoreHasEachReadingOnce)
{
    const std::string laptop = file("laptop.sqlite");
    const std::string server = location("company");
    ASSERT_EQ(runCalc({"store", "import", QString::fromStdString(writeAnalyzerLog(file("a.csv"), 40)), "--site", "S",
                       "--boiler", "B", "--database", QString::fromStdString(laptop)})
                  .status,
              0);
    {
        // The office made the site on the server already, with a reading of its own.
        auto office = store::Store::open(server);
        const store::Id boiler = office->findOrAddBoiler(office->findOrAddSite("S"), "B", "Natural Gas");
        office->addReading(sampleReading(1, boiler));
    }
    const auto copy = [](const std::string& from, const std::string& to) {
        const Outcome r = runCalc({"store", "copy", QString::fromStdString(from), QString::fromStdString(to)});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const Outcome mistyped =
        runCalc({"store", "copy", QString::fromStdString(laptop + "x"), QString::fromStdString(server)});
    EXPECT_NE(mistyped.status, 0);
    EXPECT_NE(mistyped.err.find(laptop + "x: there is no store to copy from"), std::string::npos) << mistyped.err;
    EXPECT_FALSE(fs::exists(laptop + "x"));
    const std::string first = copy(laptop, server);
    EXPECT_NE(first.find("site \"S\" merged into the site of the same name in " + server), std::string::npos) << first;
    EXPECT_NE(first.find("40 readings copied"), std::string::npos) << first;
    EXPECT_NE(copy(server, laptop).find("1 readings copied"), std::string::npos);

    // A note changed on the laptop after the copy: the later change travels.
    {
        auto s = store::Store::open(laptop);
        const store::Id boiler = s->boilers(s->sites().front().id).front().id;
        store::Reading r = s->readings(boiler, 1).front();
        r.note = "changed on the laptop";
        s->updateReading(r);
    }
    for (int round = 0; round < 2; ++round) {
        const std::string sent = copy(laptop, server);
        const std::string taken = copy(server, laptop);
        EXPECT_NE(sent.find("0 readings copied"), std::string::npos) << sent;
        EXPECT_NE(taken.find("0 readings copied"), std::string::npos) << taken;
        EXPECT_NE(sent.find(round == 0 ? "1 changed" : "0 changed"), std::string::npos) << sent;
    }
    for (const std::string& where : {laptop, server}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(rowsIn(where, "site"), 1);
        EXPECT_EQ(rowsIn(where, "boiler"), 1);
        EXPECT_EQ(rowsIn(where, "reading"), 41);
        auto s = store::Store::open(where);
        const store::Id boiler = s->boilers(s->sites().front().id).front().id;
        std::set<std::string> uids;
        int changed = 0;
        s->forEachReading(boiler, [&](const store::Reading& r) {
            uids.insert(r.uid);
            changed += r.note == "changed on the laptop";
        });
        EXPECT_EQ(uids.size(), 41u);
        EXPECT_EQ(changed, 1);
    }
}

} // namespace
