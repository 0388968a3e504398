#include "store/sql.h"

#include <QSqlError>

#include <atomic>

namespace store::sql {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string text(const QVariant& value)
{
    return value.toString().toStdString();
}

StoreError failure(const QSqlError& error, const std::string& path, const char* doing)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    const std::string detail = error.databaseText().isEmpty() ? error.text().toStdString()
                                                              : error.databaseText().toStdString();
    if (!isNumber)
        return StoreError(Failure::Other, path + ": could not " + doing + " (" + detail + ")");
    return failure(code, detail, path, doing);
}

StoreError failure(int resultCode, const std::string& detail, const std::string& path, const char* doing)
{
    // The low byte of a result code is the primary code whatever the extended one says.
    const int code = resultCode & 0xff;
    const std::string where = path + ": ";
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return StoreError(Failure::Corrupt, where + "the file is damaged or is not a store of readings (" + detail + ")");
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return StoreError(Failure::Locked,
                          where + "the file is in use by another program and stayed locked; try again (" + detail + ")");
    case 8: // SQLITE_READONLY
    case 3: // SQLITE_PERM
        return StoreError(Failure::ReadOnly, where + "the file cannot be written (read-only); nothing was saved (" +
                                                 detail + ")");
    case 13: // SQLITE_FULL
        return StoreError(Failure::DiskFull, where + "the disk is full; nothing was saved (" + detail + ")");
    case 10: // SQLITE_IOERR: a failed write is most often a full disk or a size limit
        return StoreError(Failure::DiskFull, where + "the file could not be read or written (the disk may be full); "
                                                     "nothing was saved (" + detail + ")");
    case 14: // SQLITE_CANTOPEN
        return StoreError(Failure::CannotOpen, where + "the file cannot be opened (" + detail + ")");
    default:
        return StoreError(Failure::Other, where + "could not " + doing + " (" + detail + ")");
    }
}

QSqlQuery prepare(QSqlDatabase& db, const char* statement, const std::string& path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(statement)))
        throw failure(query.lastError(), path, "read the store");
    return query;
}

void run(QSqlQuery& query, const std::string& path, const char* doing)
{
    if (!query.exec())
        throw failure(query.lastError(), path, doing);
}

void exec(QSqlDatabase& db, const std::string& statement, const std::string& path, const char* doing)
{
    QSqlQuery query(db);
    if (!query.exec(qt(statement)))
        throw failure(query.lastError(), path, doing);
}

namespace {

QString connectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("veltrix-store-%1").arg(next++);
}

} // namespace

Connection::Connection(const std::string& path, bool readOnly)
    : m_name(connectionName())
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw StoreError(Failure::CannotOpen, path + ": the store cannot be opened: Qt's SQLite driver is not "
                                                     "installed (Debian package libqt6sql6-sqlite)");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(qt(path));
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open())
        throw failure(m_db.lastError(), path, "open the store");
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
