#include "store/sql.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace store::sql {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string nowUtc()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

std::string stringOf(const QVariant& value)
{
    return value.toString().toStdString();
}

sqlite3* handleOf(const QSqlDriver* driver)
{
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

namespace {

// SQLite's message for a failure, or Qt's where SQLite gave none.
std::string detailOf(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text().toStdString() : error.databaseText().toStdString();
}

// The system's error behind SQLite's last failure on the connection, 0 when none is known.
int systemErrorOf(const QSqlDriver* driver)
{
    sqlite3* db = handleOf(driver);
    return db ? sqlite3_system_errno(db) : 0;
}

bool isServer(const QSqlDriver* driver)
{
    return driver && driver->dbmsType() == QSqlDriver::PostgreSQL;
}

// A server's failure by its SQLSTATE class (the first two characters): its own message names what
// went wrong, never a password (libpq's messages hold none), and the location says which server.
StoreError serverFailure(const QSqlError& error, const std::string& location, const char* doing)
{
    const std::string state = error.nativeErrorCode().toStdString();
    const std::string detail = detailOf(error);
    const std::string where = location + ": ";
    const std::string klass = state.substr(0, 2);
    if (state.empty() || klass == "08" || klass == "57" || (klass == "53" && state != "53100"))
        return StoreError(Failure::CannotOpen, where +
                                                   "the server could not be reached or let go of the connection; "
                                                   "nothing of the change was kept (" +
                                                   detail + ")");
    if (state == "53100")
        return StoreError(Failure::DiskFull, where + "the server's disk is full; nothing was saved (" + detail + ")");
    if (state == "42501" || state == "25006")
        return StoreError(Failure::ReadOnly, where +
                                                 "this user may not change the store on the server; nothing "
                                                 "was saved (" +
                                                 detail + ")");
    if (klass == "28")
        return StoreError(Failure::CannotOpen, where + "the server refused the user (" + detail + ")");
    if (klass == "40" || state == "55P03")
        return StoreError(Failure::Locked, where +
                                               "the change met another program's change and was undone; try "
                                               "again (" +
                                               detail + ")");
    if (klass == "22")
        return StoreError(Failure::Invalid, where +
                                                "the server cannot keep a value of the change; nothing was "
                                                "saved (" +
                                                detail + ")");
    if (klass == "XX")
        return StoreError(Failure::Corrupt, where + "the server reports the store damaged (" + detail + ")");
    return StoreError(Failure::Other, where + "could not " + doing + " (" + detail + ")");
}

StoreError failureOf(const QSqlError& error, const QSqlDriver* driver, const std::string& path, const char* doing)
{
    if (isServer(driver))
        return serverFailure(error, path, doing);
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber)
        return StoreError(Failure::Other, path + ": could not " + doing + " (" + detailOf(error) + ")");
    return failure(code, systemErrorOf(driver), detailOf(error), path, doing);
}

} // namespace

StoreError failure(const QSqlQuery& query, const std::string& path, const char* doing)
{
    return failureOf(query.lastError(), query.driver(), path, doing);
}

StoreError failure(const QSqlDatabase& db, const std::string& path, const char* doing)
{
    return failureOf(db.lastError(), db.driver(), path, doing);
}

StoreError failure(int resultCode, int systemError, const std::string& detail, const std::string& path,
                   const char* doing)
{
    // The low byte of a result code is the primary code whatever the extended one says.
    const int code = resultCode & 0xff;
    const std::string where = path + ": ";
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreError(Failure::Corrupt, where + "the file is damaged or is not a store of readings (" + detail + ")");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError(Failure::Locked,
                          where + "the file is in use by another program and stayed locked; try again (" + detail + ")");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return StoreError(Failure::ReadOnly, where + "the file cannot be written (read-only); nothing was saved (" +
                                                 detail + ")");
    case SQLITE_FULL:
        // SQLite says full when a write found no room on the device: the system's words for it.
        return StoreError(Failure::DiskFull,
                          where + "the disk is full; nothing was saved (" + std::strerror(ENOSPC) + ")");
    case SQLITE_IOERR: {
        const std::string reason = systemError != 0 ? std::strerror(systemError) : detail;
        if (systemError == ENOSPC || systemError == EDQUOT)
            return StoreError(Failure::DiskFull, where + "the disk is full; nothing was saved (" + reason + ")");
        if (systemError == EFBIG)
            return StoreError(Failure::DiskFull,
                              where + "the file may not grow larger; nothing was saved (" + reason + ")");
        return StoreError(Failure::Other,
                          where + "the file could not be read or written; nothing was saved (" + reason + ")");
    }
    case SQLITE_CANTOPEN:
        return StoreError(Failure::CannotOpen, where + "the file cannot be opened (" +
                                                   (systemError != 0 ? std::strerror(systemError) : detail) + ")");
    default:
        return StoreError(Failure::Other, where + "could not " + doing + " (" + detail + ")");
    }
}

void refuseDamaged(QSqlDatabase& db, const std::string& path)
{
    QSqlQuery check(db);
    check.setForwardOnly(true);
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        const StoreError error = failure(check, path, "check the file");
        if (error.failure != Failure::Corrupt)
            throw error;
        throw StoreError(Failure::Corrupt,
                         path + ": the file is damaged (" + detailOf(check.lastError()) + "); it was left as it is");
    }
    std::string verdict = check.next() ? stringOf(check.value(0)) : std::string("no answer");
    if (verdict != "ok")
        throw StoreError(Failure::Corrupt, path + ": the file is damaged (" + verdict + "); it was left as it is");
}

void retryWhileBusy(const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        try {
            step();
            return;
        } catch (const StoreError& error) {
            if (error.failure != Failure::Locked || std::chrono::steady_clock::now() + pause > deadline)
                throw;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

QSqlQuery prepare(QSqlDatabase& db, const char* statement, const std::string& path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(statement)))
        throw failure(query, path, "read the store");
    return query;
}

void run(QSqlQuery& query, const std::string& path, const char* doing)
{
    // A server's text holds no NUL character, and Qt's driver would cut the statement at one: such
    // a text is refused before anything is sent.
    if (isServer(query.driver()))
        for (const QVariant& value : query.boundValues())
            if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
                throw StoreError(Failure::Invalid, path + ": a text holds a NUL character, which the server cannot "
                                                          "keep; nothing of the change was saved");
    if (!query.exec())
        throw failure(query, path, doing);
}

void exec(QSqlDatabase& db, const std::string& statement, const std::string& path, const char* doing)
{
    QSqlQuery query(db);
    if (!query.exec(qt(statement)))
        throw failure(query, path, doing);
}

namespace {

QString connectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("veltrix-store-%1").arg(next++);
}

} // namespace

Connection::Connection(const std::string& path, Access access)
    : m_name(connectionName())
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw StoreError(Failure::CannotOpen, path + ": the store cannot be opened: Qt's SQLite driver is not "
                                                     "installed (Debian package libqt6sql6-sqlite)");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (access != Access::ReadWrite)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (access == Access::Unchanging) {
        // SQLite takes such a file by its URI alone; every other character of the path is written
        // as it is, escaped where a URI needs it.
        const QByteArray absolute = std::filesystem::absolute(path).string().c_str();
        m_db.setDatabaseName(
            QStringLiteral("file:") +
            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(absolute), QByteArrayLiteral("/"))) +
            QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        m_db.setDatabaseName(qt(path));
    }
    m_db.setConnectOptions(options);
    if (!m_db.open())
        throw failure(m_db, path, "open the store");
}

namespace {

// A value of libpq's connection string, quoted as libpq reads it.
QString quoted(const std::string& value)
{
    QString text = qt(value);
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// libpq answers these when the server wants a password it was not given, or refused the one given.
bool wantsPassword(const QSqlError& error)
{
    return error.text().contains(QLatin1String("no password supplied"));
}

bool refusedPassword(const QSqlError& error)
{
    return error.text().contains(QLatin1String("password authentication failed"));
}

} // namespace

Connection::Connection(const ServerLocation& server, const std::optional<std::string>& password)
    : m_name(connectionName())
{
    const std::string& location = server.shown;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StoreError(Failure::CannotOpen, location + ": the store cannot be opened: Qt's PostgreSQL driver is "
                                                         "not installed (Debian package libqt6sql6-psql)");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    // Qt passes the options on to libpq as its connection string (a ';' stands for a space).
    QStringList options;
    bool timeout = false;
    for (const auto& [key, value] : server.parameters) {
        if (value.find(';') != std::string::npos)
            throw StoreError(Failure::Invalid, location + ": a value of the location holds a ';'");
        options << qt(key) + QLatin1Char('=') + quoted(value);
        timeout = timeout || key == "connect_timeout";
    }
    // A server that does not answer is said so within seconds, not after the system's TCP timeout.
    if (!timeout)
        options << QStringLiteral("connect_timeout=10");
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    if (password)
        m_db.setPassword(qt(*password));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        const std::string detail = error.text().toStdString();
        if (wantsPassword(error))
            throw PasswordWanted(Failure::CannotOpen, location +
                                                          ": the server wants a password for the user and none "
                                                          "was given (" +
                                                          detail + ")");
        if (refusedPassword(error))
            throw PasswordRefused(Failure::CannotOpen, location + ": the server refused the password (" + detail + ")");
        throw StoreError(Failure::CannotOpen, location + ": the server cannot be reached (" + detail + ")");
    }
}

namespace {

// The passwords given in this run, by location: in memory only, for the next connection to the
// same server (a reconnection, a second store window) not to ask again.
std::mutex& passwordsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::string>& passwords()
{
    static std::map<std::string, std::string> passwords;
    return passwords;
}

} // namespace

std::unique_ptr<Connection> connectToServer(const ServerLocation& server)
{
    std::optional<std::string> password;
    {
        const std::lock_guard lock(passwordsMutex());
        if (const auto known = passwords().find(server.shown); known != passwords().end())
            password = known->second;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            auto connection = std::make_unique<Connection>(server, password);
            if (password) {
                const std::lock_guard lock(passwordsMutex());
                passwords()[server.shown] = *password;
            }
            return connection;
        } catch (const PasswordWanted&) {
            // libpq's password and service files had none for this server: the user is asked once.
            if (attempt > 0)
                throw;
            password = store::detail::askPassword(server.shown, server.user);
            if (!password)
                throw;
        } catch (const PasswordRefused&) {
            const std::lock_guard lock(passwordsMutex());
            passwords().erase(server.shown);
            throw;
        }
    }
}

namespace {

std::mutex& openTransactionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<QString>& openTransactions()
{
    static std::set<QString> names;
    return names;
}

void transactionOpen(const QSqlDatabase& db, bool open)
{
    const std::lock_guard lock(openTransactionsMutex());
    if (open)
        openTransactions().insert(db.connectionName());
    else
        openTransactions().erase(db.connectionName());
}

bool inTransaction(const QSqlDatabase& db)
{
    const std::lock_guard lock(openTransactionsMutex());
    return openTransactions().count(db.connectionName()) > 0;
}

} // namespace

bool lost(const QSqlDatabase& db)
{
    if (!isServer(db.driver()))
        return false;
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type by libpq's typedef or by its struct.
    if (!handle.isValid() ||
        (std::strcmp(handle.typeName(), "PGconn*") != 0 && std::strcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return !connection || PQstatus(connection) == CONNECTION_BAD;
}

void reopenIfLost(QSqlDatabase& db, const std::string& location)
{
    // Inside a change the connection is never replaced: its statements so far died with the old one,
    // and the rest must not be kept without them.
    if (!lost(db) || inTransaction(db))
        return;
    db.close();
    if (!db.open())
        throw StoreError(Failure::CannotOpen,
                         location + ": the server cannot be reached (" + db.lastError().text().toStdString() + ")");
}

Connection::~Connection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

Transaction::Transaction(QSqlDatabase& db, const std::string& path)
    : m_db(db)
    , m_path(path)
{
    // SQLite takes its write lock at the start, so that two programs wait for each other instead of
    // one failing midway; a server's transactions lock the rows they change as they go.
    if (!isServer(m_db.driver())) {
        exec(m_db, "BEGIN IMMEDIATE", m_path, "start a change");
    } else {
        // A change is where a server that went away and came back is noticed: nothing of it has
        // been sent yet, so it starts again on a new connection.
        reopenIfLost(m_db, m_path);
        QSqlQuery begin(m_db);
        if (!begin.exec(QStringLiteral("BEGIN"))) {
            if (!lost(m_db))
                throw failure(begin, m_path, "start a change");
            reopenIfLost(m_db, m_path);
            exec(m_db, "BEGIN", m_path, "start a change");
        }
    }
    transactionOpen(m_db, true);
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        transactionOpen(m_db, false);
    }
}

void Transaction::commit()
{
    exec(m_db, "COMMIT", m_path, "save the change");
    m_open = false;
    transactionOpen(m_db, false);
}

} // namespace store::sql
