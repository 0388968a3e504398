#pragma once

// The store's file on disk: what is at its path, its folder, its backups. The database and its side
// files are SQLite's: nothing here opens them but through SQLite, since closing any descriptor of a
// database file drops every lock this process holds on it, and another program would then take the
// store for unused.

#include <string>
#include <vector>

namespace store::files {

// Refuses, with a StoreError naming the path, a path that names something other than a regular file
// (a folder, a pipe, a device, a socket), links followed, before anything opens it: opening a pipe
// blocks, and SQLite would make its side files beside a device. Returns whether a file is there.
bool refuseUnlikeFile(const std::string& path);

// Whether this user may change the store at `path`: the file, when there is one, and its folder,
// where SQLite keeps its side files while the store is open.
bool mayWrite(const std::string& path);
// Whether this user may make files in the store's folder, as SQLite does beside a file in WAL mode
// even to read it.
bool mayMakeSideFiles(const std::string& path);

// Makes the folder the file is to go into. Throws StoreError.
void makeFolderFor(const std::string& path);

// Whether `target` is the store at `storePath` or one of SQLite's side files of it, however either
// is named (another path, a link), so that nothing is written over them.
bool isStoreFile(const std::string& storePath, const std::string& target);

enum class BackupReason {
    BeforeMigration, // always, and a failure stops the migration
    Daily,           // when the newest backup is a day old or more
};

// Copies the store to "<path>.backup-YYYYMMDD-HHMMSS" beside it, whole and consistent however busy
// the file is, and keeps the last kKeptBackups of them. The copy is written under a name of its own
// (".part-<process>") and takes the backup's name only when it is whole on the disk; a copy that
// failed is removed, and so is one left by a program that ended midway. Throws StoreError when the
// copy fails, Failure::Corrupt when SQLite finds the store damaged; the store itself is only read.
constexpr int kKeptBackups = 5;
void backUp(const std::string& path, BackupReason reason);

// The whole backups of the store at `path`, oldest first.
std::vector<std::string> backupsOf(const std::string& path);

} // namespace store::files
