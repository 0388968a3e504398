/*
 * Reads a PDF's text back as lines through the pdftotext tool, and supplies the font the text jobs
 * print in.
 */
#include "tests/platform/printing_test_support.h"

#include "platform/fonts.h"
#include "tests/support/pdf_tools.h"

namespace print_tests {

QStringList textLines(const QString& pdf, int page)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    QStringList lines = testing_support::runTool(QStringLiteral("pdftotext"), arguments).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    // pdftotext ends a page with a form feed, which sticks to the next page's first line.
    for (QString& line : lines)
        line.remove(QLatin1Char('\f'));
    return lines;
}

QFont sheetFont()
{
    return platform::fontPt(platform::Face::MsSansSerif, 10);
}

} // namespace print_tests
