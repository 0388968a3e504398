#pragma once

// The store's schema and the road of migrations to it (inside the store layer; the tests use it).

#include "store/store.h"

#include <QSqlDatabase>

#include <memory>

#include <string>
#include <vector>

namespace store::schema {

// One version of the schema: the statements that take a file of the version before it to this one.
struct Step {
    int version;
    std::vector<std::string> statements;
};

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
