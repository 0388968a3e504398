#pragma once

// The files the command line writes: an output that takes its name only once it is whole, and the
// checks on where it goes.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace cli {

// A write that failed, with the file's name and the system's reason.
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(const std::string& name, int error)
        : std::runtime_error("cannot write " + name + ": " + std::strerror(error))
        , brokenPipe(error == EPIPE)
    {
    }
    bool brokenPipe;
};

// An output file written under a temporary name beside its target, which it takes only once every
// byte is flushed to the disk; until then an existing target is untouched. A failure, an exception
// or a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes the temporary file.
class OutputFile {
public:
    // Throws UsageError when the file cannot be made.
    explicit OutputFile(const std::string& name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* file() const { return m_file; }

    // Flushed, synced and closed, each checked, and only then under the target's name. Throws
    // WriteFailure.
    void commit();

private:
    void discard();

    std::string m_name;   // as the user gave it, for messages
    std::string m_target; // where the temporary file is renamed to
    std::string m_path;   // the temporary file; empty when the output is written in place
    std::FILE* m_file = nullptr;
};

// Whether the descriptor is a terminal or a pipe, where a progress bar has no place beside the output.
bool isPipeOrTerminal(int fd);

// Refuses an output that is the input, however either is named or redirected (a link, another
// path, standard input or output), before anything is read or written. Throws UsageError.
void refuseOutputOverInput(std::FILE* input, const std::optional<std::string>& outputName);

} // namespace cli
