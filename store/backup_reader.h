#pragma once

// The store's JSON backup read a piece at a time: each site, boiler and reading goes on to a sink as
// soon as it has been read and checked, so that a backup of a million readings is taken in with
// memory for one reading, not for the document.
//
// The document is the one exportBackup writes, checked as strictly: every member there and of its
// type, members the program does not know skipped. Since a record goes on before its list, a
// record's own members must come before its list ("format" and "version" before "sites", a site's
// texts before "boilers", a boiler's before "readings"), as the program writes them; a reading's
// members may come in any order, since it goes on only once it is whole.

#include "store/store.h" // BackupSink

#include <cstddef>
#include <istream>
#include <string>

namespace store {

// The longest text a backup may hold in one member (bytes of UTF-8).
constexpr std::size_t kLongestBackupText = 1 << 20;

// Reads the backup document from `in` a piece at a time, handing its records to `sink` as it goes;
// memory is bounded by a piece of the stream, one record and kLongestBackupText, whatever the size
// of the document. The records carry no ids (all 0): each belongs to the one handed on before it.
// A document refused midway has handed on the records before the fault, so a caller keeps them
// only once this returns (an import in one transaction, say). Throws StoreError naming `origin`:
// Failure::Invalid for a document that is no backup of the store (its first fault named, with the
// byte it is at when the JSON itself is wrong), Failure::NewerVersion for a backup of a newer
// version, Failure::Other when `in` cannot be read.
void readBackup(std::istream& in, const std::string& origin, BackupSink& sink);

} // namespace store
