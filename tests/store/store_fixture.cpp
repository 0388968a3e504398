#include "tests/store/store_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "store/location.h"

#include <QStringList>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace store_test {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string writeAnalyzerLog(const std::string& path, int rows, const std::function<bool(int)>& bad)
{
    std::ofstream log(path, std::ios::binary);
    log << "Fuel,Flue Temp (F),O2 (%),CO (ppm),Comment\n";
    for (int i = 1; i <= rows; ++i)
        log << (i % 2 ? "Natural Gas" : "Light Oil") << ',' << 300 + i % 400 << ',' << (bad && bad(i) ? "x" : "4.5")
            << ',' << i % 300 << ",\"row " << i << "\"\n";
    return path;
}

namespace {

// Texts a store must keep as they are.
const std::vector<std::string> kAwkward = {
    "Plain",
    "<b>bold</b> & \"quoted\" 'single'",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\xAE reversed",
    std::string("nul\0inside", 10),
    "line\nbreak\ttab \\ backslash",
    std::string(5000, 'L'),
    "",
};

// A server keeps no NUL in a text (a test of its own shows the refusal): there the NUL is another
// control character.
bool g_forServer = false;

const std::string& awkward(int n)
{
    static const std::string controlInside("nul\x01inside", 10);
    const std::string& text = kAwkward[static_cast<std::size_t>(n) % kAwkward.size()];
    return g_forServer && text.find('\0') != std::string::npos ? controlInside : text;
}

} // namespace

store::Site sampleSite(int n)
{
    store::Site s;
    s.name = "Site " + std::to_string(n) + " " + awkward(n);
    s.client = "Client " + awkward(n + 1);
    s.address = "1 Main St\nSpringfield " + awkward(n + 2);
    s.contact = "J. Doe, 555-0100 " + awkward(n + 3);
    s.notes = awkward(n + 4);
    return s;
}

store::Boiler sampleBoiler(int n, store::Id siteId)
{
    store::Boiler b;
    b.siteId = siteId;
    b.name = "Boiler " + std::to_string(n) + " " + awkward(n);
    b.fuel = n % 2 ? "Light Oil" : "Natural Gas";
    b.rating = {"1.234,5", "1234.5"};
    b.ratingUnit = "Horsepower";
    b.hours = {"8760", "8760"};
    b.period = "Per Year";
    b.firingRate = {"75", "75"};
    b.price = {"0,85", "0.85"};
    b.priceUnit = "$ / Therm";
    return b;
}

store::Reading sampleReading(int n, store::Id boilerId)
{
    store::Reading r;
    r.boilerId = boilerId;
    r.takenAt = "2026-0" + std::to_string(1 + n % 9) + "-1" + std::to_string(n % 10) + "T08:30:00Z";
    r.label = n % 2 ? "after" : "before";
    r.technician = "Tech " + awkward(n);
    r.note = awkward(n + 1);
    if (n % 3 == 0) {
        r.sourceFile = "/logs/analyzer " + std::to_string(n) + ".csv";
        r.sourceLine = 1000 + n;
    }
    using Kind = store::ReadingValue::Kind;
    r.values = {
        {"fuel", Kind::Input, "Natural Gas", "", "", ""},
        {"flueGasTemperature", Kind::Input, "350,5", "Degrees F", "350.5", ""},
        {"percentOxygen", Kind::Input, "3", "%", "3", ""},
        {"oxygenBasis", Kind::Input, "Dry", "", "", ""},
        {"efficiency", Kind::Result, "82,4", "%", "82.4", "82.4371829731082176208"},
        {"note" + std::to_string(n), Kind::Result, awkward(n), awkward(n + 1), "", ""},
    };
    return r;
}

void expectSame(const store::Site& a, const store::Site& b, bool withIds)
{
    if (withIds) {
        EXPECT_EQ(a.id, b.id);
    }
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.client, b.client);
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.contact, b.contact);
    EXPECT_EQ(a.notes, b.notes);
}

void expectSame(const store::Boiler& a, const store::Boiler& b, bool withIds)
{
    if (withIds) {
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.siteId, b.siteId);
    }
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.fuel, b.fuel);
    for (const auto& [x, y] : {std::pair{&a.rating, &b.rating}, std::pair{&a.hours, &b.hours},
                               std::pair{&a.firingRate, &b.firingRate}, std::pair{&a.price, &b.price}}) {
        EXPECT_EQ(x->shown, y->shown);
        EXPECT_EQ(x->plain, y->plain);
    }
    EXPECT_EQ(a.ratingUnit, b.ratingUnit);
    EXPECT_EQ(a.period, b.period);
    EXPECT_EQ(a.priceUnit, b.priceUnit);
}

void expectSame(const store::Reading& a, const store::Reading& b, bool withIds)
{
    if (withIds) {
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.boilerId, b.boilerId);
    }
    EXPECT_EQ(a.takenAt, b.takenAt);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.technician, b.technician);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.sourceFile, b.sourceFile);
    EXPECT_EQ(a.sourceLine, b.sourceLine);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const store::ReadingValue& x = a.values[i];
        const store::ReadingValue& y = b.values[i];
        EXPECT_EQ(x.key, y.key);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.shown, y.shown);
        EXPECT_EQ(x.unit, y.unit);
        EXPECT_EQ(x.plain, y.plain);
        EXPECT_EQ(x.exact, y.exact);
    }
}

namespace {

// A server's location as Qt's driver takes it: libpq's parameters as its options.
void setServer(QSqlDatabase& db, const std::string& location)
{
    const store::ServerLocation server = store::parseServerLocation(location);
    QStringList options;
    for (const auto& [key, value] : server.parameters)
        options << QString::fromStdString(key + "='" + value + "'");
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

template <typename Body> auto withConnection(const std::string& path, Body body)
{
    const QString name = QStringLiteral("store-test-probe");
    decltype(body(std::declval<QSqlDatabase&>())) result{};
    {
        const bool server = store::isServerLocation(path);
        QSqlDatabase db = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (server) {
            setServer(db, path);
        } else {
            db.setDatabaseName(QString::fromStdString(path));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        if (db.open())
            result = body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

std::string integrityOf(const std::string& path)
{
    return withConnection(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        std::string verdict;
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
            return std::string("could not check");
        while (q.next())
            verdict += q.value(0).toString().toStdString();
        return verdict;
    });
}

long long rowsIn(const std::string& path, const char* table)
{
    return withConnection(path, [table](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) || !q.next())
            return -1LL;
        return q.value(0).toLongLong();
    });
}

} // namespace store_test

namespace store_test {

void PrintTo(Backend backend, std::ostream* out)
{
    *out << (backend == Backend::File ? "File" : "Server");
}

std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::File ? "File" : "Server";
}

std::optional<std::string> testServer(std::string& why)
{
    const char* folder = std::getenv("VELTRIX_TEST_DATABASE_SERVER");
    if (!folder || !*folder) {
        why = "no database server of the test run: VELTRIX_TEST_DATABASE_SERVER is not set (ctest starts one)";
        return std::nullopt;
    }
    const std::string unavailable = readAll(std::string(folder) + "/unavailable");
    if (!unavailable.empty()) {
        why = unavailable;
        return std::nullopt;
    }
    std::string uri = readAll(std::string(folder) + "/uri");
    while (!uri.empty() && (uri.back() == '\n' || uri.back() == '\r'))
        uri.pop_back();
    if (uri.empty()) {
        why = std::string("the database server of the test run did not start in ") + folder;
        return std::nullopt;
    }
    return uri;
}

bool runOnServer(const std::string& location, const std::string& statement)
{
    return withConnection(location, [&statement](QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(QString::fromStdString(statement));
    });
}

namespace {

// The location of another database on the same server.
std::string withDatabase(const std::string& serverLocation, const std::string& name)
{
    const std::size_t query = serverLocation.find('?');
    const std::size_t slash = serverLocation.rfind('/', query);
    return serverLocation.substr(0, slash + 1) + name + serverLocation.substr(query);
}

} // namespace

std::string makeDatabase(const std::string& serverLocation, const std::string& name)
{
    if (!runOnServer(serverLocation, "CREATE DATABASE " + name))
        ADD_FAILURE() << "the database " << name << " could not be made on " << serverLocation;
    return withDatabase(serverLocation, name);
}

void dropDatabase(const std::string& serverLocation, const std::string& name)
{
    runOnServer(serverLocation, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

void StoreBackend::SetUp()
{
    g_forServer = onServer();
    if (!onServer())
        return;
    std::string why;
    if (!testServer(why))
        GTEST_SKIP() << why;
}

void StoreBackend::TearDown()
{
    std::string why;
    if (const std::optional<std::string> server = testServer(why))
        for (const auto& [name, location] : m_databases)
            dropDatabase(*server, name);
}

std::string StoreBackend::location(const std::string& name)
{
    if (!onServer())
        return file(name);
    for (const auto& [known, location] : m_databases)
        if (known == name)
            return location;
    std::string why;
    const std::optional<std::string> server = testServer(why);
    if (!server)
        throw std::runtime_error(why);
    // Database names of their own for every test process and store: the tests run in parallel.
    static int next = 0;
    const std::string database = "t" + std::to_string(::getpid()) + "_" + std::to_string(++next);
    const std::string location = makeDatabase(*server, database);
    m_databases.emplace_back(name, location);
    return location;
}

} // namespace store_test
