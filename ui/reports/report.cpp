#include "ui/reports/report.h"

#include "ui/look.h"

#include "model/result_table.h"
#include "platform/numbertext.h"
#include "text/csv_field.h"

#include <QStringList>
#include <QTextDocument>

#include <optional>
#include <string>

namespace ui::report {

namespace {

const Row kHeader{QStringLiteral("Page"), QStringLiteral("Item"), QStringLiteral("Value"), QStringLiteral("Unit")};

// A cell that a spreadsheet takes as text, never as a formula to run.
QString inert(const QString& cell)
{
    return QString::fromStdString(model::inertCell(cell.toStdString(), platform::numberFormat()));
}

QString oneLine(const QString& cell)
{
    QString text = cell;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return inert(text);
}

QString html(const QString& text)
{
    return text.toHtmlEscaped();
}

// The header and the rows, a line each: every cell made fit for the form, then joined.
QString lines(const QList<Row>& rows, QString (*cell)(const QString&), QChar separator, QLatin1String lineEnd)
{
    QString text;
    for (const Row& row : QList<Row>{kHeader} + rows)
        text += QStringList{cell(row.page), cell(row.item), cell(row.value), cell(row.unit)}.join(separator) + lineEnd;
    return text;
}

// A value split at its decimal sign, so that a grid's values line up on it: the integer part right
// aligned in one cell, the decimal sign and decimals in the next. A text that is no number is None.
struct DecimalParts {
    QString whole;
    QString decimals;
};
std::optional<DecimalParts> decimalParts(const QString& value, const model::NumberFormat& format)
{
    if (value.isEmpty() || !model::readsAsNumber(value.toStdString(), format))
        return std::nullopt;
    const QString sign = QString::fromStdString(format.symbols.decimalPoint);
    const qsizetype at = sign.isEmpty() ? -1 : value.lastIndexOf(sign);
    if (at < 0)
        return DecimalParts{value, {}};
    return DecimalParts{value.left(at), value.mid(at)};
}

// Grid's columns: item, whole part, decimals, unit.
constexpr int kGridColumns = 4;

QString gridRow(const Row& row, const model::NumberFormat& format, bool shaded)
{
    const QString background = rowShade(shaded);
    if (row.note)
        return QStringLiteral("<tr%1><td colspan=\"%2\"><i>%3: %4</i></td></tr>")
            .arg(background, QString::number(kGridColumns), html(row.item), html(row.value));
    return QStringLiteral("<tr%1><td>%2</td>%3<td>%4</td></tr>")
        .arg(background, html(row.item), valueCells(row.value, format), html(row.unit));
}

// Every page's rows in one grid, each page under its heading, the rows shaded in turn for the eye.
QString grid(const QList<Row>& rows)
{
    const model::NumberFormat format = platform::numberFormat();
    QString table = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">"
                                   "<tr><th width=\"44%\" align=\"left\">Item</th>"
                                   "<th width=\"16%\" align=\"right\">Value</th><th width=\"10%\"></th>"
                                   "<th width=\"30%\" align=\"left\">Unit</th></tr>");
    QString page;
    bool shaded = false;
    for (const Row& row : rows) {
        if (row.page != page) {
            page = row.page;
            shaded = false;
            // A blank row of its own spaces the heading from the rows above: a table cell's text
            // takes no margin.
            table += QStringLiteral("<tr><td colspan=\"%1\" style=\"font-size: 6pt\">&nbsp;</td></tr>"
                                    "<tr><td colspan=\"%1\" style=\"font-size: 12pt; font-weight: bold;"
                                    " color: #005a5a; border-bottom: 1px solid #005a5a\">%2</td></tr>")
                         .arg(QString::number(kGridColumns), html(page));
        }
        table += gridRow(row, format, shaded);
        shaded = !shaded;
    }
    return table + QStringLiteral("</table>");
}

// The block of who and what the report is for, each line filled or left to be written on.
QString headerBlock(const ReportHeader& header)
{
    const auto line = [](const QString& caption, const QString& value) {
        return QStringLiteral("<td width=\"13%\" style=\"padding-top: 8pt\">%1:</td>"
                              "<td width=\"37%\" style=\"padding-top: 8pt; border-bottom: 1px solid #808080\">%2</td>")
            .arg(html(caption), html(value));
    };
    return QStringLiteral("<table width=\"100%\" cellspacing=\"4\" cellpadding=\"2\">") + QStringLiteral("<tr>") +
           line(QStringLiteral("Site"), header.site) + line(QStringLiteral("Client"), header.client) +
           QStringLiteral("</tr><tr>") + line(QStringLiteral("Boiler"), header.boiler) +
           line(QStringLiteral("Technician"), header.technician) + QStringLiteral("</tr></table>");
}

// The assumptions in two columns, split before the numbered item nearest the middle.
QString assumptionColumns(const QString& assumptions)
{
    const QStringList lines = assumptions.split(QLatin1Char('\n'));
    qsizetype split = lines.size();
    for (qsizetype i = lines.size() / 2; i < lines.size(); ++i) {
        if (!lines[i].isEmpty() && lines[i].front().isDigit()) {
            split = i;
            break;
        }
    }
    const auto column = [&](qsizetype from, qsizetype to) {
        QString text = QStringLiteral("<td width=\"50%\" valign=\"top\" style=\"white-space: pre-wrap\">");
        for (qsizetype i = from; i < to; ++i)
            text += html(QString(lines[i]).replace(QLatin1Char('\t'), QLatin1String("   "))) + QLatin1Char('\n');
        return text + QStringLiteral("</td>");
    };
    // 8.5 points: small beside the results, yet legible on paper.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size: 8.5pt\"><tr>") +
           column(0, split) + column(split, lines.size()) + QStringLiteral("</tr></table>");
}

} // namespace

QString title()
{
    return QStringLiteral("Combustion Efficiency Report");
}

QString tabSeparated(const QList<Row>& rows)
{
    return lines(rows, oneLine, QLatin1Char('\t'), QLatin1String("\n"));
}

QByteArray commaSeparated(const QList<Row>& rows)
{
    return lines(rows, csvCell, QLatin1Char(','), QLatin1String("\r\n")).toUtf8();
}

QString htmlTable(const QList<Row>& rows)
{
    QString table = QStringLiteral("<table>");
    bool header = true;
    for (const Row& row : QList<Row>{kHeader} + rows) {
        const QLatin1String cell = header ? QLatin1String("th") : QLatin1String("td");
        table += QStringLiteral("<tr>");
        for (const QString& text : {row.page, row.item, row.value, row.unit})
            table += QStringLiteral("<%1>%2</%1>").arg(cell, html(inert(text)));
        table += QStringLiteral("</tr>");
        header = false;
    }
    return table + QStringLiteral("</table>");
}

void writeDocument(QTextDocument& document, const QList<Row>& rows, const QString& assumptions, const QDateTime& when,
                   const ReportHeader& header)
{
    writeReportDocument(document, title(), when, header, grid(rows), assumptions);
}

QString csvCell(const QString& cell)
{
    std::string field;
    text::appendCsvField(field, inert(cell).toStdString());
    return QString::fromStdString(field);
}

QString valueCells(const QString& value, const model::NumberFormat& format)
{
    if (const auto parts = decimalParts(value, format))
        return QStringLiteral("<td align=\"right\" style=\"padding-right: 0\">%1</td>"
                              "<td align=\"left\" style=\"padding-left: 0\">%2</td>")
            .arg(html(parts->whole), html(parts->decimals));
    return QStringLiteral("<td colspan=\"2\" align=\"left\">%1</td>").arg(html(value));
}

QString rowShade(bool shaded)
{
    return shaded ? QStringLiteral(" bgcolor=\"#eef2f2\"") : QString();
}

void writeReportDocument(QTextDocument& document, const QString& title, const QDateTime& when,
                         const ReportHeader& header, const QString& body, const QString& assumptions)
{
    // The windows' face, sized in points: the document is laid out for paper, not for the screen.
    QFont font(look::sans(10).family());
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    // The assumptions start a page of their own rather than break off under the body.
    document.setHtml(QStringLiteral("<h2>%1</h2><p>%2&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;%3</p>%4%5"
                                    "<h3 style=\"page-break-before: always\">Assumptions</h3>%6")
                         .arg(html(title), html(QStringLiteral("Date: ") + when.date().toString(Qt::ISODate)),
                              html(QStringLiteral("Time: ") + when.time().toString(QStringLiteral("HH:mm"))),
                              headerBlock(header), body, assumptionColumns(assumptions)));
}

QString pageFooter(int page, int pageCount)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
}

} // namespace ui::report
