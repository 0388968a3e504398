#pragma once

// The store's file on disk: checks made before SQLite is let near it, its folder, and its backups.

#include <string>
#include <vector>

namespace store::files {

// Refuses, with a StoreError naming the file, a file that cannot be read, that does not start as an
// SQLite database does, or that is shorter than its own header says (cut off). An empty file passes:
// it is a store not yet begun.
void refuseUnlikeDatabase(const std::string& path);

// Makes the folder the file is to go into. Throws StoreError.
void makeFolderFor(const std::string& path);

enum class BackupReason {
    BeforeMigration, // always, and a failure stops the migration
    Daily,           // when the newest backup is a day old or more
};

// Copies the store to "<path>.backup-YYYYMMDD-HHMMSS" beside it, whole and consistent however busy
// the file is, and keeps the last kKeptBackups of them. Throws StoreError when the copy fails; the
// file itself is only read.
constexpr int kKeptBackups = 5;
void backUp(const std::string& path, BackupReason reason);

// The backups of the store at `path`, oldest first.
std::vector<std::string> backupsOf(const std::string& path);

} // namespace store::files
