#pragma once

// What the store's files share for talking to Qt SQL: errors named by file, queries that throw.

#include "store/location.h"
#include "store/store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
class QSqlDriver;

namespace store::sql {

QString qt(std::string_view text);

// SQLite's own connection under a Qt SQL driver; null when the driver is not SQLite's.
sqlite3* handleOf(const QSqlDriver* driver);
// A text column's value as UTF-8.
std::string stringOf(const QVariant& value);

// A new identity of a site, boiler or reading: a random UUID, "0f8fad5b-d9cb-469f-a165-70867728950e".
std::string newUid();
// Now as a last change time, ISO 8601 UTC to the millisecond.
std::string nowUtc();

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
// on, with the system's own message ("No space left on device") where the failure came from the
// system, else the database's.
StoreError failure(const QSqlQuery& query, const std::string& path, const char* doing);
// The same for a connection that could not be opened.
StoreError failure(const QSqlDatabase& db, const std::string& path, const char* doing);
// The same from SQLite's own result code (its primary or extended code), the system's error number
// behind it (0: none) and SQLite's message.
StoreError failure(int code, int systemError, const std::string& detail, const std::string& path, const char* doing);

// Refuses a store SQLite finds damaged (its quick check: every page and index, not the rows' own
// checks) with Failure::Corrupt naming the file, before anything is written to it.
void refuseDamaged(QSqlDatabase& db, const std::string& path);

// Prepares `statement`; throws StoreError.
QSqlQuery prepare(QSqlDatabase& db, const char* statement, const std::string& path);
// Runs a prepared query; throws StoreError.
void run(QSqlQuery& query, const std::string& path, const char* doing);
// Runs one statement without values; throws StoreError.
void exec(QSqlDatabase& db, const std::string& statement, const std::string& path, const char* doing);

// How long a statement waits for another program's write to end before it fails as locked.
constexpr int kBusyTimeoutMs = 10000;

// Runs `step` again while it fails as locked (Failure::Locked), for at most kBusyTimeoutMs in all.
// For what SQLite answers busy at once instead of waiting: a change of the journal mode, the first
// read of a file another program is just making.
void retryWhileBusy(const std::function<void()>& step);

// How a connection may use its file.
enum class Access {
    ReadWrite,
    ReadOnly,
    // Read-only, and the file taken as one nobody changes while it is open: SQLite reads it without
    // locks or side files, for a store in a folder this user may not write, where SQLite could not
    // make the side files a file in WAL mode is otherwise read with.
    Unchanging,
};

// A connection to the file at `path`, closed and forgotten with its owner. Throws StoreError.
class Connection {
public:
    Connection(const std::string& path, Access access);
    // A connection to a database on a server, with the password when there is one: it is passed to
    // the server's client library and kept nowhere else. Throws StoreError naming the location, and
    // says whether the server wanted a password (wantsPassword) or refused the one given.
    Connection(const ServerLocation& server, const std::optional<std::string>& password);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// A server that wanted a password and was given none, or refused the one given.
class PasswordWanted : public StoreError {
public:
    using StoreError::StoreError;
};
class PasswordRefused : public StoreError {
public:
    using StoreError::StoreError;
};

// A connection to the server: without a password first (libpq's password and service files), then,
// when the server wants one, with the one given before in this run or asked of the user once
// (store::setPasswordPrompt). A password the server refuses is forgotten. Throws StoreError.
std::unique_ptr<Connection> connectToServer(const ServerLocation& server);

// Whether the server let go of the connection (stopped, restarted, the network gone); false for a file.
bool lost(const QSqlDatabase& db);
// Connects again to a server that let go, unless a change is under way on the connection (its
// statements so far died with the old connection). Throws StoreError naming `location`.
void reopenIfLost(QSqlDatabase& db, const std::string& location);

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
