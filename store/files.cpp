#include "store/files.h"

#include "store/sql.h"
#include "store/store.h"

#include "text/utc_time.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupInfix = ".backup-";
constexpr std::string_view kPartInfix = ".part";
constexpr std::size_t kStampLength = 15; // YYYYMMDD-HHMMSS

fs::path folderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// A copy being written by a program that has ended: its name says which process wrote it
// ("<backup>.part-<pid>"), or it has no process at all (made by an earlier version of the program).
bool isLeftOver(const std::string& name, std::size_t partAt)
{
    const std::string_view rest = std::string_view(name).substr(partAt + kPartInfix.size());
    if (rest.empty())
        return true;
    if (rest.front() != '-' || rest.size() < 2 || rest.size() > 11 ||
        rest.find_first_not_of("0123456789", 1) != std::string_view::npos)
        return false; // not a name of ours
    const long pid = std::stol(std::string(rest.substr(1)));
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeLeftOverCopies(const std::string& path)
{
    const std::string prefix = fs::path(path).filename().string() + std::string(kBackupInfix);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t partAt = prefix.size() + kStampLength;
        if (name.size() >= partAt + kPartInfix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(partAt, kPartInfix.size(), kPartInfix) == 0 && isLeftOver(name, partAt)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

// The copy's bytes and its name on the disk before it counts as a backup: a power cut after the
// rename must not leave an empty file under a backup's name.
bool syncToDisk(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void syncFolder(const std::string& path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool refuseUnlikeFile(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            struct stat link {};
            if (lstat(path.c_str(), &link) == 0)
                throw StoreError(Failure::CannotOpen, path + ": the file is a link to nothing; it was left as it is");
            return false;
        }
        throw StoreError(Failure::CannotOpen, path + ": the file cannot be read (" + std::strerror(errno) + ")");
    }
    if (!S_ISREG(info.st_mode))
        throw StoreError(Failure::CannotOpen,
                         path + ": " + kindOf(info.st_mode) + " is no store of readings; it was left as it is");
    return true;
}

bool mayWrite(const std::string& path)
{
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
        return false;
    return mayMakeSideFiles(path);
}

bool mayMakeSideFiles(const std::string& path)
{
    return access(folderOf(path).c_str(), W_OK | X_OK) == 0;
}

void makeFolderFor(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        return;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw StoreError(Failure::CannotOpen,
                         path + ": the folder " + folder.string() + " cannot be made (" + error.message() + ")");
}

bool isStoreFile(const std::string& storePath, const std::string& target)
{
    struct stat targetInfo {};
    const bool targetExists = stat(target.c_str(), &targetInfo) == 0;
    std::error_code error;
    const fs::path targetName = fs::weakly_canonical(fs::absolute(target, error), error);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string candidate = storePath + suffix;
        struct stat info {};
        if (targetExists && stat(candidate.c_str(), &info) == 0 && info.st_dev == targetInfo.st_dev &&
            info.st_ino == targetInfo.st_ino)
            return true;
        // A side file not there now may be there by the time the target is written.
        std::error_code ignored;
        if (!error && fs::weakly_canonical(fs::absolute(candidate, ignored), ignored) == targetName)
            return true;
    }
    return false;
}

std::vector<std::string> backupsOf(const std::string& path)
{
    const std::string prefix = fs::path(path).filename().string() + std::string(kBackupInfix);
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        // Only finished copies count: a copy being written ends in ".part".
        if (name.size() == prefix.size() + kStampLength && name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end()); // the stamps sort as the times do
    return found;
}

void backUp(const std::string& path, BackupReason reason)
{
    removeLeftOverCopies(path);
    std::vector<std::string> backups = backupsOf(path);
    if (reason == BackupReason::Daily && !backups.empty()) {
        std::error_code error;
        const auto newest = fs::last_write_time(backups.back(), error);
        if (!error && fs::file_time_type::clock::now() - newest < std::chrono::hours(24))
            return;
    }
    std::string target = path + std::string(kBackupInfix) + text::utcNow(text::UtcForm::Stamp);
    if (!backups.empty() && backups.back() >= target)
        return; // one was made this second
    const std::string part = target + std::string(kPartInfix) + "-" + std::to_string(getpid());
    {
        sql::Connection connection(path, sql::Access::ReadOnly);
        // A damaged store is not copied over a sound backup, nor is it written to after this.
        sql::refuseDamaged(connection.db(), path);
        QSqlQuery copy(connection.db());
        // SQLite's own way to copy a database that others may be writing: the one it is sure of.
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.bindValue(0, sql::qt(part));
        if (!copy.exec()) {
            const StoreError failure = sql::failure(copy, part, "write the backup");
            std::error_code ignored;
            fs::remove(part, ignored);
            // Damage found while copying is the store's, not the copy's.
            if (failure.failure == Failure::Corrupt)
                throw StoreError(Failure::Corrupt, path + ": the file is damaged (" +
                                                       copy.lastError().databaseText().toStdString() +
                                                       "); it was left as it is");
            throw StoreError(failure.failure, std::string(failure.what()) + "; the store " + path + " was not changed");
        }
    }
    std::error_code error;
    if (!syncToDisk(part)) {
        const int failed = errno;
        fs::remove(part, error);
        throw StoreError(Failure::DiskFull, part + ": the backup could not be written to the disk (" +
                                                std::strerror(failed) + "); the store " + path + " was not changed");
    }
    fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        throw StoreError(Failure::Other, target + ": the backup could not be named (" + error.message() + ")");
    }
    syncFolder(target);
    backups.push_back(target);
    while (backups.size() > static_cast<std::size_t>(kKeptBackups)) {
        fs::remove(backups.front(), error);
        backups.erase(backups.begin());
    }
}

} // namespace store::files
