#pragma once

// What the fuzz targets that drive windows share: one application per process, a failure that
// stops the run with the text that caused it, and inputs cut into a few header bytes and texts.
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz_support {

// Creates the application on Qt's offscreen platform, once per process.
void startApplication();

// Reports a broken invariant and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail);

// An input read as header bytes, then texts separated by the unit separator byte 0x1F, each
// decoded as UTF-8 (bytes that are not UTF-8 become replacement characters, as a paste would).
class Chunks {
public:
    Chunks(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::uint8_t byte();  // 0 once the input is used up
    bool hasText() const; // whether a text is left, an empty one after a final separator included
    QString text();       // the next text, empty once none is left
    static constexpr std::uint8_t kSeparator = 0x1F;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_textsStarted = false;
    bool m_separatorSeen = false;
};

} // namespace fuzz_support
