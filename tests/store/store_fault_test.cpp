// The store under faults, on real files: other connections and programs on the same file, a change
// whose copy from the log into the file is cut off by a kill, a full disk or a failing device, a
// reader while a writer writes, outputs and paths that are the store or no file at all, and a
// damaged store. Each time the store stays whole and open, or is refused and left as it was.

#include "tests/store/calc_process.h"
#include "tests/store/store_fixture.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;
using namespace store_test;
namespace fs = std::filesystem;

namespace {

class StoreFaultTest : public StoreFolder {
protected:
    std::string db() const { return file("store.sqlite"); }
    QString qdb() const { return QString::fromStdString(db()); }

    Outcome import(const std::string& log, const char* site, const char* boiler, const RunOptions& options = {})
    {
        return runCalc(
            {"store", "import", QString::fromStdString(log), "--site", site, "--boiler", boiler, "--database", qdb()},
            options);
    }

    // The readings of a boiler as the command lists them, one line each after the header.
    long long listedReadings(const char* site, const char* boiler)
    {
        const Outcome r =
            runCalc({"store", "list", "readings", "--site", site, "--boiler", boiler, "--database", qdb()});
        EXPECT_EQ(r.status, 0) << r.err;
        return static_cast<long long>(std::count(r.out.begin(), r.out.end(), '\n')) - 1;
    }
};

TEST_F(StoreFaultTest, AStoreOpenTwiceInOneProcessKeepsItsLocksWhileAnotherProgramReadsAndWrites)
{
    ASSERT_EQ(import(writeAnalyzerLog(file("first.csv"), 10), "S", "B").status, 0);
    // The window's store, and the one an import opens beside it on another thread.
    auto window = Store::open(db());
    const Id boiler = window->boilers(window->sites().front().id).front().id;
    window->addReading(sampleReading(1, boiler));
    {
        auto beside = Store::open(db());
        beside->addReading(sampleReading(2, boiler));
    }
    ASSERT_TRUE(fs::exists(db() + "-wal"));
    ASSERT_TRUE(fs::exists(db() + "-shm"));

    // Another program reads and closes: it must see that this one still has the file open.
    const Outcome listed = runCalc({"store", "list", "sites", "--database", qdb()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(fs::exists(db() + "-wal")) << "another program removed the log under an open store";
    EXPECT_TRUE(fs::exists(db() + "-shm")) << "another program removed the shared memory under an open store";
    ASSERT_EQ(import(writeAnalyzerLog(file("second.csv"), 30), "S", "B").status, 0);

    // Both go on: the open store sees the other program's readings and writes its own.
    EXPECT_EQ(window->readingCount(boiler), 10 + 2 + 30);
    window->addReading(sampleReading(3, boiler));
    EXPECT_EQ(window->readingCount(boiler), 10 + 2 + 30 + 1);
    window.reset();
    EXPECT_EQ(integrityOf(db()), "ok");
    EXPECT_EQ(rowsIn(db(), "reading"), 10 + 2 + 30 + 1);
}

// The import's change is kept in the log; copying it into the file (the checkpoint) is cut off after
// the file's first page (which holds the new size) was written, while the file is still short.
TEST_F(StoreFaultTest, AChangeWhoseCopyIntoTheFileWasCutOffOpensWithEveryReading)
{
    struct Case {
        const char* what;
        const char* fault;
    };
    const Case cases[] = {
        {"killed", "store.sqlite:2:kill"},
        {"a full disk", "store.sqlite:2:ENOSPC"},
        {"a failing device", "store.sqlite:2:EIO"},
    };
    const std::string small = writeAnalyzerLog(file("small.csv"), 20);
    const std::string big = writeAnalyzerLog(file("big.csv"), 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& leftover : {db(), db() + "-wal", db() + "-shm"})
            fs::remove(leftover);
        ASSERT_EQ(import(small, "S", "B").status, 0);
        ASSERT_FALSE(fs::exists(db() + "-wal"));
        const std::uintmax_t sizeBefore = fs::file_size(db());

        RunOptions faulty;
        faulty.writeFault = QString::fromLatin1(c.fault);
        import(big, "S", "B", faulty);
        ASSERT_TRUE(fs::exists(db() + "-wal")) << "the copy into the file was not cut off";
        EXPECT_EQ(fs::file_size(db()), sizeBefore) << "the file grew: the fault came too late to show anything";

        EXPECT_EQ(listedReadings("S", "B"), 20 + 3000);
        const Outcome again = import(small, "S", "B");
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(integrityOf(db()), "ok");
        EXPECT_GT(fs::file_size(db()), sizeBefore);
        EXPECT_EQ(rowsIn(db(), "reading"), 20 + 3000 + 20);
    }
}

TEST_F(StoreFaultTest, AFullDiskIsSaidInTheSystemsWordsAndNothingOfTheImportIsKept)
{
    ASSERT_EQ(import(writeAnalyzerLog(file("small.csv"), 20), "S", "B").status, 0);
    RunOptions fullDisk;
    fullDisk.writeFault = QStringLiteral("store.sqlite-wal:1:ENOSPC");
    const Outcome full = import(writeAnalyzerLog(file("big.csv"), 3000), "T", "N", fullDisk);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find(db() + ": "), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    EXPECT_EQ(rowsIn(db(), "reading"), 20);
    EXPECT_EQ(rowsIn(db(), "site"), 1) << "the import's new site was kept without its readings";
    EXPECT_EQ(rowsIn(db(), "boiler"), 1);
    EXPECT_EQ(integrityOf(db()), "ok");
}

TEST_F(StoreFaultTest, AReaderWhileAnImportWritesIsAnsweredAtOnce)
{
    ASSERT_EQ(import(writeAnalyzerLog(file("small.csv"), 5), "S", "B").status, 0);
    ASSERT_EQ(runCalc({"store", "list", "sites", "--database", qdb()}).status, 0); // the day's backup made

    // An import from a pipe holds its write lock for as long as its log keeps coming: more rows than
    // the reader's first block, so that it has begun to store them.
    QProcess writer;
    writer.start(QStringLiteral(VELTRIX_CALC_PATH),
                 {"store", "import", "-", "--site", "T", "--boiler", "N", "--database", qdb()});
    ASSERT_TRUE(writer.waitForStarted());
    const int rows = 5000;
    QByteArray log = "Fuel,Flue Temp (F),O2 (%),CO (ppm)\n";
    for (int i = 0; i < rows; ++i)
        log += "Natural Gas," + QByteArray::number(300 + i % 100) + ",4.5,20\n";
    writer.write(log);
    ASSERT_TRUE(writer.waitForBytesWritten());
    bool locked = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-probe"));
        probe.setDatabaseName(qdb());
        ASSERT_TRUE(probe.open());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!locked && std::chrono::steady_clock::now() < until) {
            QSqlQuery begin(probe);
            locked = !begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (!locked) {
                begin.exec(QStringLiteral("ROLLBACK"));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock-probe"));
    ASSERT_TRUE(locked) << "the import never took its write lock";

    const Outcome sites = runCalc({"store", "list", "sites", "--database", qdb()});
    EXPECT_EQ(sites.status, 0) << sites.err;
    EXPECT_NE(sites.out.find("\r\n1,S,"), std::string::npos) << sites.out;
    const Outcome exported = runCalc({"store", "export", "-", "--database", qdb()});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(listedReadings("S", "B"), 5);

    writer.write("Natural Gas,352,4.5,20\n");
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(listedReadings("T", "N"), rows + 1);
}

TEST_F(StoreFaultTest, AnExportOntoItsOwnStoreIsRefusedHoweverItIsNamed)
{
    ASSERT_EQ(import(writeAnalyzerLog(file("small.csv"), 5), "S", "B").status, 0);
    fs::create_symlink(db(), file("link.sqlite"));
    const std::string before = readAll(db());
    struct Case {
        const char* what;
        QString output;
        QString redirect;
    };
    const Case cases[] = {
        {"the store", qdb(), {}},
        {"a link to it", QString::fromStdString(file("link.sqlite")), {}},
        {"another path to it", QString::fromStdString(file("./store.sqlite")), {}},
        {"its log", qdb() + QStringLiteral("-wal"), {}},
        {"standard output sent to it", QStringLiteral("-"), qdb()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options;
        options.outputFile = c.redirect;
        const Outcome r = runCalc({"store", "export", c.output, "--database", qdb()}, options);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("is the store"), std::string::npos) << r.err;
        EXPECT_EQ(readAll(db()), before);
        EXPECT_FALSE(fs::exists(db() + "-wal"));
    }
    EXPECT_EQ(listedReadings("S", "B"), 5);
}

TEST_F(StoreFaultTest, APathThatIsNoFileIsRefusedWithoutBlockingOrSideFiles)
{
    const std::string fifo = file("pipe.sqlite");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string nullLink = file("null.sqlite");
    fs::create_symlink("/dev/null", nullLink);
    const std::string folder = file("folder.sqlite");
    fs::create_directory(folder);
    const bool devNullJournal = fs::exists("/dev/null-journal");
    for (const std::string& path : {fifo, nullLink, folder}) {
        SCOPED_TRACE(path);
        RunOptions options;
        options.timeLimitMs = 20000;
        const Outcome r = runCalc({"store", "list", "sites", "--database", QString::fromStdString(path)}, options);
        EXPECT_EQ(r.status, 1) << "blocked or opened";
        EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
        for (const char* side : {"-journal", "-wal", "-shm"})
            EXPECT_FALSE(fs::exists(path + side)) << side;
    }
    EXPECT_EQ(fs::exists("/dev/null-journal"), devNullJournal);
}

TEST_F(StoreFaultTest, AStoreWithADamagedPageIsRefusedAndLeftByteForByte)
{
    {
        auto s = Store::open(db());
        const Id boiler = s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1))));
        for (int i = 0; i < 300; ++i)
            s->addReading(sampleReading(i, boiler));
    }
    ASSERT_FALSE(fs::exists(db() + "-wal"));
    // A page in the middle of the readings overwritten, as a failing disk may leave it.
    std::string bytes = readAll(db());
    ASSERT_GT(bytes.size(), 40u * 4096);
    const std::size_t page = bytes.size() / 4096 / 2;
    bytes.replace(page * 4096, 4096, std::string(4096, '\xff'));
    writeAll(db(), bytes);

    const std::string log = writeAnalyzerLog(file("log.csv"), 5);
    for (const QStringList& arguments :
         {QStringList{"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B"},
          QStringList{"store", "list", "sites"}}) {
        const Outcome r = runCalc(QStringList(arguments) << "--database" << qdb());
        EXPECT_EQ(r.status, 1) << arguments.join(' ').toStdString();
        EXPECT_NE(r.err.find(db() + ": the file is damaged"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(readAll(db()) == bytes) << "the damaged store was written to";
    for (const char* side : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(db() + side)) << side;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(db()).parent_path(), error))
        EXPECT_EQ(entry.path().filename().string().find("store.sqlite.backup-"), std::string::npos)
            << entry.path() << ": a copy of a damaged store was kept as a backup";
}

TEST_F(StoreFaultTest, AStoreTheUserMayNotWriteIsReadAndNothingIsSavedToIt)
{
    const std::string log = writeAnalyzerLog(file("log.csv"), 4);
    const fs::path top = fs::path(db()).parent_path();
    const std::string fileReadOnly = (top / "file" / "store.sqlite").string();
    const std::string folderReadOnly = (top / "folder" / "store.sqlite").string();
    for (const std::string& path : {fileReadOnly, folderReadOnly})
        ASSERT_EQ(runCalc({"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--database",
                           QString::fromStdString(path)})
                      .status,
                  0);
    // Root runs the program as nobody: the files are root's, readable by all, writable by none but
    // root; the first folder is open to all, the second is not.
    using fs::perms;
    const bool root = geteuid() == 0;
    fs::permissions(top,
                    perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    fs::permissions(top / "file", root ? perms::all : perms::owner_all);
    fs::permissions(top / "folder", perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec |
                                        (root ? perms::owner_write : perms::none));
    for (const std::string& path : {fileReadOnly, folderReadOnly})
        fs::permissions(path, perms::owner_read | perms::group_read | perms::others_read);

    RunOptions other;
    other.asNobodyWhenRoot = true;
    for (const std::string& path : {fileReadOnly, folderReadOnly}) {
        SCOPED_TRACE(path);
        const QString database = QString::fromStdString(path);
        const std::string before = readAll(path);
        const Outcome sites = runCalc({"store", "list", "sites", "--database", database}, other);
        EXPECT_EQ(sites.status, 0) << sites.err;
        EXPECT_NE(sites.out.find("\r\n1,S,"), std::string::npos) << sites.out;
        EXPECT_NE(sites.err.find(path + ": the file cannot be written (read-only)"), std::string::npos) << sites.err;
        const Outcome readings =
            runCalc({"store", "list", "readings", "--site", "S", "--boiler", "B", "--database", database}, other);
        EXPECT_EQ(std::count(readings.out.begin(), readings.out.end(), '\n'), 1 + 4) << readings.err;
        EXPECT_EQ(runCalc({"store", "export", "-", "--database", database}, other).status, 0);

        const Outcome saved = runCalc(
            {"store", "import", QString::fromStdString(log), "--site", "S", "--boiler", "B", "--database", database},
            other);
        EXPECT_EQ(saved.status, 1);
        EXPECT_NE(saved.err.find(path + ": the file cannot be written (read-only); nothing was saved"),
                  std::string::npos)
            << saved.err;
        EXPECT_TRUE(readAll(path) == before);
    }
    fs::permissions(top / "folder", perms::owner_all);
}

TEST_F(StoreFaultTest, CopiesLeftByKilledProgramsAreRemovedByTheNextAndThoseOfRunningOnesKept)
{
    ASSERT_EQ(import(writeAnalyzerLog(file("small.csv"), 5), "S", "B").status, 0);
    // A process that has ended, and this one, which runs.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    const std::string running = std::to_string(getpid());
    const std::string backup = db() + ".backup-20200101-000000";
    const std::string exportFolder = fs::path(db()).parent_path().string() + "/";
    const std::vector<std::pair<std::string, bool>> leftovers = {
        {backup + ".part-" + gone, false},
        {backup + ".part", false}, // an earlier version's, which named no process
        {backup + ".part-" + running, true},
        {exportFolder + ".backup.json.part-" + gone + "-AbC123", false},
        {exportFolder + ".backup.json.part-" + running + "-AbC123", true},
        {exportFolder + ".other.json.part-" + gone + "-AbC123", true}, // another file's
    };
    for (const auto& [path, kept] : leftovers)
        writeAll(path, "half a copy");

    const Outcome listed = runCalc({"store", "list", "sites", "--database", qdb()}); // the day's backup
    ASSERT_EQ(listed.status, 0) << listed.err;
    const Outcome exported =
        runCalc({"store", "export", QString::fromStdString(exportFolder + "backup.json"), "--database", qdb()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    for (const auto& [path, kept] : leftovers)
        EXPECT_EQ(fs::exists(path), kept) << path;
    EXPECT_TRUE(fs::exists(exportFolder + "backup.json"));
}

} // namespace
