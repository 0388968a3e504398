// The opening of a store: what is at the path, judged before anything is written (its kind, a
// look through a connection that cannot write, the backup of the day or before a migration), then
// the store on it (store/sql_store.h); or the store on a server.
#include "store/store.h"

#include "store/files.h"
#include "store/location.h"
#include "store/schema.h"
#include "store/sql.h"
#include "store/sql_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStandardPaths>

#include <filesystem>

namespace store {

namespace {

// The window's program names the folder; the command line must find the same file.
constexpr const char* kProgramFolderName = "veltrix-efficiency";

// Whether the file's size is other than its pages, as SQLite sees them once it has read its log,
// while the log holds nothing: with changes in the log the file is behind them by design (SQLite
// reads those pages from the log), and a store open in another program would be checked whole at
// every opening.
bool sizeDisagrees(QSqlDatabase& db, const std::string& path)
{
    std::error_code noLog;
    if (std::filesystem::file_size(path + "-wal", noLog) > 0 && !noLog)
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA page_count")) || !q.next())
        throw sql::failure(q, path, "read the file");
    const std::int64_t pages = q.value(0).toLongLong();
    if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
        throw sql::failure(q, path, "read the file");
    const std::int64_t pageSize = q.value(0).toLongLong();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size != static_cast<std::uintmax_t>(pages * pageSize);
}

// A look at the file through a connection that cannot write: that SQLite takes it as a database
// (its header, its log recovered), that it is a store and not from a newer program, and, when its
// size and its pages disagree, that SQLite finds every page sound. Returns its version (0: no
// tables yet).
int lookAt(QSqlDatabase& db, const std::string& path, int newest)
{
    int version = 0;
    try {
        version = schema::versionOf(db, path);
    } catch (const StoreError& error) {
        if (error.failure == Failure::Corrupt)
            throw StoreError(Failure::Corrupt, std::string(error.what()) + "; it was left as it is");
        throw;
    }
    if (version < 0)
        throw StoreError(Failure::Invalid, path + ": the file is an SQLite database but not a store of readings; it "
                                                  "was left as it is");
    if (version > newest)
        throw StoreError(Failure::NewerVersion,
                         path + ": the store was written by a newer version of the program (store version " +
                             std::to_string(version) + ", this program reads up to " + std::to_string(newest) +
                             "); it was left as it is");
    if (sizeDisagrees(db, path))
        sql::refuseDamaged(db, path);
    return version;
}

// A file that is refused is left as it was found. A look at a file in WAL mode makes SQLite's side
// files beside it; SQLite removes them itself when its last connection that may write closes, and
// leaves them while another program has the file open.
void letSqliteTidy(const std::string& path)
{
    try {
        sql::Connection tidy(path, sql::Access::ReadWrite);
        QSqlQuery(tidy.db()).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const StoreError&) {
        // Nothing to tidy that SQLite can reach.
    }
}

bool hasSideFiles(const std::string& path)
{
    return std::filesystem::exists(path + "-wal") || std::filesystem::exists(path + "-shm");
}

int inspect(const std::string& path, int newest, sql::Access access)
{
    sql::Connection look(path, access);
    return lookAt(look.db(), path, newest);
}

} // namespace

const ReadingValue* Reading::find(std::string_view key) const
{
    return model::findValue(values, key);
}

void Store::addAll(const std::vector<SiteTree>& sites)
{
    const std::unique_ptr<Restore> restore = beginRestore();
    for (const SiteTree& s : sites) {
        restore->site(s.site);
        for (const BoilerTree& b : s.boilers) {
            restore->boiler(b.boiler);
            for (const Reading& r : b.readings)
                restore->reading(r);
        }
    }
    restore->commit();
}

std::unique_ptr<Store> Store::open(const std::string& path)
{
    return schema::openWith(path, schema::steps());
}

std::unique_ptr<Store> schema::openWith(const std::string& path, const std::vector<Step>& ladder)
{
    if (isServerLocation(path))
        return sqlstore::connectToServer(parseServerLocation(path), ladder);
    const int newest = ladder.back().version;
    const bool exists = files::refuseUnlikeFile(path);
    if (!exists)
        files::makeFolderFor(path);
    const bool writable = files::mayWrite(path);
    // A store this user may only read is read where it is; in a folder where SQLite could not make
    // its side files, as a file that nobody changes meanwhile, when no program is writing it (no log).
    const sql::Access access = writable || !exists ? sql::Access::ReadWrite
                               : !files::mayMakeSideFiles(path) && !std::filesystem::exists(path + "-wal")
                                   ? sql::Access::Unchanging
                                   : sql::Access::ReadOnly;
    int version = 0;
    std::vector<std::string> notices;
    if (exists) {
        const bool hadSideFiles = hasSideFiles(path);
        try {
            // Another program making the file this moment may keep SQLite from reading it for a while.
            sql::retryWhileBusy([&] { version = inspect(path, newest, writable ? sql::Access::ReadOnly : access); });
            if (version >= 1 && version < newest) {
                if (!writable)
                    throw StoreError(Failure::ReadOnly, path + ": the store is of an earlier version of the program "
                                                               "and cannot be brought up to date: the file cannot be "
                                                               "written (read-only); it was left as it is");
                files::backUp(path, files::BackupReason::BeforeMigration);
            } else if (version >= 1 && writable) {
                // A day's copy that cannot be made (a full disk) must not keep the user from the store; a
                // store found damaged on the way must.
                try {
                    files::backUp(path, files::BackupReason::Daily);
                } catch (const StoreError& error) {
                    if (error.failure == Failure::Corrupt)
                        throw;
                    notices.push_back(std::string("the daily backup was not made: ") + error.what());
                }
            }
        } catch (const StoreError& error) {
            if (error.failure != Failure::Locked && writable && !hadSideFiles && hasSideFiles(path))
                letSqliteTidy(path);
            throw;
        }
    }
    const bool readOnly = exists && !writable;
    if (readOnly && version == 0)
        throw StoreError(Failure::ReadOnly, path + ": the file cannot be written (read-only) and holds no store yet");
    if (readOnly)
        notices.insert(notices.begin(), path + ": the file cannot be written (read-only): its readings can be read, "
                                               "and nothing can be saved to it");
    return sqlstore::connect(path, access, std::move(notices), ladder, version);
}

std::string Store::defaultPath()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramFolderName));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(name);
    return (folder + QStringLiteral("/readings.sqlite")).toStdString();
}

} // namespace store
