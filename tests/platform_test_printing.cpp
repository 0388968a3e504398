// Printing: the text channel's layout read back from a PDF file, window images and text jobs end
// to end through the system's default printer (a PDF queue of the local printing system, set up by
// scripts/setup-pdf-printer.sh), and the errors when a job cannot be started.
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/printing.h"
#include "tests/pdf_tools.h"
#include "tests/platform_test_support.h"
#include "tests/print_outbox.h"
#include "tests/ui_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

using namespace platform;
using testing_support::pageCount;
using testing_support::runTool;

namespace {

QStringList textLines(const QString& pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    QStringList lines = runTool(QStringLiteral("pdftotext"), arguments).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    for (QString& line : lines)
        line.remove(QLatin1Char('\f'));
    return lines;
}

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
    QPrinter printer{QPrinter::HighResolution};
    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(false);
    }
    double pointsPerDot() const { return 72.0 / printer.resolution(); }
    QRect printable() const { return printer.pageLayout().paintRectPixels(printer.resolution()); }
    // A font sized in pixels on the 96 dpi screen prints at the same size in points.
    QFontMetrics metrics(const QFont& font)
    {
        QFont printed(font, &printer);
        printed.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
        return QFontMetrics(printed, &printer);
    }
};

QFont sheetFont()
{
    return fontPt(Face::MsSansSerif, 10);
}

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
    const QFontMetrics metrics = reference.metrics(sheetFont());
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

    const QFontMetrics metrics = reference.metrics(sheetFont());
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

    const QFontMetrics metrics = reference.metrics(sheetFont());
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
    const double tab = 8 * reference.metrics(sheetFont()).averageCharWidth() * reference.pointsPerDot();
    EXPECT_NEAR(indented->xMin - left->xMin, tab, 0.5);
    EXPECT_NEAR(second->xMin - left->xMin, tab, 0.5);
    EXPECT_NEAR(twice->xMin - left->xMin, 2 * tab, 0.5);
}

namespace {

class PrintJobs : public testing_support::WindowTest {};

// A window's client area with something drawn in it, at its designed size.
std::unique_ptr<Form> windowToPrint()
{
    // A size of its own, so that its printout is told apart from the windows' printouts of other tests.
    auto window = std::make_unique<Form>(QStringLiteral("Printed"), QStringLiteral("Printed"), QSize(481, 322),
                                         Form::Border::Fixed, Qt::lightGray);
    auto* label = new Label(window->client(), QStringLiteral("Label1"), QStringLiteral("Efficiency"));
    place(label, 10, 10, 200, 20);
    return window;
}

} // namespace

TEST_F(PrintJobs, a_second_job_is_refused_while_one_is_running_and_allowed_once_it_is_closed)
{
    printToPdf(QStringLiteral("first.pdf"));
    const auto window = windowToPrint();
    std::optional<TextPrintChannel> running;
    running.emplace();
    running->writeLine(QStringLiteral("Running"));

    printToPdf(QStringLiteral("second.pdf"));
    EXPECT_FALSE(guarded([&] { printWindowImage(window->client()); }));
    EXPECT_FALSE(guarded([] { TextPrintChannel another; }));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("in progress"))) << errors[0].toStdString();
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_FALSE(QFileInfo::exists(tempDir.filePath(QStringLiteral("second.pdf"))));

    running->close();
    // A closed channel takes no more text and ends nothing twice.
    running->setFont(sheetFont());
    running->writeLine(QStringLiteral("Late"));
    running.reset();
    EXPECT_TRUE(guarded([&] { printWindowImage(window->client()); }));
    EXPECT_TRUE(QFileInfo::exists(tempDir.filePath(QStringLiteral("second.pdf"))));
    EXPECT_EQ(textLines(tempDir.filePath(QStringLiteral("first.pdf"))), QStringList{QStringLiteral("Running")});
}

namespace {

class DefaultPrinter : public testing_support::WindowTest {};

} // namespace

TEST_F(DefaultPrinter, a_window_image_arrives_as_one_page_at_its_size_on_screen)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const auto window = windowToPrint();
    const testing_support::PrintOutbox outbox;
    ASSERT_TRUE(guarded([&] { printWindowImage(window->client()); })) << lastError().toStdString();

    // pdfimages lists: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    QStringList image;
    const QString pdf = outbox.awaitDelivery([&image](const QString& path) {
        for (const QString& line : runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split('\n')) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() > 13 && columns[3] == QLatin1String("481") && columns[4] == QLatin1String("322")) {
                image = columns;
                return true;
            }
        }
        return false;
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF with the window's image arrived within "
                                << testing_support::PrintOutbox::kDeliverySeconds << " s\n"
                                << testing_support::PrintOutbox::queueState().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
    // 481 x 322 pixels at 96 per inch: 5.01 x 3.35 inches on paper, the size on screen.
    EXPECT_NEAR(image[12].toDouble(), 96.0, 1.0) << image.join(' ').toStdString();
    EXPECT_NEAR(image[13].toDouble(), 96.0, 1.0) << image.join(' ').toStdString();
}

TEST_F(DefaultPrinter, a_text_job_arrives_with_every_line_over_several_pages)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Sheet %1 line %2").arg(token).arg(i);
    const testing_support::PrintOutbox outbox;
    int pages = 0;
    ASSERT_TRUE(guarded([&] {
        TextPrintChannel channel;
        channel.setFont(sheetFont());
        for (const QString& line : lines)
            channel.writeLine(line);
        pages = channel.pageCount();
        channel.close();
    })) << lastError().toStdString();

    const QString pdf =
        outbox.awaitDelivery([&token](const QString& path) { return textLines(path).join('\n').contains(token); });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF with the text job arrived within "
                                << testing_support::PrintOutbox::kDeliverySeconds << " s\n"
                                << testing_support::PrintOutbox::queueState().toStdString();
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pageCount(pdf), pages);
    EXPECT_EQ(textLines(pdf), lines);
}

// The child process of the test below: a program that prints while the system has no default
// printer. It writes the messages of its error box to standard output.
int platform_tests::printWithoutDefaultPrinter(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    setErrorSinkForTesting([&out](const QString& message) { out << message << '\n'; });
    const auto window = windowToPrint();
    const bool imagePrinted = guarded([&] { printWindowImage(window->client()); });
    const bool textPrinted = guarded([] {
        TextPrintChannel channel;
        channel.writeLine(QStringLiteral("nothing"));
    });
    return imagePrinted || textPrinted ? 1 : 0;
}

TEST_F(PrintJobs, without_a_default_printer_printing_shows_a_clear_error_and_prints_nothing)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A printing system that cannot be reached has no default printer.
    environment.insert(QStringLiteral("CUPS_SERVER"), tempDir.filePath(QStringLiteral("no-printing-system")));
    environment.remove(QStringLiteral("PRINTER"));
    environment.remove(QStringLiteral("LPDEST"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(platform_tests::kPrintWithoutDefaultPrinter)});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child process did not end";
    const QStringList messages = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(child.exitCode(), 0) << "a job was started without a default printer";
    ASSERT_EQ(messages.size(), 2) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("no default printer"))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], messages[0]);
}
