#pragma once

// What the printing tests share: the lines a PDF's text reads as, and the font the text jobs print in.
#include <QFont>
#include <QString>
#include <QStringList>

namespace print_tests {

// The PDF's lines of text, without empty lines; of one page only when `page` is given (from 1).
QStringList textLines(const QString& pdf, int page = 0);

// The sheet's font, MS Sans Serif 10 point.
QFont sheetFont();

} // namespace print_tests
