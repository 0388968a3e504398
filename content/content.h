#pragma once

#include <QString>
#include <QStringList>

namespace content {

// A text file shipped with the program, decoded from Windows-1252, split into its lines.
// The file's final line break ends the last line; it does not start an empty one.
QStringList lines(const QString& name);
QString text(const QString& name); // the lines joined by "\n"

// Resource path of a picture, e.g. picture("logo.bmp") -> ":/content/pictures/logo.bmp".
QString picture(const QString& fileName);

// Windows-1252 to Unicode.
QString fromWindows1252(const QByteArray& bytes);

} // namespace content
