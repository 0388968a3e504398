#pragma once

// What the program ships besides its code (content/): texts and pictures compiled in as resources,
// and its settings.
//   content.h   the texts (Windows-1252 files, by name) and the pictures' resource paths
//   settings.h  the maker's name and contact lines, the fuel-price web address
//   sheets/, pictures/, *.txt   the files themselves; tools/ checks and renders them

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
