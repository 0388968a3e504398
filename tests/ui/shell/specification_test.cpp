// The four specification windows, one window type with a row of data each: their sheets, pictures
// and layout, and their printouts to a PDF file and through the default printer.
#include "tests/support/pdf_tools.h"
#include "tests/support/print_outbox.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/specification.h"

#include "content/content.h"
#include "platform/controls.h"
#include "content/settings.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

using testing_support::child;
using testing_support::Shell;

using testing_support::pageCount;
using testing_support::runTool;

namespace {

// A line of text as found on a printed page, in points from the page's top-left corner.
struct PrintedLine {
    // Counted from 1 in what printedLines() returns, so the last line's page can be compared with
    // the document's page count.
    int page = 0;
    double x = 0;
    // The top edge of the line's box, growing down the page.
    double y = 0;
    QString text;
};

// The printed lines in the order they stand on the pages.
QList<PrintedLine> printedLines(const QString& pdf)
{
    QList<PrintedLine> lines;
    // pdftotext writes its layout as XML with page, line and word elements, and the final "-"
    // sends it to standard output.
    QXmlStreamReader xml(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
    int page = 0;
    // Points into the list, whose storage may move when a line is appended, so it is taken anew
    // after each append. It is null until the first line, and a word found before that is passed
    // over.
    PrintedLine* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            lines.append({page, xml.attributes().value(QLatin1String("xMin")).toDouble(),
                          xml.attributes().value(QLatin1String("yMin")).toDouble(), QString()});
            current = &lines.last();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("word") && current) {
            const QString word = xml.readElementText();
            // Words are joined by single spaces, whatever spacing or tabs the source line had.
            // Texts are therefore compared with the simplified() form of the expected line.
            current->text += current->text.isEmpty() ? word : QLatin1Char(' ') + word;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const PrintedLine& a, const PrintedLine& b) {
        // Lines whose tops differ by no more than one point count as level and keep the order
        // pdftotext gave them: 100 and 100.6 stay as found, while 100 sorts before 101.5.
        return a.page != b.page ? a.page < b.page : a.y < b.y - 1;
    });
    return lines;
}

// What a specification printout holds, line by line.
QStringList expectedPrintout(const char* printTitle, const QStringList& sheet)
{
    const content::Settings& maker = content::settings();
    QStringList lines{QString::fromLatin1(printTitle), QString()};
    // For the sheet of 193 lines this makes 202: the title and an empty line, the sheet, two empty
    // lines and five lines on the maker.
    lines << sheet << QString() << QString() << QStringLiteral("Korvex - Veltrix") << maker.street << maker.cityLine
          << maker.printTelephoneAndFaxLine() << maker.webAddress;
    return lines;
}

// Checks a printout against the lines it should hold: the printed lines in order, and between two
// printed lines on one page as many line steps as there are empty lines between them.
void expectPrintoutLines(const QList<PrintedLine>& printed, const QStringList& expected)
{
    // Printed line i belongs to expected row textRows[i]. With a title, an empty line and a text,
    // the rows are 0 and 2, and the gap in the numbers gives the empty lines between them.
    QList<int> textRows; // rows of the expected lines that print something
    for (int row = 0; row < expected.size(); ++row)
        if (!expected[row].trimmed().isEmpty())
            textRows << row;
    // The loops below index both lists with one counter, so they must be equally long. A failed
    // ASSERT leaves this function but not the test that called it.
    ASSERT_EQ(printed.size(), textRows.size());
    for (int i = 0; i < printed.size(); ++i)
        ASSERT_EQ(printed[i].text, expected[textRows[i]].simplified()) << "printed line " << i;

    double pitch = 0; // the step between two adjacent printed lines
    // Takes the first pair that shares a page and has no empty row between. Pairs across a page
    // break or an empty line would give a wrong step.
    for (int i = 1; i < printed.size() && pitch == 0; ++i)
        if (printed[i].page == printed[i - 1].page && textRows[i] == textRows[i - 1] + 1)
            pitch = printed[i].y - printed[i - 1].y;
    ASSERT_GT(pitch, 0);
    for (int i = 1; i < printed.size(); ++i) {
        const int emptyBetween = textRows[i] - textRows[i - 1] - 1;
        if (printed[i].page != printed[i - 1].page) {
            // A new page starts at the top; the empty lines before the first printed one may have
            // gone to either page, and those on the new page move it down by their steps.
            const double stepsDown = (printed[i].y - printed[0].y) / pitch;
            EXPECT_NEAR(stepsDown, std::lround(stepsDown), 0.25) << "a new page starts at the top";
            EXPECT_GE(std::lround(stepsDown), 0) << "a new page starts at the top";
            EXPECT_LE(std::lround(stepsDown), emptyBetween) << "a new page starts at the top";
            continue;
        }
        // A distance of 24 at a step of 12 is two steps, and so one empty line. Rounding absorbs
        // small differences in the measured positions.
        EXPECT_EQ(std::lround((printed[i].y - printed[i - 1].y) / pitch) - 1, emptyBetween)
            << "before \"" << printed[i].text.toStdString() << "\"";
    }
}

struct SpecificationCase {
    const char* instance;
    // The button on ProductForm that opens this window.
    const char* productButton;
    const char* caption;
    const char* sensorControl;
    const char* sensorFile;
    const char* controllerFile;
    const char* sheet;
    int sheetLines;
    // Whether the window opens on the controller picture instead of the sensor picture.
    bool controllerFirst;
    int columnLeft;
    int columnWidth;
};

// The last row differs in more than its names: it has a controller picture of its own, opens on
// it, and has a wider column. The column's right edge is the same in all rows, as 296 + 177 and
// 288 + 185 both make 473.
const SpecificationCase kSpecificationCases[] = {
    {"StavoForm", "BitBtn1", "Korvex - Veltrix  QZR Stavo", "StavoSensor", "stavo_sensor.bmp", "controller.bmp",
     "sheets/stavo.txt", 157, false, 296, 177},
    {"QZRRUMAForm", "BitBtn2", "Korvex - Veltrix  QZR Ruma", "QZRSensor", "ruma_sensor.bmp", "controller.bmp",
     "sheets/ruma.txt", 193, false, 296, 177},
    {"QZRTALNOForm", "BitBtn3", "Korvex - Veltrix  QZR Talno", "TALNOSensor", "talno_sensor.bmp", "controller.bmp",
     "sheets/talno.txt", 191, false, 296, 177},
    {"SeriesMirelForm", "BitBtn4", "Korvex - Veltrix  QZR Mirel/Stavo", "Sensor", "mirel_sensor.bmp",
     "mirel_controller.bmp", "sheets/mirel.txt", 122, true, 288, 185},
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of SpecificationCase. Without it, a failing case would be reported as raw bytes.
void PrintTo(const SpecificationCase& c, std::ostream* os)
{
    *os << c.instance;
}

class SpecificationWindow : public Shell, public ::testing::WithParamInterface<SpecificationCase> {
protected:
    // Takes the user's way, from the start window to the product list and on to the specification.
    // The form is looked up by its instance name afterwards.
    platform::Form* openIt()
    {
        perform("StartUpForm", "BitBtn3");
        perform("ProductForm", GetParam().productButton);
        return form(QString::fromLatin1(GetParam().instance));
    }
};

TEST_P(SpecificationWindow, shows_its_own_sheet_and_pictures_in_its_own_column)
{
    const SpecificationCase& c = GetParam();
    platform::Form* window = openIt();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.caption));

    const QStringList sheet = content::lines(QString::fromLatin1(c.sheet));
    EXPECT_EQ(sheet.size(), c.sheetLines);
    EXPECT_EQ(child<platform::Memo>(window, "Memo1")->lines(), sheet);

    auto* sensor = child<platform::Picture>(window, c.sensorControl);
    auto* controller = child<platform::Picture>(window, "Controller");
    ASSERT_TRUE(sensor && controller);
    // The picture is recognised by its pixel size, which is compared with that of the content file
    // named in the row.
    EXPECT_EQ(sensor->picture().size(), QImage(content::picture(QString::fromLatin1(c.sensorFile))).size());
    EXPECT_EQ(controller->picture().size(), QImage(content::picture(QString::fromLatin1(c.controllerFile))).size());
    EXPECT_FALSE(sensor->picture().isNull());
    EXPECT_TRUE(sensor->hasScaledContents()) << "pictures are stretched to their area";

    // Both pictures fill the same area, so their visibility decides which one is seen. The area
    // ends at 16 + 257 = 273, and the two buttons follow at 280 and 312, with 7 pixels between
    // neighbours.
    const QRect column(c.columnLeft, 16, c.columnWidth, 257);
    EXPECT_EQ(sensor->geometry(), column);
    EXPECT_EQ(controller->geometry(), column);
    EXPECT_EQ(child<QWidget>(window, "BitBtn3")->geometry(), QRect(c.columnLeft, 280, c.columnWidth, 25));
    EXPECT_EQ(child<QWidget>(window, "BitBtn1")->geometry(), QRect(c.columnLeft, 312, c.columnWidth, 25));
}

TEST_P(SpecificationWindow, opens_on_its_first_picture_and_a_second_toggle_restores_it)
{
    const SpecificationCase& c = GetParam();
    platform::Form* window = openIt();
    auto* sensor = child<platform::Picture>(window, c.sensorControl);
    auto* controller = child<platform::Picture>(window, "Controller");
    auto* toggle = child<QPushButton>(window, "BitBtn3");
    ASSERT_TRUE(sensor && controller && toggle);

    // Exactly one of the two pictures is visible, and the button names the other one, the one a
    // click would bring up.
    const auto expectShowing = [&](bool controllerShown) {
        EXPECT_EQ(controller->isVisible(), controllerShown);
        EXPECT_EQ(sensor->isVisible(), !controllerShown);
        EXPECT_EQ(toggle->text(), controllerShown ? QStringLiteral("View Sensor") : QStringLiteral("View Controller"));
    };
    expectShowing(c.controllerFirst);
    QTest::mouseClick(toggle, Qt::LeftButton);
    expectShowing(!c.controllerFirst);
    QTest::mouseClick(toggle, Qt::LeftButton);
    expectShowing(c.controllerFirst);

    // The picture shown survives leaving the window.
    QTest::mouseClick(toggle, Qt::LeftButton);
    perform(c.instance, "BitBtn1");
    // Opened again from the product list. The pointers taken at the start are used once more, so
    // this also relies on the window keeping its controls after it is closed.
    perform("ProductForm", c.productButton);
    expectShowing(!c.controllerFirst);
}

INSTANTIATE_TEST_SUITE_P(EveryAnalyzer, SpecificationWindow, ::testing::ValuesIn(kSpecificationCases),
                         [](const ::testing::TestParamInfo<SpecificationCase>& info) {
                             // The instance becomes part of the test's name, where GoogleTest
                             // accepts letters, digits and underscores, so a new row needs an
                             // instance name of that form.
                             return std::string(info.param.instance);
                         });

TEST(SpecificationWindows, the_window_table_gives_each_instance_its_print_title_in_upper_case)
{
    const auto& rows = ui::specificationWindows();
    const char* titles[] = {"QZR STAVO", "QZR RUMA", "QZR TALNO", "QZR MIREL/STAVO"};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Titles are matched by position, so the order of the table counts. The comparison is of
        // the characters, not of the pointers.
        EXPECT_STREQ(rows[i].printTitle, titles[i]);
        // The title is the product name of the caption, after the family prefix, in upper case.
        EXPECT_TRUE(QString::fromLatin1(rows[i].caption).toUpper().endsWith(QString::fromLatin1(rows[i].printTitle)));
    }
}

// --- Specification printouts --------------------------------------------------------------------

class SpecificationPrintout : public Shell {
protected:
    platform::Form* openRuma()
    {
        perform("StartUpForm", "BitBtn3");
        perform("ProductForm", "BitBtn2");
        return set->QZRRUMAForm;
    }
    QStringList rumaSheet() const { return content::lines(QStringLiteral("sheets/ruma.txt")); }
};

TEST_F(SpecificationPrintout, ruma_sheet_prints_as_title_blank_sheet_two_blanks_and_the_maker_in_202_lines)
{
    platform::Form* window = openRuma();
    const QString pdf = printToPdf();
    perform("QZRRUMAForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    // Printing must leave the window open.
    ASSERT_TRUE(window->isVisible());

    const QStringList expected = expectedPrintout("QZR RUMA", rumaSheet());
    ASSERT_EQ(expected.size(), 202);
    const QList<PrintedLine> printed = printedLines(pdf);
    expectPrintoutLines(printed, expected);
    // Needed although the lines were just checked: a failure inside expectPrintoutLines() does not
    // end this test, and last() must not be called on an empty list.
    ASSERT_FALSE(printed.isEmpty());
    // The last printed line stands on the last page, so no blank page follows it.
    EXPECT_EQ(pageCount(pdf), printed.last().page);
    EXPECT_GT(printed.last().page, 1) << "202 lines at 10 point fill more than one page";
}

TEST_F(SpecificationPrintout, a_tab_led_sheet_line_prints_indented_to_the_first_tab_position)
{
    platform::Form* window = openRuma();
    const QString pdf = printToPdf();
    perform("QZRRUMAForm", "BitBtn2");
    const QList<PrintedLine> printed = printedLines(pdf);
    const QStringList sheet = rumaSheet();
    const auto tabLed = std::find_if(sheet.begin(), sheet.end(), [](const QString& l) { return l.startsWith('\t'); });
    ASSERT_NE(tabLed, sheet.end());
    // The tab does not survive in the extracted text, so the line is found by its words and the
    // indent is measured from its x position.
    const auto line = std::find_if(printed.begin(), printed.end(),
                                   [&](const PrintedLine& p) { return p.text == tabLed->simplified(); });
    ASSERT_NE(line, printed.end());

    // Eight average characters of the sheet's font (the memo's, which the printout copies), in points.
    const double tabPoints =
        8 * QFontMetricsF(child<platform::Memo>(window, "Memo1")->font()).averageCharWidth() * 72.0 / 96.0;
    EXPECT_NEAR(line->x - printed.first().x, tabPoints, tabPoints * 0.15);
}

TEST_F(SpecificationPrintout, the_printout_is_the_same_whichever_picture_shows_and_wherever_the_sheet_is_scrolled)
{
    platform::Form* window = openRuma();
    // The two printouts get different file names, so the second does not overwrite the first
    // before they are compared.
    const QString before = printToPdf(QStringLiteral("before.pdf"));
    perform("QZRRUMAForm", "BitBtn2");
    QTest::mouseClick(child<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    auto* memo = child<platform::Memo>(window, "Memo1");
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    const QString after = printToPdf(QStringLiteral("after.pdf"));
    perform("QZRRUMAForm", "BitBtn2");

    const auto a = printedLines(before);
    const auto b = printedLines(after);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].page, b[i].page);
        // Exact equality is meant: both positions are read from the output of the same tool, so
        // the same layout gives the same numbers.
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
    }
}

// The printout through the system's default printer, as the user gets it.
TEST_F(SpecificationPrintout, ruma_sheet_arrives_from_the_default_printer_with_its_202_lines)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const testing_support::PrintOutbox outbox;

    openRuma();
    perform("QZRRUMAForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();

    const QStringList expected = expectedPrintout("QZR RUMA", rumaSheet());
    QList<PrintedLine> printed;
    // Other tests may print at the same time: ours is the one with our first and last lines.
    outbox.awaitDelivery([&](const QString& path) {
        const auto lines = printedLines(path);
        // The emptiness test stands first, because first() and last() need at least one line. The
        // title and the web address frame the printout, so a document cut off before its last line
        // is not taken for ours.
        if (lines.isEmpty() || lines.first().text != expected.first() || lines.last().text != expected.last())
            return false;
        // Filled for the accepted document alone, so an empty list after the wait means that none
        // matched.
        printed = lines;
        return true;
    });
    ASSERT_FALSE(printed.isEmpty()) << "no printout arrived\n"
                                    << testing_support::PrintOutbox::queueState().toStdString();
    expectPrintoutLines(printed, expected);
}

} // namespace
