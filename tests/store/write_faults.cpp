// A fault of the disk for the store's tests, loaded into the program under test with LD_PRELOAD:
// the nth write to a file whose name ends as told, and every write after it, fails as a full disk
// or a failing device does, or the program is killed at that write, as a crash or a power cut
// would stop it. Told by the environment:
//   VELTRIX_WRITE_FAULT=<name ending>:<n>:<kill|ENOSPC|EIO>
// Writes to other files, and every write while the variable is unset, go through unchanged.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Fault {
    bool armed = false;
    std::string ending;
    long nth = 0;
    int error = 0; // 0: kill
};

const Fault& fault()
{
    static const Fault parsed = [] {
        Fault f;
        const char* text = std::getenv("VELTRIX_WRITE_FAULT");
        if (!text)
            return f;
        const std::string spec(text);
        const auto first = spec.find(':');
        const auto second = spec.find(':', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return f;
        f.ending = spec.substr(0, first);
        f.nth = std::strtol(spec.substr(first + 1, second - first - 1).c_str(), nullptr, 10);
        const std::string action = spec.substr(second + 1);
        f.error = action == "ENOSPC" ? ENOSPC : action == "EIO" ? EIO : 0;
        f.armed = f.nth > 0 && (f.error != 0 || action == "kill");
        return f;
    }();
    return parsed;
}

long g_writes = 0;

// Whether this write is to fail (errno set), after killing the program when that is the fault.
bool failsNow(int fd)
{
    const Fault& f = fault();
    if (!f.armed)
        return false;
    char link[64];
    char name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, name, sizeof name - 1);
    if (length <= 0)
        return false;
    const std::string path(name, static_cast<std::size_t>(length));
    if (path.size() < f.ending.size() || path.compare(path.size() - f.ending.size(), f.ending.size(), f.ending) != 0)
        return false;
    if (__atomic_add_fetch(&g_writes, 1, __ATOMIC_SEQ_CST) < f.nth)
        return false;
    if (f.error == 0)
        std::raise(SIGKILL);
    errno = f.error;
    return true;
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return failsNow(fd) ? -1 : real(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return failsNow(fd) ? -1 : real(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return failsNow(fd) ? -1 : real(fd, buffer, count);
}

} // extern "C"
