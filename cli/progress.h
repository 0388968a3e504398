#pragma once

#include "cli/batch.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace cli {

// Shows a progress bar on standard error, once the run has lasted a second, at most ten times a
// second; error lines are written above it.
class Progress : public BatchListener {
public:
    Progress(bool show, std::uint64_t totalBytes);
    ~Progress() override;

    void rowFailed(const std::string& message) override;
    void notice(const std::string& message) override;
    void progress(std::uint64_t bytesRead, long long rows) override;
    // Takes the bar off the terminal, so that what follows starts on a clean line.
    void clear();

private:
    bool m_show;
    std::uint64_t m_total;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last{};
    bool m_drawn = false;
};

} // namespace cli
