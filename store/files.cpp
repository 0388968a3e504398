#include "store/files.h"

#include "store/sql.h"
#include "store/store.h"

#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace store::files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupInfix = ".backup-";

std::uint32_t bigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

std::string utcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

void refuseUnlikeDatabase(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw StoreError(Failure::CannotOpen, path + ": the file cannot be read (" + std::strerror(errno) + ")");
    unsigned char header[100] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const std::streamsize got = file.gcount();
    if (got == 0)
        return;
    static const char kMagic[] = "SQLite format 3";
    if (got < 100 || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        throw StoreError(Failure::Corrupt, path + ": the file is not a store of readings (it is not an SQLite "
                                                  "database, or it is damaged); it was left as it is");
    // The page size (1 meaning 65536) and, when the header's count is current, the pages it holds.
    std::uint64_t pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const std::uint32_t changes = bigEndian(header + 24, 4);
    const std::uint32_t pages = bigEndian(header + 28, 4);
    const std::uint32_t validFor = bigEndian(header + 92, 4);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || (!error && validFor == changes && size < pages * pageSize))
        throw StoreError(Failure::Corrupt, path + ": the file is damaged (cut short or overwritten); it was left as it is");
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

std::vector<std::string> backupsOf(const std::string& path)
{
    const fs::path file(path);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + std::string(kBackupInfix);
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only finished copies count: a copy being written ends in ".part".
        if (name.size() == prefix.size() + 15 && name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end()); // the stamps sort as the times do
    return found;
}

void backUp(const std::string& path, BackupReason reason)
{
    std::vector<std::string> backups = backupsOf(path);
    if (reason == BackupReason::Daily && !backups.empty()) {
        std::error_code error;
        const auto newest = fs::last_write_time(backups.back(), error);
        if (!error && fs::file_time_type::clock::now() - newest < std::chrono::hours(24))
            return;
    }
    std::string target = path + std::string(kBackupInfix) + utcStamp();
    if (!backups.empty() && backups.back() >= target)
        return; // one was made this second
    const std::string part = target + ".part";
    {
        sql::Connection connection(path, true);
        QSqlQuery copy(connection.db());
        fs::remove(part);
        // SQLite's own way to copy a database that others may be writing: the one it is sure of.
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.bindValue(0, sql::qt(part));
        if (!copy.exec()) {
            const StoreError failure = sql::failure(copy.lastError(), part, "write the backup");
            std::error_code ignored;
            fs::remove(part, ignored);
            throw StoreError(failure.failure, std::string(failure.what()) + "; the store " + path + " was not changed");
        }
    }
    std::error_code error;
    fs::rename(part, target, error);
    if (error)
        throw StoreError(Failure::Other, target + ": the backup could not be named (" + error.message() + ")");
    backups.push_back(target);
    while (backups.size() > static_cast<std::size_t>(kKeptBackups)) {
        fs::remove(backups.front(), error);
        backups.erase(backups.begin());
    }
}

} // namespace store::files
