// veltrix-calc batch as a child process under the ways a run loses data: the output named as the
// input, a refused run over an earlier result, a signal or a full disk in the middle of a run, and
// logs that hold more than the reader used to keep (extra fields, a stray quote, a huge field).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1; // the exit status, or -1 when a signal ended the child
    int signal = 0;
    std::string out;
    std::string err;
    long peakKiB = 0; // the child's peak resident memory
};

std::string slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void spit(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A log of good rows: about 27 bytes each.
std::string goodRows(int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += std::to_string(350 + i % 400) + "," + std::to_string(2 + i % 7) + ".00,200\r\n";
    return rows;
}

const char* const kHeader = "Flue Temp,O2,CO\r\n";

class BatchSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veltrix-batch-safety-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        files = dir + "/files";
        ASSERT_EQ(mkdir(files.c_str(), 0700), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Starts veltrix-calc with `arguments`; standard input from `input` (a path) or from a pipe
    // whose writing end is returned through `pipeIn`; standard output to `stdoutPath` (default a
    // file of the test); the file size limit set first when `fileLimit` is not 0.
    pid_t start(const std::vector<std::string>& arguments, const std::string& input, int* pipeIn = nullptr,
                rlim_t fileLimit = 0, const std::string& stdoutPath = {}, bool append = false)
    {
        int fds[2] = {-1, -1};
        if (pipeIn && pipe(fds) != 0)
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        const std::string outPath = stdoutPath.empty() ? dir + "/stdout" : stdoutPath;
        const std::string errPath = dir + "/stderr";
        const pid_t pid = fork();
        if (pid == 0) {
            const int in = pipeIn ? fds[0] : open(input.c_str(), O_RDONLY);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (pipeIn)
                close(fds[1]);
            if (fileLimit) {
                const rlimit limit{fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv{const_cast<char*>(VELTRIX_CALC_PATH)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(VELTRIX_CALC_PATH, argv.data());
            _exit(127);
        }
        if (pipeIn) {
            close(fds[0]);
            *pipeIn = fds[1];
        }
        return pid;
    }

    Outcome finish(pid_t pid, const std::string& stdoutPath = {})
    {
        int raw = 0;
        rusage usage{};
        Outcome r;
        if (wait4(pid, &raw, 0, &usage) != pid)
            return r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        r.out = slurp(stdoutPath.empty() ? dir + "/stdout" : stdoutPath);
        r.err = slurp(dir + "/stderr");
        r.peakKiB = usage.ru_maxrss;
        return r;
    }

    Outcome run(const std::vector<std::string>& arguments, const std::string& input, rlim_t fileLimit = 0)
    {
        return finish(start(arguments, input, nullptr, fileLimit));
    }

    std::string dir;   // the test's own files
    std::string files; // the folder a run writes into: nothing may be left there but the target
};

} // namespace

// Each way an earlier result was lost: the target must hold what it held before, nothing else may
// be left beside it, and the run must say why it stopped.
TEST_F(BatchSafetyTest, an_interrupted_failed_or_refused_run_leaves_the_earlier_result_whole)
{
    const std::string earlier = "Flue Temp,O2,CO,Efficiency (%),Error\r\n600,10.00,200,69.8,\r\n";
    const std::string target = files + "/result.csv";
    struct Case {
        const char* name;
        std::function<Outcome()> runIt; // makes the target what it holds before the run, then runs
        int status;                     // -1: ended by the signal
        int signal;
        const char* message;
    };
    const std::string log = dir + "/log.csv";
    const std::vector<Case> cases = {
        {"standard input as the output",
         [&] {
             spit(log, std::string(kHeader) + goodRows(10));
             spit(target, std::string(kHeader) + goodRows(10));
             spit(dir + "/before", slurp(target));
             return run({"batch", "-", "-o", target}, target);
         },
         2, 0, "is the input: it would be overwritten"},
        {"the output through a link to the input",
         [&] {
             spit(target, std::string(kHeader) + goodRows(10));
             spit(dir + "/before", slurp(target));
             const std::string link = dir + "/link.csv";
             unlink(link.c_str());
             EXPECT_EQ(symlink(target.c_str(), link.c_str()), 0);
             return run({"batch", target, "-o", link}, "/dev/null");
         },
         2, 0, "is the input: it would be overwritten"},
        {"standard output appended to the input",
         [&] {
             spit(target, std::string(kHeader) + goodRows(10));
             spit(dir + "/before", slurp(target));
             return finish(start({"batch", "-"}, target, nullptr, 0, target, true), target);
         },
         2, 0, "is the input: it would be overwritten"},
        {"a header without the readings",
         [&] {
             spit(log, "Date,Site\r\n2026-01-05,Boiler 1\r\n");
             spit(dir + "/before", slurp(target));
             return run({"batch", log, "-o", target}, "/dev/null");
         },
         2, 0, "the header has no flue temperature column"},
        {"a UTF-16 log",
         [&] {
             spit(log, std::string("\xFF\xFE"
                                   "F\0l\0u\0e\0",
                                   10));
             spit(dir + "/before", slurp(target));
             return run({"batch", log, "-o", target}, "/dev/null");
         },
         2, 0, "the input is UTF-16 (little-endian)"},
        {"a folder as the input",
         [&] {
             spit(dir + "/before", slurp(target));
             return run({"batch", files, "-o", target}, "/dev/null");
         },
         2, 0, "cannot read "},
        {"a full disk",
         [&] {
             spit(log, std::string(kHeader) + goodRows(20000));
             spit(dir + "/before", slurp(target));
             return run({"batch", log, "-o", target}, "/dev/null", 64 * 1024);
         },
         1, 0, "cannot write "},
    };
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        // The log comes through a pipe that stays open, so the run is surely under way when the
        // signal comes: its first blocks are written, and it waits for more.
        spit(target, earlier);
        int feed = -1;
        const pid_t pid = start({"batch", "-", "-o", target}, "", &feed);
        const std::string rows = std::string(kHeader) + goodRows(100000);
        ASSERT_EQ(write(feed, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) { // until a temporary file beside the target holds the first block
            bool written = false;
            for (const std::string& name : filesIn(files)) {
                struct stat info {};
                written |= name != "result.csv" && stat((files + "/" + name).c_str(), &info) == 0 && info.st_size > 0;
            }
            if (written || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(pid, signal);
        const Outcome r = finish(pid);
        close(feed);
        EXPECT_EQ(r.signal, signal);
        EXPECT_EQ(slurp(target), earlier);
        EXPECT_EQ(filesIn(files), std::vector<std::string>{"result.csv"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spit(target, earlier);
        std::string before;
        const Outcome r = c.runIt();
        before = slurp(dir + "/before");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(slurp(target), before);
        EXPECT_EQ(filesIn(files), std::vector<std::string>{"result.csv"});
        unlink(target.c_str());
    }
}

TEST_F(BatchSafetyTest, a_write_failure_names_the_file_and_the_reason)
{
    const std::string log = dir + "/log.csv";
    spit(log, std::string(kHeader) + goodRows(20000));
    const std::string target = files + "/result.csv";
    const Outcome full = run({"batch", log, "-o", target}, "/dev/null", 64 * 1024);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "veltrix-calc: cannot write " + target + ": File too large\n");

    // A device is written in place, never replaced by a renamed file.
    const Outcome device = run({"batch", log, "-o", "/dev/full"}, "/dev/null");
    EXPECT_EQ(device.status, 1);
    EXPECT_EQ(device.err, "veltrix-calc: cannot write /dev/full: No space left on device\n");
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const pid_t pid = start({"batch", log}, "/dev/null", nullptr, 0, "/dev/full");
    const Outcome toStdout = finish(pid, "/dev/null");
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_EQ(toStdout.err, "veltrix-calc: cannot write standard output: No space left on device\n");
}

TEST_F(BatchSafetyTest, a_finished_run_replaces_the_target_with_its_permissions_and_keeps_a_link)
{
    const std::string log = dir + "/log.csv";
    spit(log, std::string(kHeader) + goodRows(3));
    const std::string target = files + "/result.csv";
    spit(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir + "/link.csv";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    const Outcome r = run({"batch", log, "-o", link}, "/dev/null");
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(slurp(target).rfind("Flue Temp,O2,CO,Efficiency (%),Error\r\n350,2.00,200,", 0), 0u);
    EXPECT_EQ(filesIn(files), std::vector<std::string>{"result.csv"});
}

// A stray quote used to take the rest of the log into one field; now its row ends at the field
// limit and the rows after it are computed.
TEST_F(BatchSafetyTest, a_stray_quote_in_a_long_log_costs_its_own_rows_only)
{
    const int rows = 200000;
    std::string log = std::string(kHeader) + goodRows(5) + "600,\"10.00,200\r\n" + goodRows(rows);
    spit(dir + "/log.csv", log);
    const Outcome r = run({"batch", dir + "/log.csv", "--max-field-bytes", "65536"}, "/dev/null");
    EXPECT_EQ(r.status, 1);
    // The cut field holds 65536 bytes of rows of about 15 bytes: the rest come back computed.
    EXPECT_NE(r.err.find("line 7: a quoted field opened on line 7 is longer than 65536 bytes"), std::string::npos)
        << r.err.substr(0, 300);
    const auto summary = r.err.rfind("veltrix-calc: ");
    EXPECT_EQ(r.err.substr(summary, 19), "veltrix-calc: 1 of ");
    // The log's last row comes back computed, as the last line of the output.
    const auto lastInput = log.rfind("\r\n", log.size() - 3) + 2;
    const std::string last = log.substr(lastInput, log.size() - lastInput - 2);
    const auto lastOutput = r.out.rfind("\r\n", r.out.size() - 3) + 2;
    EXPECT_EQ(r.out.substr(lastOutput).rfind(last + ",", 0), 0u) << r.out.substr(lastOutput);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), ",\r\n"); // an empty error column
    EXPECT_GT(r.out.size(), log.size());
}

// Memory stays flat whatever the size of one field: a 200 MB field is cut at the limit.
TEST_F(BatchSafetyTest, a_200_mb_field_is_cut_at_the_limit_in_flat_memory)
{
    const std::string log = dir + "/huge.csv";
    {
        std::ofstream file(log, std::ios::binary);
        file << "Flue Temp,O2,Note\r\n600,10.00,";
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 200; ++i)
            file << chunk;
        file << "\r\n600,10.00,short\r\n";
    }
    const std::string small = dir + "/small.csv";
    std::ofstream(small, std::ios::binary) << "Flue Temp,O2,Note\r\n600,10.00,x\r\n600,10.00,short\r\n";
    const Outcome base = run({"batch", small}, "/dev/null");
    const Outcome r = run({"batch", log}, "/dev/null");
    EXPECT_EQ(r.status, 1);
    // Flat: the 200 MB field costs what a one-byte one does, give or take the one field it keeps.
    // The program's own size is not the point, and a sanitizer's runtime makes it larger.
    EXPECT_LT(r.peakKiB - base.peakKiB, 16 * 1024)
        << "peak " << r.peakKiB << " KiB, " << base.peakKiB << " KiB for a short log";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(r.peakKiB, 32 * 1024) << "peak " << r.peakKiB << " KiB";
#endif
    EXPECT_EQ(r.err, "veltrix-calc: line 2: a field is longer than 1048576 bytes (see --max-field-bytes)\n"
                     "veltrix-calc: 1 of 2 rows could not be computed\n");
    // Compared in pieces, so that a failure does not print a megabyte.
    const std::string head = "Flue Temp,O2,Note,Efficiency (%),Error\r\n600,10.00,";
    const std::string tail = ",,line 2: a field is longer than 1048576 bytes (see --max-field-bytes)\r\n"
                             "600,10.00,short,69.9,\r\n";
    ASSERT_EQ(r.out.size(), head.size() + (1 << 20) + tail.size());
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    EXPECT_EQ(r.out.find_first_not_of('x', head.size()), head.size() + (1 << 20));
    EXPECT_EQ(r.out.substr(head.size() + (1 << 20)), tail);
}
