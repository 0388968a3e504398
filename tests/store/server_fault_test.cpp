// The store on a PostgreSQL server under faults, on real servers: a server stopped or never there,
// a wrong password, a user who may not write, and a server killed in the middle of an import. Each
// time the message names the server and never a password, nothing of the unfinished change is
// kept, and the next try works once the server is back.

#include "tests/store/store_fixture.h"

#include "store/location.h"

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/types.h>

using namespace store;
using namespace store_test;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "veltrix-test-secret";

// The location of the same database for another user.
std::string asUser(std::string location, const std::string& user)
{
    const std::size_t at = location.find('@');
    const std::size_t start = location.find("://") + 3;
    return location.replace(start, at - start, user);
}

StoreError failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const StoreError& error) {
        return error;
    }
    ADD_FAILURE() << "no failure";
    return StoreError(Failure::Other, "");
}

class ServerFaultTest : public StoreBackend {
protected:
    void TearDown() override
    {
        setPasswordPrompt({});
        StoreBackend::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(OnServer, ServerFaultTest, ::testing::Values(Backend::Server), backendName);

TEST_P(ServerFaultTest, AServerThatIsNotThereIsSaidNamingIt)
{
    QTemporaryDir nowhere;
    struct Case {
        const char* what;
        std::string location;
    };
    const std::vector<Case> cases = {
        {"no server in the socket folder", "postgresql://veltrix@/store?host=" + nowhere.path().toStdString()},
        {"a host that does not answer", "postgresql://veltrix@127.0.0.1:1/store?connect_timeout=2"},
    };
    for (const Case& c : cases) {
        const StoreError error = failureOf([&] { Store::open(c.location); });
        EXPECT_EQ(error.failure, Failure::CannotOpen) << c.what;
        EXPECT_EQ(std::string(error.what()).rfind(c.location + ": ", 0), 0u) << c.what << ": " << error.what();
    }
}

TEST_P(ServerFaultTest, APasswordIsAskedOnceKeptInMemoryAndNeverShown)
{
    const std::string owner = location("store");
    Store::open(owner)->addSite(sampleSite(1));
    ASSERT_TRUE(runOnServer(owner, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO veltrix_pw"));
    const std::string user = asUser(owner, "veltrix_pw");

    // Without a prompt and without libpq's files: refused, naming the server.
    const StoreError none = failureOf([&] { Store::open(user); });
    EXPECT_EQ(none.failure, Failure::CannotOpen);
    EXPECT_EQ(std::string(none.what()).rfind(user + ": ", 0), 0u) << none.what();

    // A wrong password: refused, and neither it nor the right one appears in the message.
    int asked = 0;
    std::string answer = "wrong-" + kPassword;
    setPasswordPrompt([&](const std::string& where, const std::string& who) -> std::optional<std::string> {
        ++asked;
        EXPECT_EQ(where, user);
        EXPECT_EQ(who, "veltrix_pw");
        return answer;
    });
    const StoreError wrong = failureOf([&] { Store::open(user); });
    EXPECT_EQ(wrong.failure, Failure::CannotOpen);
    EXPECT_EQ(std::string(wrong.what()).rfind(user + ": ", 0), 0u) << wrong.what();
    EXPECT_EQ(std::string(wrong.what()).find(kPassword), std::string::npos) << wrong.what();
    EXPECT_EQ(asked, 1);

    // The right one is asked once in the run: the next store on the server does not ask again.
    answer = kPassword;
    EXPECT_EQ(Store::open(user)->sites().size(), 1u);
    EXPECT_EQ(Store::open(user)->sites().size(), 1u);
    EXPECT_EQ(asked, 2);

    // A password given in the location is refused without being repeated.
    const std::string withPassword = "postgresql://veltrix_pw:" + kPassword + "@/store?host=/tmp";
    const StoreError inLocation = failureOf([&] { Store::open(withPassword); });
    EXPECT_EQ(inLocation.failure, Failure::Invalid);
    EXPECT_EQ(std::string(inLocation.what()).find(kPassword), std::string::npos) << inLocation.what();
    const StoreError inQuery = failureOf([&] { Store::open(user + "&password=" + kPassword); });
    EXPECT_EQ(inQuery.failure, Failure::Invalid);
    EXPECT_EQ(std::string(inQuery.what()).find(kPassword), std::string::npos) << inQuery.what();
}

TEST_P(ServerFaultTest, AUserWhoMayOnlyReadChangesNothing)
{
    const std::string owner = location("store");
    Id boiler = 0;
    {
        auto s = Store::open(owner);
        boiler = s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1))));
        s->addReading(sampleReading(1, boiler));
    }
    ASSERT_TRUE(runOnServer(owner, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO veltrix_reader"));
    auto reader = Store::open(asUser(owner, "veltrix_reader"));
    EXPECT_EQ(reader->readingCount(boiler), 1);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a site", [&] { reader->addSite(sampleSite(2)); }},
        {"a reading", [&] { reader->addReading(sampleReading(2, boiler)); }},
        {"an import",
         [&] {
             auto import = reader->beginImport("Site", "Boiler", "Natural Gas");
             import->add(sampleReading(3, boiler));
             import->commit();
         }},
        {"a deletion", [&] { reader->removeBoiler(boiler); }},
    };
    for (const auto& [what, change] : changes) {
        const StoreError error = failureOf(change);
        EXPECT_EQ(error.failure, Failure::ReadOnly) << what << ": " << error.what();
        EXPECT_EQ(std::string(error.what()).rfind(reader->path() + ": ", 0), 0u) << error.what();
    }
    auto s = Store::open(owner);
    EXPECT_EQ(s->sites().size(), 1u);
    EXPECT_EQ(s->readingCount(boiler), 1);
}

// The server's processes: its postmaster (the first line of its pid file) and every child of it.
std::vector<pid_t> serverProcesses(const std::string& data)
{
    std::ifstream pidFile(data + "/postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    std::vector<pid_t> pids = {postmaster};
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("PPid:", 0) == 0 && std::stol(line.substr(5)) == postmaster)
                pids.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return pids;
}

bool runScript(const QString& command, const QString& folder)
{
    QProcess script;
    script.start(QStringLiteral(DATABASE_SERVER_SCRIPT), {command, folder});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

// A server of its own, killed with SIGKILL (the postmaster and every process of it) in the middle of an
// import: the import fails naming the server, a store cannot be opened while it is down, and once it
// is started again nothing of the import is there and the same store imports again.
TEST_P(ServerFaultTest, AServerKilledInTheMiddleOfAnImportKeepsNothingOfItAndTheNextTryWorks)
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vdb-XXXXXX"));
    ASSERT_TRUE(runScript(QStringLiteral("start"), folder.path()));
    const std::string server = readAll(folder.path().toStdString() + "/uri");
    const std::string where = makeDatabase(server.substr(0, server.find('\n')), "killed");

    auto s = Store::open(where);
    const Id boiler = s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1))));
    s->addReading(sampleReading(1, boiler));
    {
        auto import = s->beginImport(boiler);
        for (int i = 0; i < 200; ++i)
            import->add(sampleReading(i, boiler));
        for (const pid_t pid : serverProcesses(folder.path().toStdString() + "/data"))
            ::kill(pid, SIGKILL);
        const StoreError cut = failureOf([&] {
            for (int i = 0; i < 200; ++i)
                import->add(sampleReading(i, boiler));
            import->commit();
        });
        EXPECT_EQ(cut.failure, Failure::CannotOpen) << cut.what();
        EXPECT_EQ(std::string(cut.what()).rfind(where + ": ", 0), 0u) << cut.what();
    }
    const StoreError down = failureOf([&] { Store::open(where); });
    EXPECT_EQ(down.failure, Failure::CannotOpen) << down.what();
    EXPECT_EQ(std::string(down.what()).rfind(where + ": ", 0), 0u) << down.what();

    ASSERT_TRUE(runScript(QStringLiteral("restart"), folder.path()));
    EXPECT_EQ(Store::open(where)->readingCount(boiler), 1);
    // The store that was open goes on: its next change finds the server again.
    auto import = s->beginImport(boiler);
    for (int i = 0; i < 50; ++i)
        import->add(sampleReading(i, boiler));
    import->commit();
    EXPECT_EQ(s->readingCount(boiler), 51);
    runScript(QStringLiteral("stop"), folder.path());
}

} // namespace
