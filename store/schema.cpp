#include "store/schema.h"

#include "store/sql.h"

#include <QSqlQuery>

namespace store::schema {

namespace {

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
};

bool hasTable(QSqlDatabase& db, const char* name)
{
    return db.tables().contains(QString::fromLatin1(name));
}

} // namespace

const std::vector<Step>& steps()
{
    return kSteps;
}

int currentVersion()
{
    return kSteps.back().version;
}

int versionOf(QSqlDatabase& db, const std::string& path)
{
    // Reading the list of tables is the first read of the file: a damaged one fails here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        throw sql::failure(probe.lastError(), path, "read the file");
    probe.next();
    const int tables = probe.value(0).toInt();
    if (tables == 0)
        return 0;
    if (!hasTable(db, "schema_version"))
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
    const int from = versionOf(db, path);
    if (from < 0)
        throw StoreError(Failure::Invalid, path + ": the file is an SQLite database but not a store of readings");
    for (const Step& step : ladder) {
        if (step.version <= from)
            continue;
        for (const std::string& statement : step.statements)
            sql::exec(db, statement, path, "bring the store up to date");
        sql::exec(db, "UPDATE schema_version SET version = " + std::to_string(step.version), path,
                  "bring the store up to date");
    }
    transaction.commit();
}

} // namespace store::schema
