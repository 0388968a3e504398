#include "ui/reports/comparison_report.h"

#include "model/number_format.h"
#include "platform/numbertext.h"

#include <QStringList>
#include <QTextDocument>

#include <iterator>

namespace ui::report {

namespace {

QString html(const QString& text)
{
    return text.toHtmlEscaped();
}

// The grid's columns: the item, each side's value in two (its whole part and its decimals), the unit,
// and the difference in two. Their widths in percent of the page's, in that order.
constexpr int kColumnWidths[] = {26, 12, 8, 12, 8, 14, 12, 8};

// A row of empty cells that gives every column its width: Qt takes a column's width from a cell that
// spans it alone, and the side titles span two.
QString columnWidths()
{
    QString row = QStringLiteral("<tr>");
    for (const int width : kColumnWidths)
        row += QStringLiteral("<td width=\"%1%\" style=\"font-size: 1pt; padding: 0\"></td>").arg(width);
    return row + QStringLiteral("</tr>");
}

// What the change saves in a year, set apart under the grid's rows as their total, then how it was
// worked out. A blank row spaces it from the rows above: a table cell's text takes no margin, nor
// does a paragraph after a table.
QString savings(const Comparison& comparison)
{
    if (comparison.savings.isEmpty() && comparison.savingsBasis.isEmpty())
        return {};
    const QString columns = QString::number(std::size(kColumnWidths));
    QString rows = QStringLiteral("<tr><td colspan=\"%1\" style=\"font-size: 6pt\">&nbsp;</td></tr>").arg(columns);
    if (!comparison.savings.isEmpty())
        rows += QStringLiteral("<tr><td colspan=\"%1\" style=\"font-size: 12pt; font-weight: bold; color: #005a5a;"
                               " border-top: 1px solid #005a5a\">Annual Fuel Savings:&nbsp;&nbsp;%2</td></tr>")
                    .arg(columns, html(comparison.savings));
    if (!comparison.savingsBasis.isEmpty())
        rows += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>").arg(columns, html(comparison.savingsBasis));
    return rows;
}

// The grid under its headings, which a grid too long for its page repeats on the next.
QString grid(const Comparison& comparison)
{
    const model::NumberFormat format = platform::numberFormat();
    const QString rule = QStringLiteral("border-bottom: 1px solid #005a5a; color: #005a5a");
    QString table =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><thead>") + columnWidths() +
        QStringLiteral("<tr><th align=\"left\" valign=\"bottom\" style=\"%1\">Item</th>"
                       "<th colspan=\"2\" align=\"center\" valign=\"bottom\" style=\"%1\">%2</th>"
                       "<th colspan=\"2\" align=\"center\" valign=\"bottom\" style=\"%1\">%3</th>"
                       "<th align=\"left\" valign=\"bottom\" style=\"%1\">Unit</th>"
                       "<th colspan=\"2\" align=\"center\" valign=\"bottom\" style=\"%1\">Difference</th></tr></thead>")
            .arg(rule, html(comparison.firstTitle), html(comparison.secondTitle));
    bool shaded = false;
    for (const ComparisonRow& row : comparison.rows) {
        table += QStringLiteral("<tr%1><td>%2</td>%3%4<td>%5</td>%6</tr>")
                     .arg(rowShade(shaded), html(row.item), valueCells(row.first, format),
                          valueCells(row.second, format), html(row.unit), valueCells(row.difference, format));
        shaded = !shaded;
    }
    return table + savings(comparison) + QStringLiteral("</table>");
}

// A line of the CSV: every line has the header row's five cells, so that a reader that takes its
// columns from the first line reads the rest whole.
constexpr int kCsvColumns = 5;

QString csvLine(QStringList cells)
{
    while (cells.size() < kCsvColumns)
        cells << QString();
    for (QString& cell : cells)
        cell = csvCell(cell);
    return cells.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

} // namespace

QString comparisonTitle()
{
    return QStringLiteral("Before and After Report");
}

void writeComparisonDocument(QTextDocument& document, const Comparison& comparison, const QString& assumptions,
                             const QDateTime& when)
{
    writeReportDocument(document, comparisonTitle(), when, comparison.header, grid(comparison), assumptions);
}

QByteArray comparisonCsv(const Comparison& comparison)
{
    const ReportHeader& header = comparison.header;
    QString text = csvLine({QStringLiteral("Site"), header.site}) + csvLine({QStringLiteral("Boiler"), header.boiler}) +
                   csvLine({QStringLiteral("Client"), header.client}) +
                   csvLine({QStringLiteral("Technician"), header.technician}) +
                   csvLine({QStringLiteral("Item"), comparison.firstTitle, comparison.secondTitle,
                            QStringLiteral("Unit"), QStringLiteral("Difference")});
    for (const ComparisonRow& row : comparison.rows)
        text += csvLine({row.item, row.first, row.second, row.unit, row.difference});
    text += csvLine({QStringLiteral("Annual Fuel Savings"), {}, {}, {}, comparison.savings});
    return text.toUtf8();
}

} // namespace ui::report
