#include "content/content.h"

#include <QFile>

namespace content {

QString fromWindows1252(const QByteArray& bytes)
{
    // 0x80 to 0x9F differ from Latin-1; the five undefined codes map to themselves.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += code >= 0x80 && code < 0xA0 ? QChar(high[code - 0x80]) : QChar(code);
    }
    return text;
}

QStringList lines(const QString& name)
{
    QFile file(QStringLiteral(":/content/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString all = fromWindows1252(file.readAll());
    all.remove(QLatin1Char('\r'));
    if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    return all.split(QLatin1Char('\n'));
}

QString text(const QString& name)
{
    return lines(name).join(QLatin1Char('\n'));
}

QString picture(const QString& fileName)
{
    return QStringLiteral(":/content/pictures/") + fileName;
}

} // namespace content
