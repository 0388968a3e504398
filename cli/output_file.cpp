#include "cli/output_file.h"

#include "cli/arguments.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cli {

namespace {

// The temporary file being written, for the signal handler: a path in static storage, so that
// removing it takes nothing the handler may not do.
char g_temporaryPath[PATH_MAX + 64];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void removeTemporaryAndStop(int signal)
{
    if (g_haveTemporary)
        unlink(g_temporaryPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The temporary files of outputs to `hidden` (".<name>") that programs killed before they could
// remove them left behind: named ".<name>.part-<pid>-XXXXXX" by a process that is gone.
void removeLeftOvers(const std::string& hidden)
{
    const auto slash = hidden.rfind('/');
    const std::string folder = hidden.substr(0, slash);
    const std::string prefix = hidden.substr(slash + 1) + ".part-";
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() < prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6 || dash > 10 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink((folder + "/" + name).c_str());
    }
    closedir(entries);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

OutputFile::OutputFile(const std::string& name)
    : m_name(name)
{
    // A device or a pipe named as the output (/dev/null, /dev/stdout) is written as it is: a
    // file renamed over it would take its place.
    struct stat info {};
    if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        m_file = std::fopen(name.c_str(), "wb");
        if (!m_file)
            throw UsageError("cannot write " + name + ": " + std::strerror(errno));
        return;
    }
    // A target that is a link is replaced where it points, so the link stays.
    char resolved[PATH_MAX];
    m_target = realpath(name.c_str(), resolved) ? std::string(resolved) : name;
    const auto slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    const std::string hidden = folder + (slash == std::string::npos ? "/." : ".") + base;
    removeLeftOvers(hidden);
    const std::string pattern = hidden + ".part-" + std::to_string(getpid()) + "-XXXXXX";
    if (pattern.size() >= sizeof g_temporaryPath)
        throw UsageError("cannot write " + name + ": " + std::strerror(ENAMETOOLONG));
    std::memcpy(g_temporaryPath, pattern.c_str(), pattern.size() + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal, &removeTemporaryAndStop);
    const int fd = mkstemp(g_temporaryPath);
    if (fd < 0)
        throw UsageError("cannot write " + name + ": " + std::strerror(errno));
    g_haveTemporary = 1;
    m_path = g_temporaryPath;
    // The result gets the target's permissions, or a new file's.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, stat(m_target.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0666 & ~mask));
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        const int error = errno;
        close(fd);
        discard();
        throw UsageError("cannot write " + name + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::commit()
{
    std::FILE* file = std::exchange(m_file, nullptr);
    const bool temporary = !m_path.empty();
    const bool flushed = std::fflush(file) == 0 && (!temporary || fsync(fileno(file)) == 0);
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed)
        throw WriteFailure(m_name, flushed ? errno : error);
    if (temporary && std::rename(m_path.c_str(), m_target.c_str()) != 0)
        throw WriteFailure(m_name, errno);
    g_haveTemporary = 0;
    m_path.clear();
}

void OutputFile::discard()
{
    if (m_file)
        std::fclose(std::exchange(m_file, nullptr));
    if (!m_path.empty()) {
        g_haveTemporary = 0;
        unlink(m_path.c_str());
        m_path.clear();
    }
}

bool isPipeOrTerminal(int fd)
{
    struct stat info {};
    return isatty(fd) || (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode));
}

void refuseOutputOverInput(std::FILE* input, const std::optional<std::string>& outputName)
{
    struct stat in {
    }, out{};
    if (fstat(fileno(input), &in) != 0 || !S_ISREG(in.st_mode))
        return;
    const bool same = outputName ? stat(outputName->c_str(), &out) == 0 && sameFile(in, out)
                                 : fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && sameFile(in, out);
    if (same)
        throw UsageError("the output " + (outputName ? *outputName : std::string("(standard output)")) +
                         " is the input: it would be overwritten");
}

} // namespace cli
