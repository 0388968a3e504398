#include "ui/calculator/report.h"

#include "ui/look.h"

#include <QStringList>
#include <QTextDocument>

namespace ui::report {

namespace {

const Row kHeader{QStringLiteral("Page"), QStringLiteral("Item"), QStringLiteral("Value"), QStringLiteral("Unit")};

QString oneLine(const QString& cell)
{
    QString text = cell;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString csvCell(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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

// A page's rows as a table of item, value and unit under the page's name.
QString pageTable(const QString& page, const QList<Row>& rows)
{
    QString table = QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"2\">").arg(html(page));
    for (const Row& row : rows) {
        if (row.page != page)
            continue;
        table += QStringLiteral("<tr><td>%1</td><td align=\"right\"><b>%2</b></td><td>%3</td></tr>")
                     .arg(html(row.item), html(row.value), html(row.unit));
    }
    return table + QStringLiteral("</table>");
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
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" style=\"font-size: 7.5pt\"><tr>") +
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

void writeDocument(QTextDocument& document, const QList<Row>& rows, const QString& assumptions, QDate date)
{
    // The windows' face, sized in points: the document is laid out for paper, not for the screen.
    QFont font(look::sans(10).family());
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    QStringList pages;
    for (const Row& row : rows) {
        if (!pages.contains(row.page))
            pages << row.page;
    }
    // The first pages stack in the left column, the last stands alone on the right.
    QString left, right;
    for (const QString& page : pages)
        (page == pages.back() && pages.size() > 1 ? right : left) += pageTable(page, rows);
    document.setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>"
                                    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                    "<td width=\"50%\" valign=\"top\">%3</td><td width=\"50%\" valign=\"top\">%4</td>"
                                    "</tr></table><h3>Assumptions</h3>%5")
                         .arg(html(title()), html(QStringLiteral("Date: ") + date.toString(Qt::ISODate)), left, right,
                              assumptionColumns(assumptions)));
}

} // namespace ui::report
