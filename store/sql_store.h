#pragma once

// The store through Qt SQL, on an SQLite file or a PostgreSQL server: the statements of every change
// and query (one SQL for both, the few differences named where they are), a log's readings inserted
// through SQLite's own interface on a file, backups taken back in. store.cpp looks at a file before
// it is opened here.

#include "store/location.h"
#include "store/schema.h"
#include "store/sql.h"
#include "store/store.h"

#include <memory>
#include <string>
#include <vector>

namespace store::sqlstore {

// The store on the file at `path`, looked at and found to be of `version` (0: new), with the
// notices the opening has for its user; brought up to the ladder's last version first.
std::unique_ptr<Store> connect(const std::string& path, sql::Access access, std::vector<std::string> notices,
                               const std::vector<schema::Step>& ladder, int version);

// The store in the database of a server, brought up to the ladder's last version first (a new
// database gets its tables). Throws StoreError naming the location, never a password.
std::unique_ptr<Store> connectToServer(const ServerLocation& server, const std::vector<schema::Step>& ladder);

} // namespace store::sqlstore
