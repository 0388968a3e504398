#include "store/sql.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace store::sql {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

StoreError failureOf(const QSqlError& error, const QSqlDriver* driver, const std::string& path, const char* doing)
{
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
    // The one statement of the store that is SQLite's own: another database takes its write lock
    // with its own words, here and nowhere else.
    exec(m_db, "BEGIN IMMEDIATE", m_path, "start a change");
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    exec(m_db, "COMMIT", m_path, "save the change");
    m_open = false;
}

} // namespace store::sql
