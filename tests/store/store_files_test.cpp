// The store's file when things are not as they should be: files of earlier versions migrated (and
// copied first), files of a newer version, damaged files and full disks refused with the file's
// name and left as they were, and the backups kept beside the file.

#include "tests/store/store_fixture.h"

#include "store/files.h"
#include "store/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;
using namespace store_test;
namespace fs = std::filesystem;

namespace {

class StoreFilesTest : public StoreFolder {};

// A ladder of versions beyond the store's own: the real schema, then a column, then a table with
// rows made from the readings already there, as later versions may.
std::vector<schema::Step> testLadder()
{
    std::vector<schema::Step> ladder = schema::steps();
    const int v = ladder.back().version;
    ladder.push_back({v + 1, {"ALTER TABLE site ADD COLUMN region TEXT NOT NULL DEFAULT ''"}});
    ladder.push_back(
        {v + 2,
         {"CREATE TABLE reading_mark (reading_id INTEGER NOT NULL REFERENCES reading (id) ON DELETE CASCADE,"
          " mark TEXT NOT NULL)",
          "INSERT INTO reading_mark (reading_id, mark) SELECT id, label FROM reading"}});
    return ladder;
}

std::vector<schema::Step> firstSteps(const std::vector<schema::Step>& ladder, std::size_t count)
{
    return {ladder.begin(), ladder.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The schema as SQLite keeps it, table by table, and the version the file says.
std::string schemaOf(const std::string& path)
{
    std::string text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema-probe"));
        db.setDatabaseName(QString::fromStdString(path));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        while (q.next())
            text += q.value(0).toString().toStdString() + ": " + q.value(1).toString().toStdString() + "\n";
        q.exec(QStringLiteral("SELECT version FROM schema_version"));
        if (q.next())
            text += "version " + q.value(0).toString().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema-probe"));
    return text;
}

void expectRefused(const std::string& path, Failure failure, const char* what)
{
    const std::string before = readAll(path);
    try {
        Store::open(path);
        ADD_FAILURE() << what << ": opened";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.failure, failure) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << what << ": " << error.what();
    }
    EXPECT_TRUE(readAll(path) == before) << what << ": the file was changed";
    EXPECT_TRUE(files::backupsOf(path).empty()) << what;
    EXPECT_FALSE(fs::exists(path + "-wal")) << what;
}

TEST_F(StoreFilesTest, EveryVersionMigratesToTheLastKeepingItsRecords)
{
    const std::vector<schema::Step> ladder = testLadder();
    const std::string fresh = file("fresh.sqlite");
    schema::openWith(fresh, ladder);
    const std::string expected = schemaOf(fresh);
    ASSERT_NE(expected.find("version " + std::to_string(ladder.back().version)), std::string::npos) << expected;

    for (std::size_t from = 1; from < ladder.size(); ++from) {
        SCOPED_TRACE("from version " + std::to_string(ladder[from - 1].version));
        const std::string path = file("v" + std::to_string(from) + ".sqlite");
        Reading reading;
        {
            auto old = schema::openWith(path, firstSteps(ladder, from));
            reading = sampleReading(3, old->addBoiler(sampleBoiler(1, old->addSite(sampleSite(1)))));
            reading.id = old->addReading(reading);
        }
        auto migrated = schema::openWith(path, ladder);
        EXPECT_EQ(schemaOf(path), expected);
        expectSame(migrated->reading(reading.id), reading);
        // The file as it was before the migration is kept beside it.
        ASSERT_EQ(files::backupsOf(path).size(), 1u);
        EXPECT_NE(schemaOf(files::backupsOf(path).front()), expected);
    }
    // The store's own ladder, from a file with no tables yet.
    const std::string empty = file("empty.sqlite");
    writeAll(empty, "");
    Store::open(empty);
    EXPECT_NE(schemaOf(empty).find("version " + std::to_string(schema::currentVersion())), std::string::npos);
}

TEST_F(StoreFilesTest, AMigrationThatFailsLeavesTheFileAtItsVersion)
{
    const std::string path = file("r.sqlite");
    Store::open(path)->addSite(sampleSite(1));
    const std::string before = schemaOf(path);
    std::vector<schema::Step> ladder = testLadder();
    ladder.back().statements.push_back("INSERT INTO no_such_table VALUES (1)");
    EXPECT_THROW(schema::openWith(path, ladder), StoreError);
    EXPECT_EQ(schemaOf(path), before);
    EXPECT_EQ(rowsIn(path, "site"), 1);
}

TEST_F(StoreFilesTest, AFileOfANewerVersionIsRefusedAndLeftAsItIs)
{
    const std::string path = file("newer.sqlite");
    {
        auto newer = schema::openWith(path, testLadder());
        newer->addSite(sampleSite(1));
    }
    for (const std::string& extra : {path + "-wal", path + "-shm"})
        fs::remove(extra);
    expectRefused(path, Failure::NewerVersion, "a newer version");
}

TEST_F(StoreFilesTest, DamagedAndForeignFilesAreRefusedAndLeftAsTheyAre)
{
    const std::string good = file("good.sqlite");
    {
        auto s = Store::open(good);
        for (int i = 0; i < 40; ++i)
            s->addSite(sampleSite(i));
    }
    fs::remove(good + "-wal");
    fs::remove(good + "-shm");
    const std::string whole = readAll(good);
    ASSERT_GT(whole.size(), 8192u);

    std::mt19937 random(7);
    std::string noise(20000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::string headerThenNoise = whole.substr(0, 100) + noise;
    // Other programs' databases, one of them with a table of the store's name and a version in it.
    const auto foreign = [this](const char* name, const QStringList& statements) {
        const std::string path = file(name);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(QString::fromStdString(path));
            db.open();
            for (const QString& statement : statements)
                QSqlQuery(db).exec(statement);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        return path;
    };
    const std::string foreignPath = foreign("foreign.sqlite", {QStringLiteral("CREATE TABLE accounts (id INTEGER)")});
    const std::string versionedPath =
        foreign("versioned.sqlite", {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
                                     QStringLiteral("INSERT INTO schema_version (version) VALUES (1)"),
                                     QStringLiteral("CREATE TABLE site (id INTEGER PRIMARY KEY, name TEXT)")});

    struct Case {
        const char* what;
        std::string bytes;
        Failure failure;
    };
    const std::vector<Case> cases = {
        {"random bytes", noise, Failure::Corrupt},
        {"a text file", "site,boiler\nA,B\n", Failure::Corrupt},
        {"cut to half", whole.substr(0, whole.size() / 2), Failure::Corrupt},
        {"cut inside the header", whole.substr(0, 60), Failure::Corrupt},
        {"a header and then noise", headerThenNoise, Failure::Corrupt},
    };
    for (const Case& c : cases) {
        const std::string path = file(std::string(c.what) + ".sqlite");
        writeAll(path, c.bytes);
        expectRefused(path, c.failure, c.what);
    }
    expectRefused(foreignPath, Failure::Invalid, "another program's database");
    expectRefused(versionedPath, Failure::Invalid, "another program's database with a version table");
}

TEST_F(StoreFilesTest, AFileThatCannotBeReadIsRefused)
{
    const std::string folder = file("a-folder.sqlite");
    fs::create_directories(folder);
    try {
        Store::open(folder);
        ADD_FAILURE() << "a folder opened as a store";
    } catch (const StoreError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(folder + ": ", 0), 0u) << error.what();
    }
}

TEST_F(StoreFilesTest, AFullDiskShowsItsMessageAndStoresNothingOfThatSave)
{
    const std::string path = file("r.sqlite");
    {
        auto s = Store::open(path);
        s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1))));
    }
    // The save runs in a child whose files may not grow past a limit, as on a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        int status = 3;
        try {
            auto s = Store::open(path);
            const Id boiler = s->boilers(s->sites().front().id).front().id;
            const rlimit limit{256 * 1024, 256 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            Reading big = sampleReading(1, boiler);
            big.note = std::string(2 * 1024 * 1024, 'n');
            s->addReading(big);
            status = 2; // saved: the limit did not hold
        } catch (const StoreError& error) {
            const std::string message = error.what();
            status = error.failure == Failure::DiskFull && message.rfind(path + ": ", 0) == 0 ? 0 : 1;
            if (status)
                std::fprintf(stderr, "%s\n", message.c_str());
        }
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(integrityOf(path), "ok");
    EXPECT_EQ(rowsIn(path, "reading"), 0);
    auto s = Store::open(path);
    EXPECT_EQ(s->sites().size(), 1u);
}

TEST_F(StoreFilesTest, BackupsAreMadeOnceADayAndTheLastFiveKept)
{
    const std::string path = file("r.sqlite");
    Store::open(path)->addSite(sampleSite(1));
    EXPECT_TRUE(files::backupsOf(path).empty()); // a new store has nothing to keep yet
    Store::open(path);
    ASSERT_EQ(files::backupsOf(path).size(), 1u);
    Store::open(path);
    EXPECT_EQ(files::backupsOf(path).size(), 1u); // not again the same day

    // Six older copies, each more than a day old.
    const std::string made = files::backupsOf(path).front();
    fs::rename(made, path + ".backup-20200101-000006");
    for (int i = 0; i < 6; ++i) {
        const std::string old = path + ".backup-20200101-00000" + std::to_string(i);
        if (i < 6 && !fs::exists(old))
            fs::copy_file(path + ".backup-20200101-000006", old);
    }
    for (const std::string& old : files::backupsOf(path))
        fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(49));
    ASSERT_EQ(files::backupsOf(path).size(), 7u);

    auto s = Store::open(path);
    const std::vector<std::string> kept = files::backupsOf(path);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front(), path + ".backup-20200101-000003");
    // The new one is a whole store with the site in it.
    EXPECT_EQ(integrityOf(kept.back()), "ok");
    EXPECT_EQ(rowsIn(kept.back(), "site"), 1);
}

} // namespace
