#pragma once

// The store on an SQLite file through Qt SQL: the statements of every change and query, a log's
// readings inserted through SQLite's own interface, backups taken back in. store.cpp looks at the
// file before it is opened here.

#include "store/schema.h"
#include "store/sql.h"
#include "store/store.h"

#include <memory>
#include <string>
#include <vector>

namespace store::sqlite {

// The store on the file at `path`, looked at and found to be of `version` (0: new), with the
// notices the opening has for its user; brought up to the ladder's last version first.
std::unique_ptr<Store> connect(const std::string& path, sql::Access access, std::vector<std::string> notices,
                               const std::vector<schema::Step>& ladder, int version);

} // namespace store::sqlite
