#pragma once

#include "model/units.h"

// The before-and-after report a service company hands to its client: two readings of one boiler
// side by side, what changed between them and what the change saves in a year.

#include "ui/reports/report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QTextDocument;

namespace ui::report {

// One input or result of the two readings: its caption, the value of each side as shown (the number
// alone, empty where that reading has none), its unit, and the second less the first where both are
// numbers ("-1.5"), empty otherwise.
struct ComparisonRow {
    QString item;
    QString first;
    QString second;
    QString unit;
    QString difference;
};

// Everything the report says. The sides are captioned by their label and time ("before, 15 Dec 2026
// 14:03"); the savings are the Annual Fuel Savings as the calculator shows money, with the sentence
// that says how they were worked out.
struct Comparison {
    ReportHeader header;
    QString firstTitle;
    QString secondTitle;
    QList<ComparisonRow> rows;
    QString savings;
    QString savingsBasis;
    // The units the readings were typed in, when either is metric: the assumptions name its factors.
    model::Units units;
};

// The report as a document: the title, the date and time it was made, the header block (site,
// boiler, client, technician), the two readings in one grid with the differences, the savings, then
// the assumptions. Every text goes in as plain text.
void writeComparisonDocument(QTextDocument& document, const Comparison& comparison, const QString& assumptions,
                             const QDateTime& when);

// The same as CSV (UTF-8, CRLF, cells quoted and made inert as report::commaSeparated does): the
// header block's lines ("Site,<site>"), a header row "Item,<first title>,<second title>,Unit,Difference",
// a row per item, then the savings row, the savings in the Difference column. Every line has five
// cells, the short ones filled with empty cells.
QByteArray comparisonCsv(const Comparison& comparison);

// The report's title, also the PDF file's title.
QString comparisonTitle();

} // namespace ui::report
