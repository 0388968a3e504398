// Printing laid out on the page: the text channel's lines, pages, wide lines, tabs and font size,
// read back from a PDF file, and the point size a window's font prints at.
#include "platform/fonts.h"
#include "platform/printing.h"
#include "tests/platform/printing_test_support.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/ui_fixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

using namespace platform;
using namespace print_tests;
using testing_support::pageCount;
using testing_support::runTool;

namespace {

// A printed word with its box in points from the top-left corner of its page.
struct Word {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

QList<Word> words(const QString& pdf)
{
    QList<Word> result;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto attributes = xml.attributes();
            Word word;
            word.page = page;
            word.xMin = attributes.value(QLatin1String("xMin")).toDouble();
            word.yMin = attributes.value(QLatin1String("yMin")).toDouble();
            word.xMax = attributes.value(QLatin1String("xMax")).toDouble();
            word.yMax = attributes.value(QLatin1String("yMax")).toDouble();
            word.text = xml.readElementText();
            result << word;
        }
    }
    return result;
}

std::optional<Word> findWord(const QList<Word>& all, const QString& text)
{
    for (const Word& word : all)
        if (word.text == text)
            return word;
    return std::nullopt;
}

// The printer the text channel draws on when it prints to a PDF file, for its resolution, page and
// font metrics.
struct PdfPrinter {
    // The channel prints at 1440 dots per inch: 20 dots a point.
    static constexpr int kDotsPerInch = 1440;
    QPrinter printer{QPrinter::HighResolution};
    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kDotsPerInch);
        printer.setFullPage(false);
    }
    double pointsPerDot() const { return 72.0 / printer.resolution(); }
    QRect printable() const { return printer.pageLayout().paintRectPixels(printer.resolution()); }
    // The sheet's font, MS Sans Serif 10 point, prints at 10 points.
    QFontMetrics sheetMetrics()
    {
        QFont printed(fontPt(Face::MsSansSerif, 10), &printer);
        printed.setPointSizeF(10);
        return QFontMetrics(printed, &printer);
    }
};

class TextChannelLayout : public testing_support::WindowTest {
protected:
    // Prints the lines through the channel into a PDF file and returns the file.
    QString print(const QStringList& lines)
    {
        const QString pdf = printToPdf();
        TextPrintChannel channel;
        channel.setFont(sheetFont());
        for (const QString& line : lines)
            channel.writeLine(line);
        channel.close();
        return pdf;
    }
    PdfPrinter reference;
};

} // namespace

TEST_F(TextChannelLayout, lines_follow_each_other_at_the_text_height_plus_two_printer_dots)
{
    const QList<Word> printed =
        words(print({QStringLiteral("First"), QStringLiteral("Second"), QString(), QStringLiteral("Fourth")}));
    const auto first = findWord(printed, QStringLiteral("First"));
    const auto second = findWord(printed, QStringLiteral("Second"));
    const auto fourth = findWord(printed, QStringLiteral("Fourth"));
    ASSERT_TRUE(first && second && fourth);
    const QFontMetrics metrics = reference.sheetMetrics();
    const double pitch = (metrics.height() + 2) * reference.pointsPerDot();
    const double emptyLine = metrics.height() * reference.pointsPerDot();
    EXPECT_NEAR(second->yMin - first->yMin, pitch, 0.05);
    // An empty line advances by the character height alone.
    EXPECT_NEAR(fourth->yMin - second->yMin, pitch + emptyLine, 0.05);
    EXPECT_NEAR(first->xMin, second->xMin, 0.5);
}

TEST_F(TextChannelLayout, a_new_page_starts_when_the_next_line_would_start_below_the_page_height_less_two_pitches)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString pdf = print(lines);
    const QList<Word> printed = words(pdf);
    ASSERT_EQ(printed.size(), 150);

    const QFontMetrics metrics = reference.sheetMetrics();
    const double pitch = (metrics.height() + 2) * reference.pointsPerDot();
    const double lastStart = reference.printable().height() * reference.pointsPerDot() - 2 * pitch;
    for (int i = 0; i < printed.size(); ++i)
        EXPECT_EQ(printed[i].text, lines[i]);
    const int pages = printed.last().page;
    // Per page: every line starts no lower than the limit, and the line after the page's last one
    // would have started below it.
    for (int page = 1; page <= pages; ++page) {
        QList<Word> onPage;
        for (const Word& word : printed)
            if (word.page == page)
                onPage << word;
        const double offset = onPage.last().yMin - onPage.first().yMin;
        EXPECT_LE(offset, lastStart + 0.05) << "page " << page;
        if (page < pages) {
            EXPECT_GT(offset + pitch, lastStart - 0.05) << "page " << page << " ended early";
        }
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pageCount(pdf), pages);
}

TEST_F(TextChannelLayout, a_line_wider_than_the_page_is_broken_after_the_last_character_that_fits)
{
    QString longLine;
    while (longLine.size() < 400)
        longLine += QStringLiteral("0123456789");
    const QList<Word> printed = words(print({longLine, QStringLiteral("After")}));
    ASSERT_GE(printed.size(), 3);
    QString joined;
    int pieces = 0;
    for (const Word& word : printed) {
        if (word.text == QStringLiteral("After"))
            break;
        joined += word.text;
        ++pieces;
    }
    EXPECT_EQ(joined, longLine);
    EXPECT_GE(pieces, 2);

    const QFontMetrics metrics = reference.sheetMetrics();
    const int width = reference.printable().width();
    const qsizetype fitted = printed.first().text.size();
    EXPECT_LE(metrics.horizontalAdvance(longLine.left(fitted)), width);
    EXPECT_GT(metrics.horizontalAdvance(longLine.left(fitted + 1)), width);
    // The continuation starts at the left edge, one pitch lower.
    EXPECT_NEAR(printed[1].xMin, printed[0].xMin, 0.5);
    EXPECT_NEAR(printed[1].yMin - printed[0].yMin, (metrics.height() + 2) * reference.pointsPerDot(), 0.05);
}

TEST_F(TextChannelLayout, a_tab_moves_to_the_next_multiple_of_eight_average_character_widths)
{
    const QList<Word> printed = words(print({QStringLiteral("Left"), QStringLiteral("\tIndented"),
                                             QStringLiteral("ab\tSecond"), QStringLiteral("\t\tTwice")}));
    const auto left = findWord(printed, QStringLiteral("Left"));
    const auto indented = findWord(printed, QStringLiteral("Indented"));
    const auto second = findWord(printed, QStringLiteral("Second"));
    const auto twice = findWord(printed, QStringLiteral("Twice"));
    ASSERT_TRUE(left && indented && second && twice);
    const double tab = 8 * reference.sheetMetrics().averageCharWidth() * reference.pointsPerDot();
    EXPECT_NEAR(indented->xMin - left->xMin, tab, 0.5);
    EXPECT_NEAR(second->xMin - left->xMin, tab, 0.5);
    EXPECT_NEAR(twice->xMin - left->xMin, 2 * tab, 0.5);
}

namespace {

// The size of every font that the PDF's pages set, in points: each operand of the font operator
// Tf, times the scale of the page's coordinate system (the cm operator that starts the page).
QList<double> printedFontSizes(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    static const QRegularExpression streamStart(QStringLiteral("stream\r?\n"));
    static const QRegularExpression scale(QStringLiteral("([0-9.]+) 0 0 -?[0-9.]+ -?[0-9.]+ -?[0-9.]+ cm"));
    static const QRegularExpression font(QStringLiteral("/F\\d+ ([0-9.]+) Tf"));
    const QString text = QString::fromLatin1(data); // one character a byte: positions agree
    QList<double> sizes;
    for (auto start = streamStart.globalMatch(text); start.hasNext();) {
        const auto match = start.next();
        if (match.capturedStart() > 0 && text[match.capturedStart() - 1] == QLatin1Char('d'))
            continue; // "endstream"
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = data.indexOf("endstream", begin);
        if (end < 0)
            break;
        QByteArray packed = data.mid(begin, end - begin);
        if (packed.isEmpty() || quint8(packed[0]) != 0x78)
            continue; // not a zlib stream
        // qUncompress wants the unpacked size ahead of the zlib data; a generous guess will do.
        const quint32 guess = quint32(std::max<qsizetype>(packed.size() * 50, 1 << 16));
        packed.prepend(char(guess & 0xff))
            .prepend(char((guess >> 8) & 0xff))
            .prepend(char((guess >> 16) & 0xff))
            .prepend(char(guess >> 24));
        const QString content = QString::fromLatin1(qUncompress(packed));
        const auto pageScale = scale.match(content);
        if (!pageScale.hasMatch())
            continue;
        for (auto size = font.globalMatch(content); size.hasNext();)
            sizes << size.next().captured(1).toDouble() * pageScale.captured(1).toDouble();
    }
    return sizes;
}

} // namespace

TEST_F(TextChannelLayout, text_prints_at_its_point_size_the_sheet_font_at_10_points)
{
    const struct {
        const char* name;
        QFont font;
        double points;
    } cases[] = {
        {"sheet font, MS Sans Serif 10 point", sheetFont(), 10},
        {"8 point", fontPt(Face::Arial, 8), 8},
        {"12 point bold", fontPt(Face::MsSansSerif, 12, true), 12},
        {"14 pixels, no whole point size", fontPx(Face::Arial, 14), 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = printToPdf(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.name).left(8)));
        TextPrintChannel channel;
        channel.setFont(c.font);
        channel.writeLine(QStringLiteral("Sized"));
        channel.writeLine(QStringLiteral("Twice"));
        channel.close();
        const QList<double> sizes = printedFontSizes(pdf);
        ASSERT_FALSE(sizes.isEmpty()) << "no font operator found";
        for (const double size : sizes)
            EXPECT_NEAR(size, c.points, 0.001);
    }
}

TEST(PrintedPointSize, fonts_given_in_points_print_at_those_points_and_others_at_their_size_on_screen)
{
    QFont pointSized(QStringLiteral("Liberation Sans"));
    pointSized.setPointSizeF(9.5);
    const struct {
        QFont font;
        double points;
    } cases[] = {
        {fontPt(Face::MsSansSerif, 7), 7},
        {fontPt(Face::MsSansSerif, 8), 8},
        {fontPt(Face::MsSansSerif, 10), 10},
        {fontPt(Face::ArialBlack, 12), 12},
        {fontPx(Face::Arial, 14), 10.5},
        {fontPx(Face::Arial, 6), 4.5},
        {pointSized, 9.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(printedPointSize(c.font), c.points)
            << c.font.pixelSize() << " px, " << c.font.pointSizeF() << " pt";
}
