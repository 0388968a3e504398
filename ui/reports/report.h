#pragma once

// The documents the windows write (ui/reports/), no window of their own: every window may include
// them, and they include no window.
//   report.*             the calculator's table as tab-separated text, CSV, HTML and a report
//                        document, and the parts every report is made of (this file)
//   comparison_report.*  the before-and-after report of two kept readings
//   assumptions.*        the assumptions text the Assumptions page shows and every report closes with
//   efficiency_charts.*  the efficiency curves as the two charts, for the chart window and the report

#include <QDateTime>
#include <QList>
#include <QString>

class QTextDocument;

namespace model {
struct NumberFormat;
}

// The calculator's inputs and results as a table, and the forms they leave the program in: text to
// paste into a spreadsheet, a CSV file, and a report laid out as a document.
namespace ui::report {

// One input or result of a page: the value is the number text alone (or a text that is no number,
// "Natural Gas"), the unit every unit that goes with it ("%", "$", "% dry"). A note row's value is
// the sentence of the note, with no unit.
struct Row {
    QString page;
    QString item;
    QString value;
    QString unit;
    bool note = false;
};

// A header row, then a row per item, tab-separated, lines ending in "\n". A tab or line break
// inside a text becomes a space, so that each item stays one row of four cells. A cell that a
// spreadsheet would run as a formula is made inert (model::inertCell).
QString tabSeparated(const QList<Row>& rows);

// The same table as CSV (UTF-8, lines ending in CRLF, a cell quoted when it holds a comma, a quote
// or a line break), its cells made inert as in the tab-separated text.
QByteArray commaSeparated(const QList<Row>& rows);

// The same table as an HTML table, for a paste into a word processor or a spreadsheet that keeps
// the columns; every text HTML-escaped and made inert as in the tab-separated text.
QString htmlTable(const QList<Row>& rows);

// Who and what the report is for: lines of its header block, blank to be filled in by hand.
struct ReportHeader {
    QString site;
    QString boiler;
    QString client;
    QString technician;
};

// The report as a document: the title, the date and time, the header block, one grid of every page's
// rows under the page's heading (values aligned on their decimal sign, units in a column of their
// own), then the assumptions. Every text goes in as plain text.
void writeDocument(QTextDocument& document, const QList<Row>& rows, const QString& assumptions, const QDateTime& when,
                   const ReportHeader& header = {});

// The line at the foot of each page of the report: "Page 1 of 2".
QString pageFooter(int page, int pageCount);

// The report's title, also the PDF file's title.
QString title();

// The parts every report of the program is made of, so that the before-and-after report reads as
// this one does.

// A cell of a CSV table: made inert (model::inertCell), then quoted when it holds a comma, a quote or
// a line break.
QString csvCell(const QString& cell);

// A value as two cells of a grid, so that a column's values line up on their decimal sign: the
// integer part right aligned in one, the decimal sign and decimals left aligned in the next. A text
// that is no number spans both, left aligned. HTML, its text escaped.
QString valueCells(const QString& value, const model::NumberFormat& format);

// The background of a grid's row, shaded or not: the rows are shaded in turn for the eye.
QString rowShade(bool shaded);

// A report laid out as a document: the windows' face in points, the title, the date and time, the
// header block, the body (HTML whose texts are escaped already), then the assumptions on a page of
// their own in two columns at 8.5 points.
void writeReportDocument(QTextDocument& document, const QString& title, const QDateTime& when,
                         const ReportHeader& header, const QString& body, const QString& assumptions);

} // namespace ui::report
