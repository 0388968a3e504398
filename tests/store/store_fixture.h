#pragma once

// What the store's tests share: a folder of their own, files read whole, and a full store's worth of
// sample records with texts that trip careless code (markup, quotes, right-to-left, NUL, long).

#include "store/store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace store_test {

class StoreFolder : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }

private:
    QTemporaryDir m_dir;
};

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);

// A log of `rows` readings as an analyzer exports it, natural gas and light oil by turns, each with
// a comment; the rows `bad` picks (numbered from 1) have an oxygen that is no number. Returns `path`.
std::string writeAnalyzerLog(const std::string& path, int rows, const std::function<bool(int)>& bad = {});

store::Site sampleSite(int n);
store::Boiler sampleBoiler(int n, store::Id siteId);
store::Reading sampleReading(int n, store::Id boilerId);

// Every field compared, the ids too when `withIds`.
void expectSame(const store::Site& a, const store::Site& b, bool withIds = true);
void expectSame(const store::Boiler& a, const store::Boiler& b, bool withIds = true);
void expectSame(const store::Reading& a, const store::Reading& b, bool withIds = true);

// Where a parameterised test keeps its stores: SQLite files in the test's folder, or databases on the
// PostgreSQL server of the test run (scripts/database-server.sh, started by ctest; its folder in
// VELTRIX_TEST_DATABASE_SERVER). Without that server the server's tests skip, saying why.
enum class Backend { File, Server };
std::string backendName(const ::testing::TestParamInfo<Backend>& info);
void PrintTo(Backend backend, std::ostream* out);

class StoreBackend : public StoreFolder, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The location of a store of this test named `name`: the file of that name in the folder, or a
    // database of its own on the server, made empty the first time the test asks for the name.
    std::string location(const std::string& name);
    bool onServer() const { return GetParam() == Backend::Server; }

private:
    std::vector<std::pair<std::string, std::string>> m_databases; // name, location
};

// The test run's server: its folder's location of the database `postgres` (the superuser's, no
// password), or the reason there is none in `why`.
std::optional<std::string> testServer(std::string& why);
// A new empty database on the server with its location; dropDatabase removes it with every
// connection to it.
std::string makeDatabase(const std::string& serverLocation, const std::string& name);
void dropDatabase(const std::string& serverLocation, const std::string& name);
// Runs one statement on a server's database as its superuser; false when it failed.
bool runOnServer(const std::string& location, const std::string& statement);

// SQLite's own verdict on the file, through a connection of its own: "ok" when sound.
std::string integrityOf(const std::string& path);
// The rows of a table, counted through a connection of its own (a file, or a server's database).
long long rowsIn(const std::string& path, const char* table);

} // namespace store_test
