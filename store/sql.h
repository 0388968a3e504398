#pragma once

// What the store's files share for talking to Qt SQL: errors named by file, queries that throw.

#include "store/store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store::sql {

QString qt(std::string_view text);
std::string text(const QVariant& value);

// A value to bind, NULL when there is none.
inline QVariant orNull(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}
inline QVariant orNull(const std::optional<std::int64_t>& value)
{
    return value ? QVariant::fromValue<qlonglong>(*value) : QVariant();
}
inline QVariant orNull(const std::optional<std::string>& value)
{
    return value ? QVariant(qt(*value)) : QVariant();
}
inline QVariant orNull(const std::optional<bool>& value)
{
    return value ? QVariant::fromValue<qlonglong>(*value ? 1 : 0) : QVariant();
}

// The StoreError for a failed statement on the file at `path`: what failed, in words a user can act
// on, with the database's own message after them.
StoreError failure(const QSqlError& error, const std::string& path, const char* doing);
// The same from SQLite's own result code (its primary or extended code) and message.
StoreError failure(int code, const std::string& detail, const std::string& path, const char* doing);

// Prepares `statement`; throws StoreError.
QSqlQuery prepare(QSqlDatabase& db, const char* statement, const std::string& path);
// Runs a prepared query; throws StoreError.
void run(QSqlQuery& query, const std::string& path, const char* doing);
// Runs one statement without values; throws StoreError.
void exec(QSqlDatabase& db, const std::string& statement, const std::string& path, const char* doing);

// How long a statement waits for another program's write to end before it fails as locked.
constexpr int kBusyTimeoutMs = 10000;

// A connection to the file at `path`, closed and forgotten with its owner. Throws StoreError.
class Connection {
public:
    Connection(const std::string& path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// A write transaction, rolled back unless committed. It takes the write lock at its start, so that
// two programs writing at once wait for each other (the busy timeout) instead of one failing midway.
class Transaction {
public:
    Transaction(QSqlDatabase& db, const std::string& path);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase& m_db;
    const std::string& m_path;
    bool m_open = true;
};

} // namespace store::sql
