#pragma once

// Where a store lives: a file (SQLite), or a database on a PostgreSQL server given as a libpq URI,
// "postgresql://USER@HOST:PORT/DATABASE?sslmode=require" (a host= parameter may name the folder of
// the server's socket). A password is never part of a location: it comes from libpq's password or
// service file, or from the user once per run (store::setPasswordPrompt), and stays in memory.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// Whether the location names a server ("postgresql://" or "postgres://") rather than a file.
bool isServerLocation(std::string_view location);

struct ServerLocation {
    std::string shown; // the location as given: it holds no password
    // libpq's connection parameters (host, port, user, dbname and the URI's query), in order.
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string user;     // empty: libpq's default, the user's login name
    std::string database; // empty: libpq's default, the user's name
};

// The parameters of a server location. Throws StoreError (Failure::Invalid): no such URI, or one
// that holds a password (the message shows the location without it).
ServerLocation parseServerLocation(const std::string& location);

// Asks the user for the password of a server the first time the server wants one in this run
// (the location, without a password, and the user); nullopt: the user gave none. The answer is
// kept in memory for the run, never written anywhere.
using PasswordPrompt = std::function<std::optional<std::string>(const std::string& location, const std::string& user)>;
void setPasswordPrompt(PasswordPrompt prompt);

namespace detail {
// The prompt's answer, for the store's connection (store/sql.h); nullopt when there is no prompt.
std::optional<std::string> askPassword(const std::string& location, const std::string& user);
} // namespace detail

} // namespace store
