#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QTextDocument;

// The calculator's inputs and results as a table, and the forms they leave the program in: text to
// paste into a spreadsheet, a CSV file, and a report laid out as a document.
namespace ui::report {

// One input or result as a page shows it: the value is the text as shown (with the unit, where the
// page writes it into the same text), the unit is the unit label or selector beside it.
struct Row {
    QString page;
    QString item;
    QString value;
    QString unit;
};

// A header row, then a row per item, tab-separated, lines ending in "\n". A tab or line break
// inside a text becomes a space, so that each item stays one row of four cells.
QString tabSeparated(const QList<Row>& rows);

// The same table as CSV (UTF-8, lines ending in CRLF, a cell quoted when it holds a comma, a quote
// or a line break).
QByteArray commaSeparated(const QList<Row>& rows);

// The report as a document of one page: the title and date, the pages' tables side by side, then
// the assumptions. Every text goes in as plain text.
void writeDocument(QTextDocument& document, const QList<Row>& rows, const QString& assumptions, QDate date);

// The report's title, also the PDF file's title.
QString title();

} // namespace ui::report
