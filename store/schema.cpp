#include "store/schema.h"

#include "store/sql.h"
#include "store/values.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <cctype>
#include <string_view>

namespace store::schema {

namespace {

// Version 2 fills the trend columns of the readings already kept from their encoded values, a
// thousand at a time by id (no statement reads the table while another writes it), then makes the
// index: made after the rows are filled, it is built once instead of row by row. A reading whose
// values cannot be read keeps NULLs; reading it still reports it damaged.
void fillTrendColumns(QSqlDatabase& db, const std::string& path)
{
    QSqlQuery select = sql::prepare(
        db, "SELECT id, taken_at, label, reading_values FROM reading WHERE id > ? ORDER BY id LIMIT 1000", path);
    QSqlQuery update = sql::prepare(db,
                                    "UPDATE reading SET taken_unix = ?, efficiency = ?, oxygen = ?, oxygen_dry = ?,"
                                    " flue_temperature_f = ?, mark = ? WHERE id = ?",
                                    path);
    struct Row {
        Id id;
        TrendFigures figures;
    };
    std::vector<Row> rows;
    std::vector<ReadingValue> values;
    Id last = 0;
    for (;;) {
        rows.clear();
        select.bindValue(0, QVariant::fromValue<qlonglong>(last));
        sql::run(select, path, "bring the store up to date");
        while (select.next()) {
            const Id id = select.value(0).toLongLong();
            values.clear();
            TrendFigures figures;
            const std::string takenAt = select.value(1).toString().toStdString();
            const std::string label = select.value(2).toString().toStdString();
            if (decodeValues(select.value(3).toByteArray().toStdString(), values))
                figures = trendFiguresOf(takenAt, label, values);
            else
                figures = trendFiguresOf(takenAt, label, {});
            rows.push_back({id, figures});
        }
        select.finish();
        if (rows.empty())
            break;
        for (const Row& row : rows) {
            update.bindValue(0, sql::orNull(row.figures.takenUnix));
            update.bindValue(1, sql::orNull(row.figures.efficiency));
            update.bindValue(2, sql::orNull(row.figures.oxygen));
            update.bindValue(3, sql::orNull(row.figures.oxygenDry));
            update.bindValue(4, sql::orNull(row.figures.flueTemperatureF));
            update.bindValue(5, sql::orNull(row.figures.mark));
            update.bindValue(6, QVariant::fromValue<qlonglong>(row.id));
            sql::run(update, path, "bring the store up to date");
        }
        last = rows.back().id;
    }
    // The trend's query reads these indexes alone, never the rows with their long encoded values.
    sql::exec(db,
              "CREATE INDEX reading_trend ON reading (boiler_id, taken_unix, id, efficiency, oxygen, oxygen_dry,"
              " flue_temperature_f)",
              path, "bring the store up to date");
    sql::exec(db, "CREATE INDEX reading_by_mark ON reading (boiler_id, mark, taken_unix, id)", path,
              "bring the store up to date");
}

// Version 3 gives every site, boiler and reading already kept an identity of its own, a thousand
// rows at a time by id, then makes the indexes that find them by it. Their last change is unknown
// (NULL): older than any change made from now on.
void fillIdentities(QSqlDatabase& db, const std::string& path)
{
    for (const char* table : {"site", "boiler", "reading"}) {
        QSqlQuery select = sql::prepare(
            db, ("SELECT id FROM " + std::string(table) + " WHERE id > ? ORDER BY id LIMIT 1000").c_str(), path);
        QSqlQuery update =
            sql::prepare(db, ("UPDATE " + std::string(table) + " SET uid = ? WHERE id = ?").c_str(), path);
        std::vector<Id> ids;
        Id last = 0;
        for (;;) {
            ids.clear();
            select.bindValue(0, QVariant::fromValue<qlonglong>(last));
            sql::run(select, path, "bring the store up to date");
            while (select.next())
                ids.push_back(select.value(0).toLongLong());
            select.finish();
            if (ids.empty())
                break;
            for (const Id id : ids) {
                update.bindValue(0, sql::qt(sql::newUid()));
                update.bindValue(1, QVariant::fromValue<qlonglong>(id));
                sql::run(update, path, "bring the store up to date");
            }
            last = ids.back();
        }
        sql::exec(db, "CREATE UNIQUE INDEX " + std::string(table) + "_uid ON " + table + " (uid)", path,
                  "bring the store up to date");
    }
}

// Plain SQL that any server database takes: the numbers beside the texts as TEXT, so that no
// database's own decimal type rounds them; INTEGER PRIMARY KEY as the row's id.
const std::vector<Step> kSteps = {
    {1,
     {
         "CREATE TABLE schema_version (version INTEGER NOT NULL)",
         "INSERT INTO schema_version (version) VALUES (0)",
         "CREATE TABLE site ("
         " id INTEGER PRIMARY KEY,"
         " name TEXT NOT NULL, client TEXT NOT NULL, address TEXT NOT NULL,"
         " contact TEXT NOT NULL, notes TEXT NOT NULL)",
         "CREATE TABLE boiler ("
         " id INTEGER PRIMARY KEY,"
         " site_id INTEGER NOT NULL REFERENCES site (id) ON DELETE CASCADE,"
         " name TEXT NOT NULL, fuel TEXT NOT NULL,"
         " rating TEXT NOT NULL, rating_plain TEXT NOT NULL, rating_unit TEXT NOT NULL,"
         " hours TEXT NOT NULL, hours_plain TEXT NOT NULL, period TEXT NOT NULL,"
         " firing_rate TEXT NOT NULL, firing_rate_plain TEXT NOT NULL,"
         " price TEXT NOT NULL, price_plain TEXT NOT NULL, price_unit TEXT NOT NULL)",
         "CREATE INDEX boiler_of_site ON boiler (site_id)",
         // A reading's inputs and results are one text (see encodeValues): a reading is written and
         // read whole, and a log of a million rows is a million rows, not ten million.
         "CREATE TABLE reading ("
         " id INTEGER PRIMARY KEY,"
         " boiler_id INTEGER NOT NULL REFERENCES boiler (id) ON DELETE CASCADE,"
         " taken_at TEXT NOT NULL, label TEXT NOT NULL, technician TEXT NOT NULL, note TEXT NOT NULL,"
         " source_file TEXT NOT NULL, source_line INTEGER NOT NULL,"
         " reading_values TEXT NOT NULL)",
         "CREATE INDEX reading_of_boiler ON reading (boiler_id, taken_at, id)",
     }},
    // A reading's figures for its boiler's trend beside its encoded values (see TrendFigures), as
    // numbers SQL can group and compare; NULL where the reading has none. They are copies: the
    // encoded values stay what a reading is read from.
    {kTrendVersion,
     {
         "ALTER TABLE reading ADD COLUMN taken_unix INTEGER",
         "ALTER TABLE reading ADD COLUMN efficiency DOUBLE PRECISION",
         "ALTER TABLE reading ADD COLUMN oxygen DOUBLE PRECISION",
         "ALTER TABLE reading ADD COLUMN oxygen_dry INTEGER",
         "ALTER TABLE reading ADD COLUMN flue_temperature_f DOUBLE PRECISION",
         "ALTER TABLE reading ADD COLUMN mark TEXT",
     },
     fillTrendColumns},
    {kIdentityVersion,
     {
         "ALTER TABLE site ADD COLUMN uid TEXT",
         "ALTER TABLE boiler ADD COLUMN uid TEXT",
         "ALTER TABLE reading ADD COLUMN uid TEXT",
         "ALTER TABLE reading ADD COLUMN changed_at TEXT",
     },
     fillIdentities},
};

// A boiler's trend, thinned in the query to the plot's columns. `col` groups the readings of the range
// by column (the lowest and highest of each figure, read from the index reading_trend alone, never
// from the rows with their encoded values); for each of its rows, at most one a column, the
// subqueries find the first reading of the column at each extreme (the earliest, then the lowest
// id: the index's own order, so each stops at its first match) and the first marked "before" and
// "after" (the index reading_by_mark: a seek, not a walk); the outer joins fetch those readings' times
// (and the marked readings' figures) by id. Plain SQL that any server database runs: a common table expression, integer
// division, CASE, LIMIT.
const char* const kTrendQuery =
    "WITH col AS ("
    " SELECT col, MIN(boiler_id) AS boiler, COUNT(*) AS n, MIN(taken_unix) AS t0, MAX(taken_unix) AS t1,"
    " COUNT(efficiency) AS en, MIN(efficiency) AS elo, MAX(efficiency) AS ehi,"
    " COUNT(oxygen) AS onn, MIN(oxygen) AS olo, MAX(oxygen) AS ohi,"
    " COUNT(flue_temperature_f) AS tn, MIN(flue_temperature_f) AS tlo, MAX(flue_temperature_f) AS thi,"
    " COUNT(CASE WHEN oxygen_dry = 1 THEN 1 END) AS odry"
    " FROM (SELECT ((taken_unix - ?) * ?) / ? AS col, boiler_id, taken_unix, efficiency, oxygen, oxygen_dry,"
    " flue_temperature_f FROM reading WHERE boiler_id = ? AND taken_unix >= ? AND taken_unix <= ?) AS t"
    " GROUP BY col),"
    " ext AS ("
    " SELECT c.col, c.n, c.t0, c.t1, c.en, c.elo, c.ehi, c.onn, c.olo, c.ohi, c.tn, c.tlo, c.thi, c.odry,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.efficiency = c.elo ORDER BY r.taken_unix, r.id LIMIT 1) AS elo_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.efficiency = c.ehi ORDER BY r.taken_unix, r.id LIMIT 1) AS ehi_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.oxygen = c.olo ORDER BY r.taken_unix, r.id LIMIT 1) AS olo_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.oxygen = c.ohi ORDER BY r.taken_unix, r.id LIMIT 1) AS ohi_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.flue_temperature_f = c.tlo ORDER BY r.taken_unix, r.id LIMIT 1) AS tlo_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.taken_unix >= c.t0 AND r.taken_unix <= c.t1"
    " AND r.flue_temperature_f = c.thi ORDER BY r.taken_unix, r.id LIMIT 1) AS thi_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.mark = 'before' AND r.taken_unix >= c.t0"
    " AND r.taken_unix <= c.t1 ORDER BY r.taken_unix, r.id LIMIT 1) AS before_id,"
    " (SELECT r.id FROM reading r WHERE r.boiler_id = c.boiler AND r.mark = 'after' AND r.taken_unix >= c.t0"
    " AND r.taken_unix <= c.t1 ORDER BY r.taken_unix, r.id LIMIT 1) AS after_id"
    " FROM col c)"
    " SELECT x.col, x.n, x.t0, x.t1, x.en, x.elo, x.ehi, x.onn, x.olo, x.ohi, x.tn, x.tlo, x.thi, x.odry,"
    " x.elo_id, a.taken_unix, x.ehi_id, b.taken_unix, x.olo_id, c.taken_unix, x.ohi_id, d.taken_unix,"
    " x.tlo_id, e.taken_unix, x.thi_id, f.taken_unix,"
    " x.before_id, g.taken_unix, g.efficiency, g.oxygen, g.flue_temperature_f,"
    " x.after_id, h.taken_unix, h.efficiency, h.oxygen, h.flue_temperature_f"
    " FROM ext x"
    " LEFT JOIN reading a ON a.id = x.elo_id LEFT JOIN reading b ON b.id = x.ehi_id"
    " LEFT JOIN reading c ON c.id = x.olo_id LEFT JOIN reading d ON d.id = x.ohi_id"
    " LEFT JOIN reading e ON e.id = x.tlo_id LEFT JOIN reading f ON f.id = x.thi_id"
    " LEFT JOIN reading g ON g.id = x.before_id LEFT JOIN reading h ON h.id = x.after_id"
    " ORDER BY x.col";

bool hasTable(QSqlDatabase& db, const char* name)
{
    return db.tables().contains(QString::fromLatin1(name));
}

bool onServer(const QSqlDatabase& db)
{
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

// The number of the lock every migration on a server holds to its end, so that two programs
// opening a new database at once make its tables once.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7335001)";

} // namespace

const std::vector<Step>& steps()
{
    return kSteps;
}

const char* trendQuery()
{
    return kTrendQuery;
}

int currentVersion()
{
    return kSteps.back().version;
}

namespace {

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// `text` with each whole-word `word` (not part of a longer name) written as `by`.
std::string replacedWords(const std::string& text, std::string_view word, std::string_view by)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at > 0 && isWordChar(text[at - 1])) || (end < text.size() && isWordChar(text[end])))
            continue;
        out.append(text, from, at - from).append(by);
        from = end;
        at = end - 1;
    }
    return out.append(text, from, std::string::npos);
}

} // namespace

std::string forServer(const std::string& statement)
{
    // The same schema in the server's words: the row's id made by the server, 64-bit integers, and
    // texts compared and ordered by their bytes, as SQLite does.
    std::string out =
        replacedWords(statement, "INTEGER PRIMARY KEY", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    out = replacedWords(out, "INTEGER", "BIGINT");
    return replacedWords(out, "TEXT", "TEXT COLLATE \"C\"");
}

int versionOf(QSqlDatabase& db, const std::string& path)
{
    // Reading the list of tables is the first read of the file: a damaged one fails here.
    QSqlQuery probe(db);
    if (!probe.exec(onServer(db) ? QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE"
                                                  " table_schema = current_schema()")
                                 : QStringLiteral("SELECT count(*) FROM sqlite_master")))
        throw sql::failure(probe, path, "read the file");
    probe.next();
    const int tables = probe.value(0).toInt();
    if (tables == 0)
        return 0;
    // A store has all of its own tables; another program's database may share a name or two.
    for (const char* table : {"schema_version", "site", "boiler", "reading"})
        if (!hasTable(db, table))
            return -1;
    QSqlQuery query = sql::prepare(db, "SELECT version FROM schema_version", path);
    sql::run(query, path, "read the version of the store");
    if (!query.next())
        return -1;
    bool isNumber = false;
    const int version = query.value(0).toInt(&isNumber);
    return isNumber && !query.next() ? version : -1;
}

void migrate(QSqlDatabase& db, const std::vector<Step>& ladder, const std::string& path)
{
    sql::Transaction transaction(db, path);
    const bool server = onServer(db);
    if (server)
        sql::exec(db, kMigrationLock, path, "bring the store up to date");
    const int from = versionOf(db, path);
    if (from < 0)
        throw StoreError(Failure::Invalid,
                         path + (server ? ": the database holds tables that are not a store of readings"
                                        : ": the file is an SQLite database but not a store of readings"));
    for (const Step& step : ladder) {
        if (step.version <= from)
            continue;
        for (const std::string& statement : step.statements)
            sql::exec(db, server ? forServer(statement) : statement, path, "bring the store up to date");
        if (step.fill)
            step.fill(db, path);
        sql::exec(db, "UPDATE schema_version SET version = " + std::to_string(step.version), path,
                  "bring the store up to date");
    }
    transaction.commit();
}

} // namespace store::schema
