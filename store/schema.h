#pragma once

// The store's schema and the road of migrations to it (inside the store layer; the tests use it).

#include "store/store.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store::schema {

// One version of the schema: the statements that take a file of the version before it to this one,
// then, where plain SQL cannot reach (the values inside a reading's encoded text), C++ that fills
// what the statements added, inside the same transaction.
struct Step {
    using Fill = std::function<void(QSqlDatabase& db, const std::string& path)>;
    Step(int version, std::vector<std::string> statements, Fill fill = {})
        : version(version)
        , statements(std::move(statements))
        , fill(std::move(fill))
    {
    }
    int version;
    std::vector<std::string> statements;
    Fill fill;
};

// The version that gave a reading its trend columns (taken_unix, efficiency, oxygen, oxygen_dry,
// flue_temperature_f, mark): a file of an earlier ladder (the migration tests make them) has none.
constexpr int kTrendVersion = 2;
// The version that gave every site, boiler and reading its identity (uid) and a reading its last
// change time (changed_at).
constexpr int kIdentityVersion = 3;

// The query of Store::trendOf, served by the indexes reading_trend and reading_by_mark; its values in
// order: from, columns, to - from + 1, the boiler, from, to.
const char* trendQuery();

// A statement of a step in the words of a PostgreSQL server (see steps()).
std::string forServer(const std::string& statement);

// Every version of the store's schema, the first one first.
const std::vector<Step>& steps();
int currentVersion();

// The version a file is at: 0 for a file without tables; -1 for a file whose tables are not a
// store's. Throws StoreError (naming `path`).
int versionOf(QSqlDatabase& db, const std::string& path);

// Takes the file from its version to the last of `ladder`, every step in one transaction: a file is
// either where it was or at the last version. Throws StoreError (naming `path`).
void migrate(QSqlDatabase& db, const std::vector<Step>& ladder, const std::string& path);

// Store::open with another ladder of versions, for the tests of migrations.
std::unique_ptr<Store> openWith(const std::string& path, const std::vector<Step>& ladder);

} // namespace store::schema
