#include "fuzz/qt_fuzz_support.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz_support {

void startApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the windows the targets create live until the process ends, and tearing the
    // application down under them at exit crashes in Qt's own clean-up.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

std::uint8_t Chunks::byte()
{
    if (m_textsStarted || m_size == 0)
        return 0;
    --m_size;
    return *m_data++;
}

bool Chunks::hasText() const
{
    return m_size > 0 || m_separatorSeen;
}

QString Chunks::text()
{
    m_textsStarted = true;
    m_separatorSeen = false;
    if (m_size == 0)
        return {};
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(m_data, kSeparator, m_size));
    const std::size_t length = end ? static_cast<std::size_t>(end - m_data) : m_size;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(m_data), static_cast<qsizetype>(length));
    const std::size_t used = end ? length + 1 : length;
    m_separatorSeen = end != nullptr; // a separator at the very end leaves one empty text
    m_data += used;
    m_size -= used;
    return text;
}

} // namespace fuzz_support
