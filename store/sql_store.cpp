#include "store/sql_store.h"

#include "store/files.h"
#include "store/schema.h"
#include "store/sql.h"
#include "store/values.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>

namespace store {

namespace {

void bindText(QSqlQuery& query, int at, const std::string& value)
{
    query.bindValue(at, sql::qt(value));
}

Site siteOf(const QSqlQuery& q)
{
    Site site;
    site.id = q.value(0).toLongLong();
    site.name = sql::stringOf(q.value(1));
    site.client = sql::stringOf(q.value(2));
    site.address = sql::stringOf(q.value(3));
    site.contact = sql::stringOf(q.value(4));
    site.notes = sql::stringOf(q.value(5));
    if (q.record().count() > 6)
        site.uid = sql::stringOf(q.value(6));
    return site;
}

Boiler boilerOf(const QSqlQuery& q)
{
    Boiler b;
    int i = 0;
    b.id = q.value(i++).toLongLong();
    b.siteId = q.value(i++).toLongLong();
    b.name = sql::stringOf(q.value(i++));
    b.fuel = sql::stringOf(q.value(i++));
    const auto number = [&q, &i](Number& n) {
        n.shown = sql::stringOf(q.value(i++));
        n.plain = sql::stringOf(q.value(i++));
    };
    number(b.rating);
    b.ratingUnit = sql::stringOf(q.value(i++));
    number(b.hours);
    b.period = sql::stringOf(q.value(i++));
    number(b.firingRate);
    number(b.price);
    b.priceUnit = sql::stringOf(q.value(i++));
    if (q.record().count() > i)
        b.uid = sql::stringOf(q.value(i));
    return b;
}

constexpr const char* kBoilerColumns = "id, site_id, name, fuel, rating, rating_plain, rating_unit, hours, hours_plain,"
                                       " period, firing_rate, firing_rate_plain, price, price_plain, price_unit";
constexpr const char* kReadingColumns =
    "id, boiler_id, taken_at, label, technician, note, source_file, source_line, reading_values";

// A reading whose label, technician, note or log name holds the pattern bound four times, in
// portable SQL: LIKE on the texts with their ASCII letters in lower case (lower() on a file, and on a
// server, whose texts are compared by their bytes, the same), with \ escaping the pattern's own % and _.
constexpr const char* kHoldsText =
    "(lower(label) LIKE ? ESCAPE '\\' OR lower(technician) LIKE ? ESCAPE '\\' OR lower(note) LIKE ? ESCAPE '\\'"
    " OR lower(source_file) LIKE ? ESCAPE '\\')";

// Binds the pattern of kHoldsText at `at` and returns the place after it: the text's ASCII letters
// in lower case (as lower() gives them) and its %, _ and \ taken as themselves.
int bindPattern(QSqlQuery& q, int at, const std::string& text)
{
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    pattern += '%';
    for (int i = 0; i < 4; ++i)
        bindText(q, at++, pattern);
    return at;
}

Reading readingOf(const QSqlQuery& q, const std::string& path)
{
    Reading r;
    r.id = q.value(0).toLongLong();
    r.boilerId = q.value(1).toLongLong();
    r.takenAt = sql::stringOf(q.value(2));
    r.label = sql::stringOf(q.value(3));
    r.technician = sql::stringOf(q.value(4));
    r.note = sql::stringOf(q.value(5));
    r.sourceFile = sql::stringOf(q.value(6));
    r.sourceLine = q.value(7).toLongLong();
    if (!decodeValues(q.value(8).toByteArray().toStdString(), r.values))
        throw StoreError(Failure::Corrupt, path + ": reading " + std::to_string(r.id) + " is damaged");
    if (q.record().count() > 10) {
        r.uid = sql::stringOf(q.value(9));
        r.changedAt = sql::stringOf(q.value(10));
    }
    return r;
}

// The columns of a site, boiler and reading as read, with their identities where the store has them.
std::string siteColumns(bool ids)
{
    return std::string("id, name, client, address, contact, notes") + (ids ? ", uid" : "");
}
std::string boilerColumns(bool ids)
{
    return std::string(kBoilerColumns) + (ids ? ", uid" : "");
}
std::string readingColumns(bool ids)
{
    return std::string(kReadingColumns) + (ids ? ", uid, changed_at" : "");
}

// The insert of a reading, with the trend columns (see TrendFigures) and its identity and last change
// where the file has them: a file of an earlier version has none (the migration tests make such
// files through the store).
const char* readingInsert(bool trend, bool ids)
{
    if (ids)
        return "INSERT INTO reading (boiler_id, taken_at, label, technician, note, source_file, source_line,"
               " reading_values, taken_unix, efficiency, oxygen, oxygen_dry, flue_temperature_f, mark, uid,"
               " changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return trend ? "INSERT INTO reading (boiler_id, taken_at, label, technician, note, source_file, source_line,"
                   " reading_values, taken_unix, efficiency, oxygen, oxygen_dry, flue_temperature_f, mark)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                 : "INSERT INTO reading (boiler_id, taken_at, label, technician, note, source_file, source_line,"
                   " reading_values) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
}

bool onServer(const QSqlDatabase& db)
{
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

// An insert whose new row's id is asked back: a server gives it as the statement's one row (its
// last inserted id is no row's id), SQLite as its last inserted row.
std::string returningId(const QSqlDatabase& db, const char* insert)
{
    return onServer(db) ? std::string(insert) + " RETURNING id" : std::string(insert);
}

Id insertedId(QSqlQuery& q)
{
    if (q.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return q.next() ? q.value(0).toLongLong() : 0;
    return q.lastInsertId().toLongLong();
}

// Whether a site, boiler or reading of the store has the identity already.
bool uidTaken(QSqlDatabase& db, const char* table, const std::string& uid, const std::string& path)
{
    QSqlQuery q = sql::prepare(db, (std::string("SELECT 1 FROM ") + table + " WHERE uid = ?").c_str(), path);
    bindText(q, 0, uid);
    sql::run(q, path, "read the store");
    return q.next();
}

// A record given with an identity the store has already is a new one made from it (a reading read
// back and saved again as another): it gets an identity and last change of its own.
template <typename Record>
const Record& withFreeIdentity(QSqlDatabase& db, const char* table, const Record& record, Record& fresh,
                               const std::string& path)
{
    if (record.uid.empty() || !uidTaken(db, table, record.uid, path))
        return record;
    fresh = record;
    fresh.uid.clear();
    if constexpr (std::is_same_v<Record, Reading>)
        fresh.changedAt.clear();
    return fresh;
}

// A reading's identity and last change time as it is saved: kept when it has them (a copy, a
// backup), else made now.
std::string uidOf(const std::string& uid)
{
    return uid.empty() ? sql::newUid() : uid;
}
std::string changedAtOf(const std::string& changedAt)
{
    return changedAt.empty() ? sql::nowUtc() : changedAt;
}

void bindReading(QSqlQuery& q, const Reading& r, Id boilerId, std::string& values, bool trend, bool ids)
{
    q.bindValue(0, QVariant::fromValue<qlonglong>(boilerId));
    bindText(q, 1, r.takenAt);
    bindText(q, 2, r.label);
    bindText(q, 3, r.technician);
    bindText(q, 4, r.note);
    bindText(q, 5, r.sourceFile);
    q.bindValue(6, QVariant::fromValue<qlonglong>(r.sourceLine));
    values.clear();
    encodeValues(r.values, values);
    bindText(q, 7, values);
    if (trend) {
        const TrendFigures f = trendFiguresOf(r.takenAt, r.label, r.values);
        q.bindValue(8, sql::orNull(f.takenUnix));
        q.bindValue(9, sql::orNull(f.efficiency));
        q.bindValue(10, sql::orNull(f.oxygen));
        q.bindValue(11, sql::orNull(f.oxygenDry));
        q.bindValue(12, sql::orNull(f.flueTemperatureF));
        q.bindValue(13, sql::orNull(f.mark));
    }
    if (ids) {
        bindText(q, 14, uidOf(r.uid));
        bindText(q, 15, changedAtOf(r.changedAt));
    }
}

class SqlStore;

// The insert of an import. On SQLite it runs on SQLite's own statement of the Qt connection: a
// million rows through QSqlQuery spend more time turning every text into UTF-16 and back than
// storing it; the texts that stay the same from one reading to the next (time, label, technician,
// note, log) are bound once. On a server it is the prepared insert of Qt SQL's driver.
class BulkInsert {
public:
    BulkInsert(QSqlDatabase& db, const std::string& path, bool trend, bool ids)
        : m_path(path)
        , m_db(sql::handleOf(db.driver()))
        , m_qdb(db)
    {
        m_trend = trend;
        m_ids = ids;
        m_now = sql::nowUtc();
        if (onServer(db)) {
            m_query.emplace(sql::prepare(db, readingInsert(trend, ids), path));
            return;
        }
        if (!m_db)
            throw StoreError(Failure::Other, path + ": the SQLite driver gives no connection to import with");
        check(sqlite3_prepare_v2(m_db, readingInsert(trend, ids), -1, &m_statement, nullptr));
    }
    ~BulkInsert() { sqlite3_finalize(m_statement); }
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // Adds the reading, its values encoded in a buffer kept from one reading to the next. `fresh`:
    // its identity is known to be new to the store.
    void add(Id boilerId, const Reading& given, bool fresh = false)
    {
        const Reading& r = m_ids && !fresh ? withFreeIdentity(m_qdb, "reading", given, m_fresh, m_path) : given;
        if (m_query) {
            bindReading(*m_query, r, boilerId, m_values, m_trend, m_ids);
            sql::run(*m_query, m_path, "save the readings");
            return;
        }
        m_values.clear();
        encodeValues(r.values, m_values);
        const std::string& values = m_values;
        if (!m_bound || boilerId != m_boilerId) {
            check(sqlite3_bind_int64(m_statement, 1, boilerId));
            m_boilerId = boilerId;
        }
        const std::array<const std::string*, 5> texts = {&r.takenAt, &r.label, &r.technician, &r.note, &r.sourceFile};
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!m_bound || *texts[i] != m_texts[i]) {
                m_texts[i] = *texts[i];
                check(sqlite3_bind_text(m_statement, static_cast<int>(i) + 2, m_texts[i].data(),
                                        static_cast<int>(m_texts[i].size()), SQLITE_STATIC));
            }
        m_bound = true;
        check(sqlite3_bind_int64(m_statement, 7, r.sourceLine));
        check(sqlite3_bind_text(m_statement, 8, values.data(), static_cast<int>(values.size()), SQLITE_STATIC));
        if (m_trend) {
            const TrendFigures f = trendFiguresOf(r.takenAt, r.label, r.values);
            const auto integer = [this](int at, std::optional<std::int64_t> n) {
                check(n ? sqlite3_bind_int64(m_statement, at, *n) : sqlite3_bind_null(m_statement, at));
            };
            const auto real = [this](int at, std::optional<double> d) {
                check(d ? sqlite3_bind_double(m_statement, at, *d) : sqlite3_bind_null(m_statement, at));
            };
            integer(9, f.takenUnix);
            real(10, f.efficiency);
            real(11, f.oxygen);
            integer(12, f.oxygenDry ? std::optional<std::int64_t>(*f.oxygenDry ? 1 : 0) : std::nullopt);
            real(13, f.flueTemperatureF);
            if (f.mark != m_mark || !m_markBound) {
                m_mark = f.mark;
                m_markBound = true;
                check(m_mark ? sqlite3_bind_text(m_statement, 14, m_mark->data(), static_cast<int>(m_mark->size()),
                                                 SQLITE_STATIC)
                             : sqlite3_bind_null(m_statement, 14));
            }
        }
        if (m_ids) {
            m_uid = uidOf(r.uid);
            m_changedAt = r.changedAt.empty() ? m_now : r.changedAt;
            check(sqlite3_bind_text(m_statement, 15, m_uid.data(), static_cast<int>(m_uid.size()), SQLITE_STATIC));
            check(sqlite3_bind_text(m_statement, 16, m_changedAt.data(), static_cast<int>(m_changedAt.size()),
                                    SQLITE_STATIC));
        }
        const int stepped = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        if (stepped != SQLITE_DONE)
            check(stepped);
    }

private:
    void check(int code)
    {
        if (code != SQLITE_OK && code != SQLITE_DONE)
            throw sql::failure(code, sqlite3_system_errno(m_db), sqlite3_errmsg(m_db), m_path, "save the readings");
    }

    const std::string& m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_trend = false;
    bool m_ids = false;
    std::string m_uid;
    std::string m_changedAt;
    std::string m_now; // the last change of the readings of this import that bring none
    QSqlDatabase m_qdb;
    Reading m_fresh;
    std::optional<std::string> m_mark; // bound until it changes, as the texts are
    bool m_markBound = false;
    bool m_bound = false;
    Id m_boilerId = 0;
    std::array<std::string, 5> m_texts;
    std::string m_values;
    std::optional<QSqlQuery> m_query; // on a server
};

class SqlImport : public Import {
public:
    // Into an existing boiler.
    SqlImport(SqlStore& store, Id boilerId);
    // Into the boiler of that name at the site of that name, each made when there is none, in the
    // import's own transaction: an import that does not commit leaves no site or boiler either.
    SqlImport(SqlStore& store, const std::string& site, const std::string& boiler, const std::string& fuel);
    void add(const Reading& reading) override;
    void commit() override;

private:
    sql::Transaction m_transaction;
    Id m_boilerId;
    BulkInsert m_insert;
};

class SqlStore : public Store {
public:
    // On a server: the database as the location names it.
    explicit SqlStore(const ServerLocation& server)
        : m_path(server.shown)
        , m_readOnly(false)
        , m_connection(sql::connectToServer(server))
    {
    }

    SqlStore(std::string path, sql::Access access)
        : m_path(std::move(path))
        , m_readOnly(access != sql::Access::ReadWrite)
        , m_connection(std::make_unique<sql::Connection>(m_path, access))
    {
        QSqlDatabase& db = m_connection->db();
        // Settings of the connection, SQLite's own, made here at the opening and nowhere else.
        sql::exec(db, "PRAGMA foreign_keys = ON", m_path, "open the store");
        sql::exec(db, "PRAGMA busy_timeout = " + std::to_string(sql::kBusyTimeoutMs), m_path, "open the store");
        if (!m_readOnly) {
            sql::retryWhileBusy([this] { useWriteAheadLog(); });
            sql::exec(db, "PRAGMA synchronous = FULL", m_path, "open the store");
        }
        // A large import's pages stay in memory up to this much before they go to the journal.
        sql::exec(db, "PRAGMA cache_size = -32768", m_path, "open the store");
    }

    bool readOnly() const override { return m_readOnly; }
    const std::string& path() const override { return m_path; }
    const std::vector<std::string>& notices() const override { return m_notices; }
    void addNotice(std::string notice) { m_notices.push_back(std::move(notice)); }
    // The connection, made again first when a server let go of it between changes.
    QSqlDatabase& db() const
    {
        QSqlDatabase& db = m_connection->db();
        sql::reopenIfLost(db, m_path);
        return db;
    }

    Id addSite(const Site& site) override
    {
        sql::Transaction t(db(), m_path);
        const Id id = insertSite(site);
        t.commit();
        return id;
    }

    // The lookup and the insertion share one write transaction, so that two programs asking for the
    // same new name at once make one site between them, not two.
    Id findOrAddSite(const std::string& name) override
    {
        sql::Transaction t(db(), m_path);
        const Id id = findOrMakeSite(name);
        t.commit();
        return id;
    }

    void updateSite(const Site& site) override
    {
        sql::Transaction t(db(), m_path);
        QSqlQuery q = sql::prepare(
            db(), "UPDATE site SET name = ?, client = ?, address = ?, contact = ?, notes = ? WHERE id = ?", m_path);
        bindSite(q, site);
        q.bindValue(5, QVariant::fromValue<qlonglong>(site.id));
        changeOne(q, "save the site", "site", site.id);
        t.commit();
    }

    void removeSite(Id id) override { removeRow("DELETE FROM site WHERE id = ?", "site", id); }

    std::vector<Site> sites() const override
    {
        QSqlQuery q =
            sql::prepare(db(), ("SELECT " + siteColumns(m_ids) + " FROM site ORDER BY name, id").c_str(), m_path);
        sql::run(q, m_path, "read the sites");
        std::vector<Site> sites;
        while (q.next())
            sites.push_back(siteOf(q));
        return sites;
    }

    Id addBoiler(const Boiler& boiler) override
    {
        sql::Transaction t(db(), m_path);
        const Id id = insertBoiler(boiler);
        t.commit();
        return id;
    }

    Id findOrAddBoiler(Id siteId, const std::string& name, const std::string& fuel) override
    {
        sql::Transaction t(db(), m_path);
        const Id id = findOrMakeBoiler(siteId, name, fuel);
        t.commit();
        return id;
    }

    void updateBoiler(const Boiler& boiler) override
    {
        sql::Transaction t(db(), m_path);
        QSqlQuery q =
            sql::prepare(db(),
                         "UPDATE boiler SET name = ?, fuel = ?, rating = ?, rating_plain = ?, rating_unit = ?,"
                         " hours = ?, hours_plain = ?, period = ?, firing_rate = ?, firing_rate_plain = ?,"
                         " price = ?, price_plain = ?, price_unit = ? WHERE id = ?",
                         m_path);
        bindBoiler(q, boiler, 0);
        q.bindValue(13, QVariant::fromValue<qlonglong>(boiler.id));
        changeOne(q, "save the boiler", "boiler", boiler.id);
        t.commit();
    }

    void removeBoiler(Id id) override { removeRow("DELETE FROM boiler WHERE id = ?", "boiler", id); }

    std::vector<Boiler> boilers(Id siteId) const override
    {
        const std::string statement =
            "SELECT " + boilerColumns(m_ids) + " FROM boiler WHERE site_id = ? ORDER BY name, id";
        QSqlQuery q = sql::prepare(db(), statement.c_str(), m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(siteId));
        sql::run(q, m_path, "read the boilers");
        std::vector<Boiler> boilers;
        while (q.next())
            boilers.push_back(boilerOf(q));
        return boilers;
    }

    Id addReading(const Reading& reading) override
    {
        sql::Transaction t(db(), m_path);
        Reading fresh;
        const Reading& r = m_ids ? withFreeIdentity(db(), "reading", reading, fresh, m_path) : reading;
        QSqlQuery q = prepareReadingInsert();
        std::string values;
        bindReading(q, r, r.boilerId, values);
        sql::run(q, m_path, "save the reading");
        const Id id = insertedId(q);
        t.commit();
        return id;
    }

    void updateReading(const Reading& reading) override
    {
        sql::Transaction t(db(), m_path);
        // The trend's time and mark follow the reading's; its figures are of the values, which stay.
        changeReading(reading, sql::nowUtc());
        t.commit();
    }

    void updateReadingAsCopied(const Reading& reading) override
    {
        sql::Transaction t(db(), m_path);
        changeReading(reading, reading.changedAt);
        t.commit();
    }

    std::optional<Reading> readingByUid(const std::string& uid) const override
    {
        if (!m_ids)
            return std::nullopt;
        QSqlQuery q =
            sql::prepare(db(), ("SELECT " + readingColumns(m_ids) + " FROM reading WHERE uid = ?").c_str(), m_path);
        bindText(q, 0, uid);
        sql::run(q, m_path, "read the reading");
        if (!q.next())
            return std::nullopt;
        return readingOf(q, m_path);
    }

    // Inside the caller's transaction: the reading's label, technician, note and time, changed at
    // `changedAt`.
    void changeReading(const Reading& reading, const std::string& changedAt)
    {
        QSqlQuery q = sql::prepare(db(),
                                   m_ids     ? "UPDATE reading SET taken_at = ?, label = ?, technician = ?, note = ?,"
                                               " taken_unix = ?, mark = ?, changed_at = ? WHERE id = ?"
                                   : m_trend ? "UPDATE reading SET taken_at = ?, label = ?, technician = ?, note = ?,"
                                               " taken_unix = ?, mark = ? WHERE id = ?"
                                             : "UPDATE reading SET taken_at = ?, label = ?, technician = ?, note = ?"
                                               " WHERE id = ?",
                                   m_path);
        bindText(q, 0, reading.takenAt);
        bindText(q, 1, reading.label);
        bindText(q, 2, reading.technician);
        bindText(q, 3, reading.note);
        int at = 4;
        if (m_trend) {
            q.bindValue(at++, sql::orNull(unixTimeOf(reading.takenAt)));
            q.bindValue(at++, sql::orNull(model::markOf(reading.label)));
        }
        if (m_ids)
            q.bindValue(at++, changedAt.empty() ? QVariant() : QVariant(sql::qt(changedAt)));
        q.bindValue(at, QVariant::fromValue<qlonglong>(reading.id));
        changeOne(q, "save the reading", "reading", reading.id);
    }

    void removeReading(Id id) override { removeRow("DELETE FROM reading WHERE id = ?", "reading", id); }

    Reading reading(Id id) const override
    {
        const std::string statement = "SELECT " + readingColumns(m_ids) + " FROM reading WHERE id = ?";
        QSqlQuery q = sql::prepare(db(), statement.c_str(), m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(id));
        sql::run(q, m_path, "read the reading");
        if (!q.next())
            throw StoreError(Failure::NotFound, m_path + ": there is no reading " + std::to_string(id));
        return readingOf(q, m_path);
    }

    std::int64_t readingCount(Id boilerId) const override
    {
        QSqlQuery q = sql::prepare(db(), "SELECT count(*) FROM reading WHERE boiler_id = ?", m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(boilerId));
        sql::run(q, m_path, "count the readings");
        q.next();
        return q.value(0).toLongLong();
    }

    std::vector<Reading> readings(Id boilerId, std::size_t count, const std::optional<PageStart>& after) const override
    {
        return page(boilerId, nullptr, count, after);
    }

    std::vector<Reading> searchReadings(Id boilerId, const std::string& text, std::size_t count,
                                        const std::optional<PageStart>& after) const override
    {
        return page(boilerId, &text, count, after);
    }

    std::vector<Id> boilersWithReadingsHolding(const std::string& text) const override
    {
        const std::string statement = std::string("SELECT DISTINCT boiler_id FROM reading WHERE ") + kHoldsText;
        QSqlQuery q = sql::prepare(db(), statement.c_str(), m_path);
        bindPattern(q, 0, text);
        sql::run(q, m_path, "search the readings");
        std::vector<Id> boilers;
        while (q.next())
            boilers.push_back(q.value(0).toLongLong());
        return boilers;
    }

    void forEachReading(Id boilerId, const std::function<void(const Reading&)>& visit) const override
    {
        const std::string statement =
            "SELECT " + readingColumns(m_ids) + " FROM reading WHERE boiler_id = ? ORDER BY taken_at, id";
        QSqlQuery q = sql::prepare(db(), statement.c_str(), m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(boilerId));
        sql::run(q, m_path, "read the readings");
        while (q.next())
            visit(readingOf(q, m_path));
        if (q.lastError().isValid())
            throw sql::failure(q, m_path, "read the readings");
    }

    std::vector<TrendColumn> trendOf(Id boilerId, std::int64_t from, std::int64_t to, int columns) const override
    {
        requireTrend();
        if (columns < 1 || to < from)
            return {};
        // A column is (time - from) * columns / (to - from + 1) in integer arithmetic: every time of
        // the range falls in 0 .. columns - 1, a range of one instant too. A span too long for that
        // product is no span of readings.
        std::int64_t span = 0;
        if (__builtin_sub_overflow(to, from, &span) || span >= std::numeric_limits<std::int64_t>::max() / columns)
            throw StoreError(Failure::Invalid, m_path + ": the time range of the trend is too long");
        QSqlQuery q = sql::prepare(db(), schema::trendQuery(), m_path);
        const auto integer = [&q](int at, std::int64_t n) { q.bindValue(at, QVariant::fromValue<qlonglong>(n)); };
        integer(0, from);
        integer(1, columns);
        integer(2, span + 1);
        integer(3, boilerId);
        integer(4, from);
        integer(5, to);
        sql::run(q, m_path, "read the trend");
        std::vector<TrendColumn> trend;
        while (q.next()) {
            TrendColumn c;
            int i = 0;
            const auto next = [&q, &i] { return q.value(i++); };
            c.column = next().toInt();
            c.count = next().toLongLong();
            c.firstUnix = next().toLongLong();
            c.lastUnix = next().toLongLong();
            for (TrendFigure* f : {&c.efficiency, &c.oxygen, &c.flueTemperatureF}) {
                f->count = next().toLongLong();
                const QVariant low = next();
                const QVariant high = next();
                if (f->count > 0) {
                    f->low = TrendPoint{low.toDouble(), 0, 0};
                    f->high = TrendPoint{high.toDouble(), 0, 0};
                }
            }
            c.oxygenDryCount = next().toLongLong();
            for (TrendFigure* f : {&c.efficiency, &c.oxygen, &c.flueTemperatureF})
                for (std::optional<TrendPoint>* point : {&f->low, &f->high}) {
                    const QVariant id = next();
                    const QVariant taken = next();
                    if (*point) {
                        (*point)->id = id.toLongLong();
                        (*point)->takenUnix = taken.toLongLong();
                    }
                }
            for (std::optional<TrendLabelled>* labelled : {&c.before, &c.after}) {
                const QVariant id = next();
                const QVariant taken = next();
                TrendLabelled l{id.toLongLong(), taken.toLongLong(), {}, {}, {}};
                for (std::optional<double>* figure : {&l.efficiency, &l.oxygen, &l.flueTemperatureF})
                    if (const QVariant v = next(); !v.isNull())
                        *figure = v.toDouble();
                if (!id.isNull())
                    *labelled = l;
            }
            trend.push_back(c);
        }
        if (q.lastError().isValid())
            throw sql::failure(q, m_path, "read the trend");
        return trend;
    }

    std::optional<TimeSpan> timeSpanOf(Id boilerId) const override
    {
        requireTrend();
        QSqlQuery q = sql::prepare(
            db(), "SELECT MIN(taken_unix), MAX(taken_unix) FROM reading WHERE boiler_id = ? AND taken_unix IS NOT NULL",
            m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(boilerId));
        sql::run(q, m_path, "read the trend");
        if (!q.next() || q.value(0).isNull())
            return std::nullopt;
        return TimeSpan{q.value(0).toLongLong(), q.value(1).toLongLong()};
    }

    std::unique_ptr<Import> beginImport(Id boilerId) override { return std::make_unique<SqlImport>(*this, boilerId); }

    std::unique_ptr<Import> beginImport(const std::string& site, const std::string& boiler,
                                        const std::string& fuel) override
    {
        return std::make_unique<SqlImport>(*this, site, boiler, fuel);
    }

    std::unique_ptr<Restore> beginRestore() override;

    QSqlQuery prepareReadingInsert()
    {
        return sql::prepare(db(), returningId(db(), readingInsert(m_trend, m_ids)).c_str(), m_path);
    }

    void bindReading(QSqlQuery& q, const Reading& r, Id boilerId, std::string& values) const
    {
        store::bindReading(q, r, boilerId, values, m_trend, m_ids);
    }

    // Whether the file has the trend columns: every file but one of an earlier ladder of versions.
    bool trend() const { return m_trend; }
    bool ids() const { return m_ids; }
    void findTrendColumns()
    {
        m_trend = db().record(QStringLiteral("reading")).contains(QStringLiteral("taken_unix"));
        m_ids = db().record(QStringLiteral("reading")).contains(QStringLiteral("uid"));
    }

    // Inside the caller's transaction: the oldest site or boiler of the name, made when there is none.
    Id findOrMakeSite(const std::string& name)
    {
        lockName("SELECT pg_advisory_xact_lock(7335002, hashtext(?))", name);
        QSqlQuery q = sql::prepare(db(), "SELECT min(id) FROM site WHERE name = ?", m_path);
        bindText(q, 0, name);
        sql::run(q, m_path, "read the sites");
        if (q.next() && !q.value(0).isNull())
            return q.value(0).toLongLong();
        Site site;
        site.name = name;
        return insertSite(site);
    }

    Id findOrMakeBoiler(Id siteId, const std::string& name, const std::string& fuel)
    {
        lockName("SELECT pg_advisory_xact_lock(7335003, hashtext(?))", std::to_string(siteId) + "/" + name);
        QSqlQuery q = sql::prepare(db(), "SELECT min(id) FROM boiler WHERE site_id = ? AND name = ?", m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(siteId));
        bindText(q, 1, name);
        sql::run(q, m_path, "read the boilers");
        if (q.next() && !q.value(0).isNull())
            return q.value(0).toLongLong();
        Boiler boiler;
        boiler.siteId = siteId;
        boiler.name = name;
        boiler.fuel = fuel;
        return insertBoiler(boiler);
    }

    QSqlQuery prepareSiteInsert()
    {
        return sql::prepare(
            db(),
            returningId(db(), m_ids ? "INSERT INTO site (name, client, address, contact, notes, uid)"
                                      " VALUES (?, ?, ?, ?, ?, ?)"
                                    : "INSERT INTO site (name, client, address, contact, notes) VALUES (?, ?, ?, ?, ?)")
                .c_str(),
            m_path);
    }

    // Inserts inside the caller's transaction.
    Id insertSite(QSqlQuery& q, const Site& site)
    {
        bindSite(q, site);
        if (m_ids) {
            Site fresh;
            bindText(q, 5, uidOf(withFreeIdentity(db(), "site", site, fresh, m_path).uid));
        }
        sql::run(q, m_path, "save the site");
        return insertedId(q);
    }

    QSqlQuery prepareBoilerInsert()
    {
        return sql::prepare(db(),
                            returningId(db(), m_ids ? "INSERT INTO boiler (site_id, name, fuel, rating, rating_plain,"
                                                      " rating_unit, hours, hours_plain, period, firing_rate,"
                                                      " firing_rate_plain, price, price_plain, price_unit, uid)"
                                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                                    : "INSERT INTO boiler (site_id, name, fuel, rating, rating_plain,"
                                                      " rating_unit, hours, hours_plain, period, firing_rate,"
                                                      " firing_rate_plain, price, price_plain, price_unit)"
                                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .c_str(),
                            m_path);
    }

    Id insertBoiler(QSqlQuery& q, const Boiler& boiler)
    {
        q.bindValue(0, QVariant::fromValue<qlonglong>(boiler.siteId));
        bindBoiler(q, boiler, 1);
        if (m_ids) {
            Boiler fresh;
            bindText(q, 14, uidOf(withFreeIdentity(db(), "boiler", boiler, fresh, m_path).uid));
        }
        sql::run(q, m_path, "save the boiler");
        return insertedId(q);
    }

private:
    // A page of a boiler's readings, newest first, after `after`; only those holding `text` when given.
    std::vector<Reading> page(Id boilerId, const std::string* text, std::size_t count,
                              const std::optional<PageStart>& after) const
    {
        std::string statement = "SELECT " + readingColumns(m_ids) + " FROM reading WHERE boiler_id = ?";
        if (text)
            statement += std::string(" AND ") + kHoldsText;
        if (after)
            statement += " AND (taken_at < ? OR (taken_at = ? AND id < ?))";
        statement += " ORDER BY taken_at DESC, id DESC LIMIT ?";
        QSqlQuery q = sql::prepare(db(), statement.c_str(), m_path);
        int at = 0;
        q.bindValue(at++, QVariant::fromValue<qlonglong>(boilerId));
        if (text)
            at = bindPattern(q, at, *text);
        if (after) {
            bindText(q, at++, after->takenAt);
            bindText(q, at++, after->takenAt);
            q.bindValue(at++, QVariant::fromValue<qlonglong>(after->id));
        }
        q.bindValue(at, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(count)));
        sql::run(q, m_path, text ? "search the readings" : "read the readings");
        std::vector<Reading> readings;
        while (q.next())
            readings.push_back(readingOf(q, m_path));
        return readings;
    }

    // On a server, a lock on the name to the end of the caller's transaction: the lookup and the
    // insertion of two programs asking for the same new name take turns (SQLite's write lock,
    // taken at the transaction's start, does this on a file).
    void lockName(const char* statement, const std::string& name)
    {
        if (!onServer(db()))
            return;
        QSqlQuery q = sql::prepare(db(), statement, m_path);
        bindText(q, 0, name);
        sql::run(q, m_path, "save the site");
    }

    Id insertSite(const Site& site)
    {
        QSqlQuery q = prepareSiteInsert();
        return insertSite(q, site);
    }

    Id insertBoiler(const Boiler& boiler)
    {
        QSqlQuery q = prepareBoilerInsert();
        return insertBoiler(q, boiler);
    }

    static void bindSite(QSqlQuery& q, const Site& s)
    {
        bindText(q, 0, s.name);
        bindText(q, 1, s.client);
        bindText(q, 2, s.address);
        bindText(q, 3, s.contact);
        bindText(q, 4, s.notes);
    }

    static void bindBoiler(QSqlQuery& q, const Boiler& b, int at)
    {
        bindText(q, at++, b.name);
        bindText(q, at++, b.fuel);
        const auto number = [&q, &at](const Number& n) {
            bindText(q, at++, n.shown);
            bindText(q, at++, n.plain);
        };
        number(b.rating);
        bindText(q, at++, b.ratingUnit);
        number(b.hours);
        bindText(q, at++, b.period);
        number(b.firingRate);
        number(b.price);
        bindText(q, at++, b.priceUnit);
    }

    void requireTrend() const
    {
        if (!m_trend)
            throw StoreError(Failure::Other, m_path + ": the store's version keeps no trend of its readings");
    }

    void changeOne(QSqlQuery& q, const char* doing, const char* what, Id id)
    {
        sql::run(q, m_path, doing);
        if (q.numRowsAffected() != 1)
            throw StoreError(Failure::NotFound, m_path + ": there is no " + what + " " + std::to_string(id));
    }

    void removeRow(const char* statement, const char* what, Id id)
    {
        sql::Transaction t(db(), m_path);
        QSqlQuery q = sql::prepare(db(), statement, m_path);
        q.bindValue(0, QVariant::fromValue<qlonglong>(id));
        changeOne(q, "delete", what, id);
        t.commit();
    }

    // The write-ahead log lets readers read while a writer writes. A file already in it is left
    // alone: the switch takes every lock of the file, and SQLite answers busy at once rather than
    // wait for another program's reader (the caller retries).
    void useWriteAheadLog()
    {
        QSqlDatabase& db = m_connection->db();
        QSqlQuery mode(db);
        // The first read tells the connection the file's journal mode.
        if (!mode.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
            !mode.exec(QStringLiteral("PRAGMA journal_mode")))
            throw sql::failure(mode, m_path, "open the store");
        if (mode.next() && mode.value(0).toString() == QLatin1String("wal"))
            return;
        mode.finish();
        if (!mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
            throw sql::failure(mode, m_path, "open the store");
    }

    std::string m_path;
    bool m_readOnly;
    std::unique_ptr<sql::Connection> m_connection;
    std::vector<std::string> m_notices;
    bool m_trend = false;
    bool m_ids = false;
};

SqlImport::SqlImport(SqlStore& store, const std::string& site, const std::string& boiler, const std::string& fuel)
    : m_transaction(store.db(), store.path())
    , m_boilerId(store.findOrMakeBoiler(store.findOrMakeSite(site), boiler, fuel))
    , m_insert(store.db(), store.path(), store.trend(), store.ids())
{
}

SqlImport::SqlImport(SqlStore& store, Id boilerId)
    : m_transaction(store.db(), store.path())
    , m_boilerId(boilerId)
    , m_insert(store.db(), store.path(), store.trend(), store.ids())
{
    QSqlQuery q = sql::prepare(store.db(), "SELECT count(*) FROM boiler WHERE id = ?", store.path());
    q.bindValue(0, QVariant::fromValue<qlonglong>(boilerId));
    sql::run(q, store.path(), "read the boilers");
    if (!q.next() || q.value(0).toLongLong() != 1)
        throw StoreError(Failure::NotFound, store.path() + ": there is no boiler " + std::to_string(boilerId));
}

void SqlImport::add(const Reading& reading)
{
    m_insert.add(m_boilerId, reading);
}

void SqlImport::commit()
{
    m_transaction.commit();
}

// A backup taken in: each site, boiler and reading keeps the identity it brings, and one that brings
// none (a backup of a program before identities) gets one derived from its site's name, its boiler's
// name, its time and its values, the same every time the backup is taken in. Whatever the store has
// already by identity is not added again, so that a backup taken in twice adds nothing the second
// time.
class SqlRestore : public Restore {
public:
    explicit SqlRestore(SqlStore& store)
        : m_store(store)
        , m_transaction(store.db(), store.path())
        , m_site(store.prepareSiteInsert())
        , m_boiler(store.prepareBoilerInsert())
        , m_readings(store.db(), store.path(), store.trend(), store.ids())
    {
        if (store.ids()) {
            m_findSite.emplace(sql::prepare(store.db(), "SELECT id FROM site WHERE uid = ?", store.path()));
            m_findBoiler.emplace(sql::prepare(store.db(), "SELECT id FROM boiler WHERE uid = ?", store.path()));
            m_findReading.emplace(sql::prepare(store.db(), "SELECT id FROM reading WHERE uid = ?", store.path()));
        }
    }

    void site(const Site& site) override
    {
        if (!m_findSite) {
            m_siteId = m_store.insertSite(m_site, site);
            return;
        }
        Site mine = site;
        mine.uid = site.uid.empty() ? derived("site\n" + site.name) : site.uid;
        m_siteUid = mine.uid;
        const std::optional<Id> there = find(*m_findSite, mine.uid);
        m_siteId = there ? *there : m_store.insertSite(m_site, mine);
    }

    void boiler(const Boiler& boiler) override
    {
        Boiler mine = boiler;
        mine.siteId = m_siteId;
        if (!m_findBoiler) {
            m_boilerId = m_store.insertBoiler(m_boiler, mine);
            return;
        }
        mine.uid = boiler.uid.empty() ? derived("boiler\n" + m_siteUid + "\n" + boiler.name) : boiler.uid;
        m_boilerUid = mine.uid;
        m_previous.clear();
        m_alike = 0;
        const std::optional<Id> there = find(*m_findBoiler, mine.uid);
        m_boilerWasThere = there.has_value();
        m_boilerId = there ? *there : m_store.insertBoiler(m_boiler, mine);
    }

    void reading(const Reading& reading) override
    {
        if (!m_findReading) {
            m_readings.add(m_boilerId, reading);
            return;
        }
        Reading mine = reading;
        if (mine.uid.empty()) {
            // Readings alike in time and values are told apart by their order: a backup lists a
            // boiler's readings by time, so such readings follow each other, and memory stays flat.
            m_values.clear();
            encodeValues(reading.values, m_values);
            std::string base = "reading\n" + m_boilerUid + "\n" + reading.takenAt + "\n" + m_values;
            m_alike = base == m_previous ? m_alike + 1 : 0;
            m_previous = std::move(base);
            mine.uid = derived(m_previous + "\n" + std::to_string(m_alike));
        }
        // A boiler new to the store has none of the readings yet.
        if (m_boilerWasThere && find(*m_findReading, mine.uid))
            return;
        // A derived identity is new to the store when its boiler is; one found above was not added.
        m_readings.add(m_boilerId, mine, reading.uid.empty() || m_boilerWasThere);
    }

    void commit() override { m_transaction.commit(); }

private:
    static std::string derived(const std::string& text)
    {
        // The namespace of the identities derived from a backup's contents.
        static const QUuid kBackupNamespace(QStringLiteral("6c0f3e3a-5d0b-4c57-9a43-0d4b0f2e7a11"));
        return QUuid::createUuidV5(kBackupNamespace, QByteArray::fromStdString(text))
            .toString(QUuid::WithoutBraces)
            .toStdString();
    }

    std::optional<Id> find(QSqlQuery& q, const std::string& uid)
    {
        bindText(q, 0, uid);
        sql::run(q, m_store.path(), "read the store");
        std::optional<Id> id;
        if (q.next())
            id = q.value(0).toLongLong();
        q.finish();
        return id;
    }

    SqlStore& m_store;
    sql::Transaction m_transaction;
    QSqlQuery m_site;
    QSqlQuery m_boiler;
    BulkInsert m_readings;
    std::optional<QSqlQuery> m_findSite;
    std::optional<QSqlQuery> m_findBoiler;
    std::optional<QSqlQuery> m_findReading;
    Id m_siteId = 0;
    Id m_boilerId = 0;
    std::string m_siteUid;
    std::string m_boilerUid;
    bool m_boilerWasThere = false;
    std::string m_previous; // what the last reading's identity was derived from
    int m_alike = 0;        // readings before this one alike in time and values
    std::string m_values;
};

std::unique_ptr<Restore> SqlStore::beginRestore()
{
    return std::make_unique<SqlRestore>(*this);
}

} // namespace

std::unique_ptr<Store> sqlstore::connectToServer(const ServerLocation& server, const std::vector<schema::Step>& ladder)
{
    auto store = std::make_unique<SqlStore>(server);
    // A database that is new or of an earlier version is brought up to date under the server's
    // lock of migrations; a current one is only read.
    if (schema::versionOf(store->db(), server.shown) < ladder.back().version)
        schema::migrate(store->db(), ladder, server.shown);
    store->findTrendColumns();
    return store;
}

std::unique_ptr<Store> sqlstore::connect(const std::string& path, sql::Access access, std::vector<std::string> notices,
                                         const std::vector<schema::Step>& ladder, int version)
{
    auto store = std::make_unique<SqlStore>(path, access);
    for (std::string& notice : notices)
        store->addNotice(std::move(notice));
    // Only a file that is not yet at the last version takes the write lock at its opening: readers
    // of a current store never wait for a writer.
    if (version < ladder.back().version)
        schema::migrate(store->db(), ladder, path);
    store->findTrendColumns();
    return store;
}

} // namespace store
