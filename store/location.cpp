#include "store/location.h"

#include "store/store.h"

#include <cctype>
#include <mutex>

namespace store {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A URI's component with its %XX escapes decoded; nullopt for a broken escape.
std::optional<std::string> decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

StoreError invalid(const std::string& shown, const std::string& why)
{
    return StoreError(Failure::Invalid, shown + ": " + why);
}

} // namespace

bool isServerLocation(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

ServerLocation parseServerLocation(const std::string& location)
{
    ServerLocation server;
    const std::size_t schemeEnd = location.find("://");
    if (schemeEnd == std::string::npos || !isServerLocation(location))
        throw invalid(location, "this is no server location (postgresql://USER@HOST:PORT/DATABASE)");
    std::string_view rest = std::string_view(location).substr(schemeEnd + 3);
    const std::size_t queryAt = rest.find('?');
    const std::string_view query = queryAt == std::string_view::npos ? std::string_view() : rest.substr(queryAt + 1);
    rest = rest.substr(0, queryAt);
    const std::size_t pathAt = rest.find('/');
    const std::string_view path = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt + 1);
    const std::string_view authority = rest.substr(0, pathAt);
    const std::size_t at = authority.rfind('@');
    std::string_view userInfo = at == std::string_view::npos ? std::string_view() : authority.substr(0, at);
    const std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);

    // The location as it may be shown: a password given in it is left out of every message.
    server.shown = location;
    const bool passwordInUserInfo = userInfo.find(':') != std::string_view::npos;
    if (passwordInUserInfo) {
        const std::size_t userEnd = schemeEnd + 3 + userInfo.find(':');
        server.shown = location.substr(0, userEnd) + location.substr(schemeEnd + 3 + at);
        throw invalid(server.shown, "a password is never part of a store's location: keep it in the password "
                                    "file of the server's client (~/.pgpass) or give it when asked");
    }

    const auto add = [&](const std::string& key, std::string_view raw) {
        const std::optional<std::string> value = decoded(raw);
        if (!value)
            throw invalid(server.shown, "the location has a broken %-escape");
        if (value->find('\0') != std::string::npos)
            throw invalid(server.shown, "the location holds a NUL character");
        for (auto& parameter : server.parameters)
            if (parameter.first == key) {
                parameter.second = *value;
                return;
            }
        server.parameters.emplace_back(key, *value);
    };
    if (!userInfo.empty())
        add("user", userInfo);
    if (!hostPort.empty()) {
        // [v6]:port, name:port or name; several hosts are passed on to libpq as they are.
        const std::size_t closing = hostPort.rfind(']');
        const std::size_t colon = hostPort.rfind(':');
        if (hostPort.find(',') == std::string_view::npos && colon != std::string_view::npos &&
            (closing == std::string_view::npos || colon > closing)) {
            std::string_view host = hostPort.substr(0, colon);
            if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
                host = host.substr(1, host.size() - 2);
            if (!host.empty())
                add("host", host);
            add("port", hostPort.substr(colon + 1));
        } else {
            std::string_view host = hostPort;
            if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
                host = host.substr(1, host.size() - 2);
            add("host", host);
        }
    }
    if (!path.empty())
        add("dbname", path);
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw invalid(server.shown, "the location's parameter \"" + std::string(pair) + "\" has no value");
        const std::optional<std::string> key = decoded(pair.substr(0, equals));
        if (!key || key->empty())
            throw invalid(server.shown, "the location has a parameter without a name");
        for (const char c : *key)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                throw invalid(server.shown, "the location has a parameter of no libpq name");
        if (*key == "password" || *key == "passfile_password")
            throw invalid("postgresql://…", "a password is never part of a store's location: keep it in the "
                                            "password file of the server's client (~/.pgpass) or give it when asked");
        add(*key, pair.substr(equals + 1));
    }
    for (const auto& [key, value] : server.parameters) {
        if (key == "user")
            server.user = value;
        if (key == "dbname")
            server.database = value;
    }
    return server;
}

namespace {

std::mutex& promptMutex()
{
    static std::mutex mutex;
    return mutex;
}

PasswordPrompt& prompt()
{
    static PasswordPrompt prompt;
    return prompt;
}

} // namespace

void setPasswordPrompt(PasswordPrompt newPrompt)
{
    const std::lock_guard lock(promptMutex());
    prompt() = std::move(newPrompt);
}

namespace detail {

std::optional<std::string> askPassword(const std::string& location, const std::string& user)
{
    PasswordPrompt ask;
    {
        const std::lock_guard lock(promptMutex());
        ask = prompt();
    }
    if (!ask)
        return std::nullopt;
    return ask(location, user);
}

} // namespace detail

} // namespace store
