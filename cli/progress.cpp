#include "cli/progress.h"

#include "cli/output.h"

#include <algorithm>
#include <cstdio>

namespace cli {

Progress::Progress(bool show, std::uint64_t totalBytes)
    : m_show(show)
    , m_total(totalBytes)
    , m_start(std::chrono::steady_clock::now())
{
}

Progress::~Progress()
{
    clear();
}

void Progress::rowFailed(const std::string& message)
{
    clear();
    say(message);
}

void Progress::notice(const std::string& message)
{
    clear();
    say("note: " + message);
}

void Progress::progress(std::uint64_t bytesRead, long long rows)
{
    if (!m_show)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_start < std::chrono::seconds(1) || now - m_last < std::chrono::milliseconds(100))
        return;
    m_last = now;
    std::string bar = "\r";
    if (m_total > 0) {
        const int percent = static_cast<int>(std::min<std::uint64_t>(100, bytesRead * 100 / m_total));
        constexpr int kWidth = 30;
        bar += '[' + std::string(static_cast<size_t>(percent * kWidth / 100), '#') +
               std::string(static_cast<size_t>(kWidth - percent * kWidth / 100), ' ') + "] " + std::to_string(percent) +
               "%  ";
    }
    bar += std::to_string(rows) + " rows";
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void Progress::clear()
{
    if (!m_drawn)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
}

} // namespace cli
