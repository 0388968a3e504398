#include "tests/store/store_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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

const std::string& awkward(int n)
{
    return kAwkward[static_cast<std::size_t>(n) % kAwkward.size()];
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

template <typename Body> auto withConnection(const std::string& path, Body body)
{
    const QString name = QStringLiteral("store-test-probe");
    decltype(body(std::declval<QSqlDatabase&>())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(path));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
