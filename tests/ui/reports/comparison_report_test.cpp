// The before-and-after report: the PDF a service company hands its client, read back as its reader
// sees it through poppler's pdftotext, and the CSV beside it byte for byte.
#include "tests/support/pdf_tools.h"
#include "tests/support/ui_fixture.h"

#include "platform/saving.h"
#include "ui/reports/comparison_report.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

using namespace testing_support;
using ui::report::Comparison;
using ui::report::ComparisonRow;

namespace {

// A printed word with its box in points from the top-left corner of its page.
struct Word {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double height() const { return yMax - yMin; }
};

struct Page {
    double width = 0;
    QList<Word> words;
};

// Every word of the PDF with its box, page by page, as pdftotext -bbox writes them.
QList<Page> pages(const QString& pdf)
{
    QList<Page> result;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            result << Page{attributes.value(QLatin1String("width")).toDouble(), {}};
        } else if (xml.name() == QLatin1String("word") && !result.isEmpty()) {
            Word word;
            word.page = static_cast<int>(result.size());
            word.xMin = attributes.value(QLatin1String("xMin")).toDouble();
            word.yMin = attributes.value(QLatin1String("yMin")).toDouble();
            word.xMax = attributes.value(QLatin1String("xMax")).toDouble();
            word.yMax = attributes.value(QLatin1String("yMax")).toDouble();
            word.text = xml.readElementText();
            result.back().words << word;
        }
    }
    return result;
}

// The one word of a page with this text; fails the test when there is none or more than one.
std::optional<Word> only(const Page& page, const QString& text)
{
    std::optional<Word> found;
    int count = 0;
    for (const Word& word : page.words) {
        if (word.text == text) {
            found = word;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << text.toStdString();
    return count == 1 ? found : std::nullopt;
}

// The words a text is printed as, in the page's order: its words, or the pieces a line break
// split one into. Words of other texts in between (another cell of the row) are passed over.
QList<Word> wordsOf(const Page& page, const QString& text)
{
    QList<Word> found;
    QString rest = text;
    rest.remove(QLatin1Char(' '));
    for (const Word& word : page.words) {
        if (!rest.isEmpty() && !word.text.isEmpty() && rest.startsWith(word.text)) {
            found << word;
            rest.remove(0, word.text.size());
        }
    }
    EXPECT_TRUE(rest.isEmpty()) << text.toStdString() << ": not found from " << rest.toStdString();
    return found;
}

const QDateTime kWhen(QDate(2026, 12, 15), QTime(16, 45));

// Numbered as the calculator's assumptions are, so that they fill the two columns.
const QString kAssumptions = QStringLiteral("1. All gas concentrations are on a wet basis unless marked dry.\n"
                                            "2. The fuel's analysis is the typical one of its kind.\n"
                                            "3. The humidity the excess air brings in is neglected.\n"
                                            "4. Losses through the boiler's casing are not counted.");

// A tune-up of one boiler: oxygen down, efficiency up, a year's fuel and its cost down. Every
// number is a word of its own on the page, so that its box can be found.
Comparison tuneUp()
{
    Comparison comparison;
    comparison.header = {QStringLiteral("Northside School"), QStringLiteral("Boiler 2"), QStringLiteral("City Schools"),
                         QStringLiteral("J. Rivera")};
    comparison.firstTitle = QStringLiteral("before, 15 Dec 2026 14:03");
    comparison.secondTitle = QStringLiteral("after, 15 Dec 2026 16:40");
    comparison.rows = {
        {QStringLiteral("Fuel"), QStringLiteral("Natural Gas"), QStringLiteral("Natural Gas"), {}, {}},
        {QStringLiteral("Flue Gas Temperature"), QStringLiteral("600"), QStringLiteral("450"),
         QStringLiteral("Degrees F"), QStringLiteral("-150")},
        {QStringLiteral("Percent Oxygen"), QStringLiteral("10.00"), QStringLiteral("3.00"), QStringLiteral("%"),
         QStringLiteral("-7.00")},
        {QStringLiteral("Combustibles"), {}, QStringLiteral("200"), QStringLiteral("PPM"), {}},
        {QStringLiteral("Efficiency"), QStringLiteral("69.8"), QStringLiteral("77.5"), QStringLiteral("%"),
         QStringLiteral("7.7")},
        {QStringLiteral("Annual Fuel Consumption"), QStringLiteral("134,283,668"), QStringLiteral("120,941,935"),
         QStringLiteral("cu. ft."), QStringLiteral("-13,341,733")},
        {QStringLiteral("Annual Fuel Cost"), QStringLiteral("671,418"), QStringLiteral("604,710"), QStringLiteral("$"),
         QStringLiteral("-66,708")},
    };
    comparison.savings = QStringLiteral("$66,708");
    comparison.savingsBasis =
        QStringLiteral("The cost of a year's fuel at the first reading's efficiency less its cost "
                       "at the second's, for 8000 hours a year at $5.00 per 1000 cu. ft.");
    return comparison;
}

class ComparisonReportTest : public WindowTest {
protected:
    // The report as the readings window saves it.
    QString savePdf(const Comparison& comparison, const QString& name)
    {
        QTextDocument document;
        ui::report::writeComparisonDocument(document, comparison, kAssumptions, kWhen);
        const QString file = tempDir.filePath(name);
        platform::writeWhole(
            {{file, platform::pdfOf(document, ui::report::comparisonTitle(), ui::report::pageFooter)}});
        return file;
    }

    static QString layoutText(const QString& pdf, int page = 0)
    {
        QStringList arguments{QStringLiteral("-layout")};
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        return runTool(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    }
};

// The title, the time the report was made, the header block, a row per item with both sides'
// values, the unit and the difference in that order, the savings with their basis; the assumptions
// on a page of their own, smaller; a page number at the foot of every page.
TEST_F(ComparisonReportTest, the_pdf_shows_both_readings_side_by_side_with_the_differences_and_the_savings)
{
    const QString pdf = savePdf(tuneUp(), QStringLiteral("tune-up.pdf"));
    ASSERT_EQ(pageCount(pdf), 2);
    EXPECT_TRUE(
        runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Title:\\s+Before and After Report")));

    const QString first = layoutText(pdf, 1);
    for (const char* expected :
         {R"(^\s*Before and After Report\s*$)", R"(Date: 2026-12-15\s+Time: 16:45)", R"(Site:\s+Northside School)",
          R"(Client:\s+City Schools)", R"(Boiler:\s+Boiler 2)", R"(Technician:\s+J\. Rivera)",
          R"(^\s*Item\s+.*Unit\s+Difference\s*$)", R"(Fuel\s+Natural Gas\s+Natural Gas\s*$)",
          R"(Flue Gas Temperature\s+600\s+450\s+Degrees F\s+-150\s*$)",
          R"(Percent Oxygen\s+10\.00\s+3\.00\s+%\s+-7\.00\s*$)", R"(Combustibles\s+200\s+PPM\s*$)",
          R"(Efficiency\s+69\.8\s+77\.5\s+%\s+7\.7\s*$)",
          R"(Annual Fuel Consumption\s+134,283,668\s+120,941,935\s+cu\. ft\.\s+-13,341,733\s*$)",
          R"(Annual Fuel Cost\s+671,418\s+604,710\s+\$\s+-66,708\s*$)", R"(Annual Fuel Savings:\s+\$66,708\s*$)",
          R"(Page 1 of 2)"}) {
        const QRegularExpression line(QString::fromUtf8(expected), QRegularExpression::MultilineOption);
        EXPECT_TRUE(first.contains(line)) << expected << "\n" << first.toStdString();
    }
    // The basis is a sentence of its own, whichever lines it wraps over.
    EXPECT_TRUE(first.simplified().contains(tuneUp().savingsBasis)) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Assumptions"))) << "the assumptions start a page of their own";

    const QString second = layoutText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Assumptions"))) << second.toStdString();
    EXPECT_TRUE(second.simplified().contains(QStringLiteral("The humidity the excess air brings in is neglected.")))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 2"))) << second.toStdString();

    // The side titles head their columns: each over its own side's values, the first left of the
    // second, both between the items and the units, above the first row.
    const QList<Page> all = pages(pdf);
    ASSERT_EQ(all.size(), 2);
    const Page& page = all[0];
    const auto item = only(page, QStringLiteral("Item"));
    const auto unit = only(page, QStringLiteral("Unit"));
    ASSERT_TRUE(item && unit);
    // The first row's top: its item, "Fuel", the highest of the page's words "Fuel".
    double firstRow = page.width;
    for (const Word& word : page.words)
        firstRow = word.text == QLatin1String("Fuel") ? std::min(firstRow, word.yMin) : firstRow;
    const struct {
        QString title;
        QString value;
    } sides[] = {{tuneUp().firstTitle, QStringLiteral("69.8")}, {tuneUp().secondTitle, QStringLiteral("77.5")}};
    double previousRight = item->xMax;
    for (const auto& side : sides) {
        SCOPED_TRACE(side.title.toStdString());
        const QList<Word> title = wordsOf(page, side.title);
        const auto value = only(page, side.value);
        ASSERT_TRUE(!title.isEmpty() && value);
        double left = title.front().xMin, right = title.front().xMax;
        for (const Word& word : title) {
            left = std::min(left, word.xMin);
            right = std::max(right, word.xMax);
            EXPECT_LT(word.yMax, firstRow) << word.text.toStdString() << " above the first row";
        }
        EXPECT_GT(left, previousRight) << "right of the column before";
        EXPECT_LT(right, unit->xMin) << "left of the units";
        const double middle = (value->xMin + value->xMax) / 2;
        EXPECT_TRUE(left < middle && middle < right) << "over its values";
        previousRight = right;
    }

    // The assumptions at 8.5 points beside the grid's 10.
    const auto gridWord = only(page, QStringLiteral("Combustibles"));
    const auto assumptionWord = only(all[1], QStringLiteral("humidity"));
    ASSERT_TRUE(gridWord && assumptionWord);
    EXPECT_NEAR(assumptionWord->height() / gridWord->height(), 8.5 / 10, 0.04);
}

// Each column's values line up on their decimal sign, whatever their number of decimals, and the
// columns stand in the grid's order: the first side, the second, the unit, the difference.
TEST_F(ComparisonReportTest, the_values_of_each_column_line_up_on_their_decimal_sign)
{
    const QList<Page> all = pages(savePdf(tuneUp(), QStringLiteral("tune-up.pdf")));
    ASSERT_FALSE(all.isEmpty());
    const Page& page = all[0];
    const auto rightEdge = [&](const QString& number) {
        const auto word = only(page, number);
        return word ? word->xMax : -1.0;
    };
    // By column, then by decimals: none, one, two.
    const std::vector<std::vector<std::vector<QString>>> columns = {
        {{"600", "134,283,668", "671,418"}, {"69.8"}, {"10.00"}},
        {{"450", "200", "120,941,935", "604,710"}, {"77.5"}, {"3.00"}},
        {{"-150", "-13,341,733", "-66,708"}, {"7.7"}, {"-7.00"}},
    };
    double previousColumn = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        std::vector<double> edges;
        for (const auto& numbers : columns[column]) {
            edges.push_back(rightEdge(numbers.front()));
            for (const QString& number : numbers)
                EXPECT_NEAR(rightEdge(number), edges.back(), 0.5) << number.toStdString();
        }
        EXPECT_GT(edges[1], edges[0] + 3) << "one decimal reaches past the whole numbers";
        EXPECT_GT(edges[2], edges[1] + 2) << "two decimals reach past one";
        EXPECT_GT(edges[0], previousColumn + 20) << "right of the column before";
        previousColumn = edges[2];
    }
    const auto degrees = only(page, QStringLiteral("Degrees"));
    ASSERT_TRUE(degrees);
    EXPECT_GT(degrees->xMin, rightEdge(QStringLiteral("3.00"))) << "the unit after the second side";
    EXPECT_LT(degrees->xMax, rightEdge(QStringLiteral("-150")) - 10) << "the unit before the difference";
}

// A grid too long for its page goes on over the next under the same headings, every row whole on
// one page or the other.
TEST_F(ComparisonReportTest, a_grid_longer_than_a_page_repeats_its_headings_on_the_next)
{
    Comparison comparison = tuneUp();
    for (int i = 1; i <= 60; ++i)
        comparison.rows << ComparisonRow{QStringLiteral("Reading %1").arg(i), QString::number(i),
                                         QString::number(i + 1), QStringLiteral("%"), QStringLiteral("1")};
    const QString pdf = savePdf(comparison, QStringLiteral("long.pdf"));
    ASSERT_EQ(pageCount(pdf), 3);
    const QString first = layoutText(pdf, 1), second = layoutText(pdf, 2);
    const QRegularExpression headings(QStringLiteral("^\\s*Item\\s+.*Unit\\s+Difference\\s*$"),
                                      QRegularExpression::MultilineOption);
    EXPECT_TRUE(first.contains(headings)) << first.toStdString();
    EXPECT_TRUE(second.contains(headings)) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("before, 15 Dec 2026"))) << second.toStdString();
    for (int i = 1; i <= 60; ++i) {
        const QRegularExpression row(QStringLiteral("^Reading %1\\s+%1\\s+%2\\s+%\\s+1\\s*$").arg(i).arg(i + 1),
                                     QRegularExpression::MultilineOption);
        EXPECT_NE(first.contains(row), second.contains(row)) << "Reading " << i;
    }
    EXPECT_TRUE(second.contains(QStringLiteral("Annual Fuel Savings"))) << second.toStdString();
    EXPECT_TRUE(layoutText(pdf, 3).contains(QStringLiteral("Assumptions")));
}

// Names come from whoever typed them: markup stays text, a right-to-left name reads in its own
// order, and a name too long for its line wraps within the page rather than pushing the grid off it.
TEST_F(ComparisonReportTest, typed_names_are_text_and_stay_within_the_page)
{
    const QString longName = QStringLiteral("Consolidated Independent School District Central Heating Plant, "
                                            "Boiler House Number Two at the West Wing of the Main Campus");
    const QString unbroken = QStringLiteral("WestWingBoilerHouseOfTheConsolidatedIndependentSchoolDistrictNorthCampus");
    const struct {
        const char* what;
        void (*set)(Comparison&, const QString&);
        QString name;
    } cases[] = {
        {"markup in the client", [](Comparison& c, const QString& n) { c.header.client = n; },
         QStringLiteral("<b>Smith & Sons</b>")},
        {"markup in a side title", [](Comparison& c, const QString& n) { c.firstTitle = n; },
         QStringLiteral("<i>before</i> &amp;")},
        {"markup in an item", [](Comparison& c, const QString& n) { c.rows[0].item = n; },
         QStringLiteral("<font color=red>Fuel</font>")},
        {"a Hebrew site", [](Comparison& c, const QString& n) { c.header.site = n; }, QStringLiteral("בית ספר צפון")},
        {"an Arabic technician", [](Comparison& c, const QString& n) { c.header.technician = n; },
         QStringLiteral("مدرسة الشمال")},
        {"a long site", [](Comparison& c, const QString& n) { c.header.site = n; }, longName},
        {"a long item", [](Comparison& c, const QString& n) { c.rows[1].item = n; }, longName},
        {"a long side title", [](Comparison& c, const QString& n) { c.secondTitle = n; }, longName},
        {"an unbroken boiler name", [](Comparison& c, const QString& n) { c.header.boiler = n; }, unbroken},
        {"an unbroken item", [](Comparison& c, const QString& n) { c.rows[2].item = n; }, unbroken},
    };
    constexpr double kMargin = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Comparison comparison = tuneUp();
        c.set(comparison, c.name);
        const QString pdf = savePdf(comparison, QStringLiteral("named.pdf"));
        const QList<Page> all = pages(pdf);
        ASSERT_FALSE(all.isEmpty());
        const Page& page = all[0];
        // The name is on the page, whole: a short one on a line of its own text (read in its logical
        // order, the forms of its letters as typed), a long one wrapped, its words in their order.
        if (c.name.size() < 40) {
            QString text = layoutText(pdf, 1).normalized(QString::NormalizationForm_KC);
            text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
            EXPECT_TRUE(text.contains(c.name)) << text.toStdString();
        } else {
            wordsOf(page, c.name);
        }
        // Every word within the page's margins of 15 mm (42.5 points), the grid's last column too.
        for (const Word& word : page.words) {
            EXPECT_GE(word.xMin, kMargin) << word.text.toStdString();
            EXPECT_LE(word.xMax, page.width - kMargin) << word.text.toStdString();
        }
        EXPECT_TRUE(only(page, QStringLiteral("-13,341,733")));
    }
}

// The CSV of a small comparison, byte for byte: the header block's lines, the header row with the
// side titles, a row per item, the savings; each line of five cells ending in CRLF, a cell with a
// comma or a quote quoted, a typed formula made text, a signed number left a number, UTF-8.
TEST_F(ComparisonReportTest, the_csv_is_the_header_block_the_grid_and_the_savings_in_five_columns)
{
    Comparison comparison;
    comparison.header = {QStringLiteral("Escuela Año Nuevo"), QStringLiteral("Boiler \"B\", east"),
                         QStringLiteral("Smith, Sons & Co"), QStringLiteral("=SUM(A1)")};
    comparison.firstTitle = QStringLiteral("before, 15 Dec 2026 14:03");
    comparison.secondTitle = QStringLiteral("after");
    comparison.rows = {
        {QStringLiteral("Fuel"), QStringLiteral("Natural Gas"), QStringLiteral("Natural Gas"), {}, {}},
        {QStringLiteral("Percent Oxygen"), QStringLiteral("10.00"), QStringLiteral("3.00"), QStringLiteral("%"),
         QStringLiteral("-7.00")},
        {QStringLiteral("Combustibles"), {}, QStringLiteral("200"), QStringLiteral("PPM"), {}},
        {QStringLiteral("@note"), QStringLiteral("-1+2"), QStringLiteral("+3"), {}, {}},
    };
    comparison.savings = QStringLiteral("$66,708");
    comparison.savingsBasis = QStringLiteral("Not in the table.");
    const QByteArray expected = "Site,Escuela A\xc3\xb1o Nuevo,,,\r\n"
                                "Boiler,\"Boiler \"\"B\"\", east\",,,\r\n"
                                "Client,\"Smith, Sons & Co\",,,\r\n"
                                "Technician,'=SUM(A1),,,\r\n"
                                "Item,\"before, 15 Dec 2026 14:03\",after,Unit,Difference\r\n"
                                "Fuel,Natural Gas,Natural Gas,,\r\n"
                                "Percent Oxygen,10.00,3.00,%,-7.00\r\n"
                                "Combustibles,,200,PPM,\r\n"
                                "'@note,'-1+2,+3,,\r\n"
                                "Annual Fuel Savings,,,,\"$66,708\"\r\n";
    EXPECT_EQ(ui::report::comparisonCsv(comparison), expected);
}

} // namespace

int main(int argc, char** argv)
{
    return testing_support::runWindowTests(argc, argv);
}
