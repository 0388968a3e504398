// Results to keep: Copy Results as a table a spreadsheet takes, Save Report as a PDF document with a
// CSV table beside it, and every way saving can go: cancelled, replacing refused, failing to write.
#include "tests/support/calculator_fixture.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/ui_fixture.h"

#include "platform/saving.h"
#include "tests/support/csv_file.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

using namespace testing_support;

namespace {

using Table = std::vector<std::vector<QString>>;
using Item = std::pair<QString, QString>;

// Tab-separated text split as a spreadsheet splits a paste: a row per line, a cell per tab.
Table pasted(const QString& text)
{
    Table table;
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (const QString& line : lines) {
        std::vector<QString> row;
        for (const QString& cell : line.split('\t'))
            row.push_back(cell);
        table.push_back(row);
    }
    return table;
}

// A CSV file the window saved, as cells.
Table readCsv(const QString& path)
{
    Table table;
    for (const std::vector<std::string>& record : test_support::readCsvFile(path)) {
        std::vector<QString> row;
        for (const std::string& field : record)
            row.push_back(QString::fromStdString(field));
        table.push_back(row);
    }
    return table;
}

class ResultsTest : public CalculatorFixture {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        folder = tempDir.path();
        platform::setSaveDialogForTesting([this](const QString& startPath, const QStringList& fileTypes) {
            dialogStarts << startPath;
            offeredTypes = fileTypes;
            return answer;
        });
        platform::setQuestionForTesting([this](const QString& question) {
            questions << question;
            return replace;
        });
        openCalculator();
    }

    // The worked example through all three pages, with the desired oxygen read dry.
    void workTheExample()
    {
        click("Button1");
        enterBoiler("500", 0, "8000", 0, "70", "5.00");
        click("Button2");
        clickTab(2);
        enter("DesiredOxygen", "3.00");
        choose("DesiredOxygenBasis", 1);
        click("Button3");
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    void saveAs(const QString& name, int fileType)
    {
        answer = platform::SaveChoice{QDir(folder).filePath(name), fileType};
        triggerMenu("SaveReport1");
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the folder holds besides what a test put there: no temporary file may stay behind.
    QStringList filesIn(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Every shown input and result, by page and item, from a table with a header.
    static std::map<std::pair<QString, QString>, std::pair<QString, QString>> byItem(const Table& table)
    {
        std::map<std::pair<QString, QString>, std::pair<QString, QString>> items;
        for (std::size_t i = 1; i < table.size(); ++i) {
            EXPECT_EQ(table[i].size(), 4U) << "row " << i;
            if (table[i].size() == 4)
                items[{table[i][0], table[i][1]}] = {table[i][2], table[i][3]};
        }
        return items;
    }

    QString folder;
    std::optional<platform::SaveChoice> answer;
    bool replace = false;
    QStringList dialogStarts, offeredTypes, questions;
};

// How a page writes a value and its unit: the unit beside the field, after the number in the same
// text ("20.4 %"), or before it as a currency symbol ("$671,418").
enum class UnitPlace { Beside, After, Before };

// Pasted into a spreadsheet, the copy is a table of page, item, value and unit that holds every
// input and result as the pages show them, the value column holding the number alone and every
// unit in the unit column.
TEST_F(ResultsTest, copy_results_pastes_as_a_table_of_every_input_and_result)
{
    workTheExample();
    triggerMenu("CopyResults1");
    const Table table = pasted(QGuiApplication::clipboard()->text());
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front(), (std::vector<QString>{"Page", "Item", "Value", "Unit"}));
    const auto items = byItem(table);
    using Item = std::pair<QString, QString>;
    const struct {
        Item item;
        const char* control;
        const char* unit;
        UnitPlace place;
    } expected[] = {
        {{"Efficiency", "Flue Gas Temperature"}, "FlueGasTemperature", "Degrees F", UnitPlace::Beside},
        {{"Efficiency", "Percent Oxygen"}, "PercentOxygen", "%", UnitPlace::Beside},
        {{"Efficiency", "Combustibles"}, "PercentCombustibles", "PPM", UnitPlace::Beside},
        {{"Efficiency", "Efficiency"}, "Efficiency", "%", UnitPlace::Beside},
        {{"Efficiency", "Excess Air"}, "ExcessAir", "%", UnitPlace::After},
        {{"Efficiency", "Air-free Combustibles"}, "AirFreeCombustibles", "PPM", UnitPlace::After},
        {{"Fuel Cost", "Boiler Rating"}, "BoilerRating", "Horsepower", UnitPlace::Beside},
        {{"Fuel Cost", "Efficiency"}, "EfficiencyLabel", "%", UnitPlace::After},
        {{"Fuel Cost", "Annual Fuel Consumption"}, "FuelPerYear", "cu. ft.", UnitPlace::Beside},
        {{"Fuel Cost", "Annual Fuel Cost"}, "AnnualFuelCost", "$", UnitPlace::Before},
        {{"What If", "Current Oxygen"}, "CurrentOxygen", "%", UnitPlace::After},
        {{"What If", "Current Combustibles"}, "CurrentCombustibles", "PPM", UnitPlace::After},
        {{"What If", "Current Annual Fuel Cost"}, "WhatIfCost", "$", UnitPlace::Before},
        {{"What If", "Desired Oxygen"}, "DesiredOxygen", "%", UnitPlace::Beside},
        {{"What If", "New Efficiency"}, "NewEfficiency", "%", UnitPlace::Beside},
        {{"What If", "New Annual Fuel Consumption"}, "NewFuel", "cu. ft.", UnitPlace::Beside},
        {{"What If", "Annual Fuel Savings"}, "Savings", "$", UnitPlace::Before},
        {{"What If", "Desired Excess Air"}, "DesiredExcessAir", "%", UnitPlace::After},
        {{"What If", "Desired CO2 (dry)"}, "DesiredCarbonDioxide", "%", UnitPlace::After},
        {{"What If", "Desired Air-free Combustibles"}, "DesiredAirFreeCombustibles", "PPM", UnitPlace::After},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((e.item.first + " / " + e.item.second).toStdString());
        ASSERT_EQ(items.count(e.item), 1U);
        const auto& [value, unit] = items.at(e.item);
        EXPECT_FALSE(value.isEmpty());
        EXPECT_TRUE(value.front().isDigit()) << value.toStdString();
        EXPECT_EQ(unit, e.unit);
        const QString shown = e.place == UnitPlace::After    ? value + " " + unit
                              : e.place == UnitPlace::Before ? unit + value
                                                             : value;
        EXPECT_EQ(shown, text(e.control));
    }
    EXPECT_EQ(items.at({"Efficiency", "Fuel"}).first, "Natural Gas");
    EXPECT_EQ(items.at({"What If", "Desired Oxygen Basis"}).first, "Dry");
    EXPECT_EQ(items.at({"Efficiency", "Oxygen Basis"}).first, "Wet");
    EXPECT_EQ(items.count({"What If", "Excess Air"}), 0U) << "the desired figures are named as desired";
    EXPECT_EQ(table.size(), items.size() + 1) << "every item once";
}

// The HTML table on the clipboard beside the text: the same cells, a paste into a word processor
// keeps its columns, and a typed text stays text.
TEST_F(ResultsTest, copy_results_puts_the_same_table_as_html_on_the_clipboard)
{
    click("Button1"); // the Fuel Cost page not calculated: its fields are shown as they stand
    clickTab(1);
    enter("FuelCost", "<b>5.00</b> & co");
    triggerMenu("CopyResults1");
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->hasHtml());
    EXPECT_FALSE(copied->html().contains("<b>5.00")) << "typed markup is escaped";
    // Read back as a word processor reads it: a table of cells.
    QTextDocument document;
    document.setHtml(copied->html());
    QTextTable* htmlTable = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        htmlTable = htmlTable ? htmlTable : qobject_cast<QTextTable*>(frame);
    ASSERT_NE(htmlTable, nullptr);
    Table fromHtml;
    for (int r = 0; r < htmlTable->rows(); ++r) {
        std::vector<QString> row;
        for (int c = 0; c < htmlTable->columns(); ++c) {
            const QTextTableCell cell = htmlTable->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            row.push_back(cursor.selectedText());
        }
        fromHtml.push_back(row);
    }
    EXPECT_EQ(fromHtml, pasted(copied->text()));
    EXPECT_EQ(byItem(fromHtml).at({"Fuel Cost", "Fuel Cost ($)"}).first, "<b>5.00</b> & co");

    // In the report as well, typed markup stays text.
    saveAs("markup.pdf", 0);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_TRUE(runTool("pdftotext", {"-layout", path("markup.pdf"), "-"}).contains("<b>5.00</b> & co"));
}

// After a calculation a field is changed: the copy and the saved files keep the inputs the results
// came from, and a note names the field, until it is typed back as it was.
TEST_F(ResultsTest, a_field_changed_after_a_calculation_is_named_and_not_paired_with_its_results)
{
    workTheExample();
    const QString efficiency = text("Efficiency");
    const QString savings = text("Savings");
    clickTab(0);
    enter("PercentOxygen", "7.50");
    clickTab(1);
    enter("BoilerRating", "650");
    triggerMenu("CopyResults1");
    const auto copied = byItem(pasted(QGuiApplication::clipboard()->text()));
    const std::pair<QString, QString> kept[][2] = {
        {{"Efficiency", "Percent Oxygen"}, {"10.00", "%"}},
        {{"Efficiency", "Efficiency"}, {efficiency, "%"}},
        {{"Efficiency", "Changed Since Calculated"}, {"Percent Oxygen", ""}},
        {{"Fuel Cost", "Boiler Rating"}, {"500", "Horsepower"}},
        {{"Fuel Cost", "Changed Since Calculated"}, {"Boiler Rating", ""}},
        {{"What If", "Annual Fuel Savings"}, {savings.mid(1), "$"}},
        {{"What If", "Changed Since Calculated"}, {"Boiler Rating (Fuel Cost page)", ""}},
    };
    for (const auto& [item, cells] : kept) {
        SCOPED_TRACE((item.first + " / " + item.second).toStdString());
        ASSERT_EQ(copied.count(item), 1U);
        EXPECT_EQ(copied.at(item), cells);
    }

    saveAs("changed.pdf", 1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(byItem(readCsv(path("changed.csv"))), copied);
    const QString pdf = runTool("pdftotext", {"-layout", path("changed.pdf"), "-"});
    EXPECT_TRUE(pdf.contains("Changed Since Calculated: Percent Oxygen")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("7.50")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("650")) << pdf.toStdString();

    // Typed back as it was, the field is current again.
    clickTab(0);
    enter("PercentOxygen", "10.00");
    triggerMenu("CopyResults1");
    EXPECT_EQ(byItem(pasted(QGuiApplication::clipboard()->text())).count({"Efficiency", "Changed Since Calculated"}),
              0U);

    // Calculate Efficiency copies the oxygen onto the What If page: its results keep the desired
    // oxygen they came from, and the note names the fields the copy changed.
    enter("PercentOxygen", "7.50");
    click("Button1");
    triggerMenu("CopyResults1");
    const auto recalculated = byItem(pasted(QGuiApplication::clipboard()->text()));
    EXPECT_EQ(recalculated.at({"Efficiency", "Percent Oxygen"}).first, "7.50");
    EXPECT_EQ(recalculated.count({"Efficiency", "Changed Since Calculated"}), 0U);
    EXPECT_EQ(recalculated.at({"What If", "Desired Oxygen"}).first, "3.00");
    EXPECT_EQ(recalculated.at({"What If", "Current Oxygen"}).first, "10.00");
    EXPECT_EQ(text("DesiredOxygen"), "7.50") << "the page itself shows the copy, as before";
    EXPECT_EQ(recalculated.at({"What If", "Changed Since Calculated"}).first,
              "Current Oxygen, Current Efficiency, Desired Oxygen, Boiler Rating (Fuel Cost page), "
              "Desired Oxygen Basis");
}

// Clear Form empties the fields and leaves the results on the pages: the copy and the report keep
// the inputs the results came from and name every field Clear Form changed.
TEST_F(ResultsTest, after_clear_form_the_results_keep_their_inputs_and_the_note_names_the_cleared_fields)
{
    workTheExample();
    const QString efficiency = text("Efficiency");
    triggerMenu("ClearForm1");
    ASSERT_TRUE(text("PercentOxygen").isEmpty());
    ASSERT_EQ(text("Efficiency"), efficiency) << "the results stay on the page";
    saveAs("cleared.pdf", 1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const auto saved = byItem(readCsv(path("cleared.csv")));
    const std::pair<QString, QString> kept[][2] = {
        {{"Efficiency", "Flue Gas Temperature"}, {"600", "Degrees F"}},
        {{"Efficiency", "Percent Oxygen"}, {"10.00", "%"}},
        {{"Efficiency", "Combustibles"}, {"200", "PPM"}},
        {{"Efficiency", "Efficiency"}, {efficiency, "%"}},
        {{"Efficiency", "Changed Since Calculated"},
         {"Flue Gas Temperature, Percent Oxygen, Combustibles, Combustibles Unit", ""}},
        {{"Fuel Cost", "Boiler Rating"}, {"500", "Horsepower"}},
        {{"Fuel Cost", "Hours of Operation"}, {"8000", "per Year"}},
        {{"Fuel Cost", "Changed Since Calculated"}, {"Boiler Rating, Hours of Operation", ""}},
    };
    for (const auto& [item, cells] : kept) {
        SCOPED_TRACE((item.first + " / " + item.second).toStdString());
        ASSERT_EQ(saved.count(item), 1U);
        EXPECT_EQ(saved.at(item), cells);
    }
    const QString whatIfNote = saved.at({"What If", "Changed Since Calculated"}).first;
    for (const char* field : {"Flue Gas Temperature (Efficiency page)", "Boiler Rating (Fuel Cost page)",
                              "Hours of Operation (Fuel Cost page)"})
        EXPECT_TRUE(whatIfNote.contains(field)) << whatIfNote.toStdString();
    triggerMenu("CopyResults1");
    EXPECT_EQ(byItem(pasted(QGuiApplication::clipboard()->text())), saved);
    const QString pdf = runTool("pdftotext", {"-layout", path("cleared.pdf"), "-"});
    EXPECT_TRUE(pdf.contains("Percent Oxygen")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Changed Since Calculated: Flue Gas Temperature, Percent Oxygen")) << pdf.toStdString();
}

// A typed text that a spreadsheet would run as a formula is written as text in every table form;
// a number with a sign stays a number.
TEST_F(ResultsTest, a_typed_formula_stays_text_in_the_copy_and_the_csv)
{
    click("Button1");
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"=1+2", "'=1+2"},   {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},   {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"-5", "-5"},        {"-1,234.5", "-1,234.5"},
        {"+7", "+7"},        {"5=5", "5=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickTab(1);
        edit("BoilerRating")->setText(QString::fromUtf8(c.typed));
        triggerMenu("CopyResults1");
        const Item boiler{"Fuel Cost", "Boiler Rating"};
        EXPECT_EQ(byItem(pasted(QGuiApplication::clipboard()->text())).at(boiler).first, c.written);
        EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains(
            "<td>" + QString::fromUtf8(c.written).toHtmlEscaped() + "</td>"));
        replace = true;
        saveAs("typed.pdf", 1);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        EXPECT_EQ(byItem(readCsv(path("typed.csv"))).at(boiler).first, c.written);
    }
}

// A calculator with nothing calculated has nothing to report: the user is told so, and no dialog
// opens and no file is written.
TEST_F(ResultsTest, a_report_with_nothing_calculated_is_refused_with_a_message)
{
    answer = platform::SaveChoice{path("empty.pdf"), 1};
    triggerMenu("SaveReport1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), "There is nothing to report yet. Calculate the efficiency first.");
    EXPECT_TRUE(dialogStarts.isEmpty());
    EXPECT_TRUE(filesIn(folder).isEmpty());
    // A calculation that stopped at its first field wrote no result either.
    edit("FlueGasTemperature")->setText("abc");
    click("Button1");
    ASSERT_FALSE(errors.isEmpty());
    errors.clear();
    triggerMenu("SaveReport1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), "There is nothing to report yet. Calculate the efficiency first.");
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// A tab or line break typed into a field stays inside its cell.
TEST_F(ResultsTest, a_typed_tab_or_line_break_keeps_the_table_whole)
{
    clickTab(0);
    click("Button1");
    clickTab(1);
    edit("BoilerRating")->setText("5\t0\n0");
    triggerMenu("CopyResults1");
    const Table table = pasted(QGuiApplication::clipboard()->text());
    for (const auto& row : table)
        EXPECT_EQ(row.size(), 4U);
    EXPECT_EQ(byItem(table).at({"Fuel Cost", "Boiler Rating"}).first, "5 0 0");
}

// The report is a document: its text holds the title, the date and time, the header block to fill
// in, the inputs, the results with their units in a column of their own, the figures beside the
// efficiency and the assumptions, with a page number at the foot of each page. A CSV beside it only
// when chosen.
TEST_F(ResultsTest, save_report_writes_a_pdf_of_inputs_results_and_assumptions)
{
    workTheExample();
    saveAs("report.pdf", 0);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(filesIn(folder), QStringList{"report.pdf"}) << "no CSV unless chosen, nothing else left";
    const int pages = pageCount(path("report.pdf"));
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        const QString text = runTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                                                   path("report.pdf"), "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << text.toStdString();
    }
    const QString pdf = runTool("pdftotext", {"-layout", path("report.pdf"), "-"});
    const QRegularExpression dateAndTime("Date: " + QDate::currentDate().toString(Qt::ISODate) +
                                         "\\s+Time: \\d\\d:\\d\\d");
    EXPECT_TRUE(pdf.contains(dateAndTime)) << pdf.toStdString();
    const QStringList expected = {
        QStringLiteral("Combustion Efficiency Report"), QStringLiteral("Site:"), QStringLiteral("Boiler:"),
        QStringLiteral("Client:"), QStringLiteral("Technician:"), QStringLiteral("Flue Gas Temperature"),
        QStringLiteral("Degrees F"), QStringLiteral("Excess Air"), QStringLiteral("CO2 (dry)"),
        QStringLiteral("Air-free Combustibles"), QStringLiteral("Desired Excess Air"), text("NewFuel"),
        text("Savings").mid(1), QStringLiteral("134,283,668"), QStringLiteral("Assumptions"),
        QStringLiteral("All gas concentrations are on a wet basis"), QStringLiteral("EPA Method 19"),
        QStringLiteral("The humidity the excess air brings in is neglected")};
    for (const QString& e : expected)
        EXPECT_TRUE(pdf.contains(e)) << e.toStdString() << "\n" << pdf.toStdString();
    // A row reads as its item, its number and its unit in a column of its own.
    for (const QString& row : {QStringLiteral("Efficiency\\s+69\\.8\\s+%"),
                               QStringLiteral("Annual Fuel Savings\\s+") + QRegularExpression::escape(text("Savings").mid(1)) +
                                   QStringLiteral("\\s+\\$"),
                               QStringLiteral("Desired Excess Air\\s+") +
                                   QRegularExpression::escape(text("DesiredExcessAir").chopped(2)) + QStringLiteral("\\s+%")})
        EXPECT_TRUE(pdf.contains(QRegularExpression(row))) << row.toStdString() << "\n" << pdf.toStdString();
}

// Under metric units and a chosen currency the copy and the report say so, with every unit in its
// column, and the report's assumptions list the exact factors.
TEST_F(ResultsTest, the_copy_and_the_report_carry_metric_units_and_the_currency)
{
    workTheExample();
    triggerMenu("Units2");
    triggerMenu("CurrencyEUR");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    triggerMenu("CopyResults1");
    const auto copied = byItem(pasted(QGuiApplication::clipboard()->text()));
    const std::pair<QString, QString> rows[][2] = {
        {{"Fuel Cost", "Units"}, {"Metric (gas in m³)", ""}},
        {{"Fuel Cost", "Currency"}, {"EUR", ""}},
        {{"Fuel Cost", "Boiler Rating"}, {"4905", "kW"}},
        {{"Fuel Cost", "Fuel Cost (€)"}, {"0.177", "per m³"}},
        {{"Fuel Cost", "Annual Fuel Consumption"}, {text("FuelPerYear"), "m³"}},
        {{"Fuel Cost", "Annual Fuel Cost"}, {text("AnnualFuelCost").mid(1), "€"}},
        {{"Efficiency", "Flue Gas Temperature"}, {"315.6", "Degrees C"}},
    };
    for (const auto& [item, cells] : rows) {
        SCOPED_TRACE((item.first + " / " + item.second).toStdString());
        ASSERT_EQ(copied.count(item), 1U);
        EXPECT_EQ(copied.at(item), cells);
    }

    saveAs("metric.pdf", 1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const QString pdf = runTool("pdftotext", {"-layout", path("metric.pdf"), "-"});
    for (const char* e : {"Metric (gas in m³)", "Fuel Cost (€)", "per m³", "1 kW = 3412.14163312794 BTU per hour",
                          "1 U.S. gallon = 3.785411784 litres"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(e))) << e << "\n" << pdf.toStdString();
    const Table csv = readCsv(path("metric.csv"));
    EXPECT_TRUE(std::any_of(csv.begin(), csv.end(), [](const auto& row) {
        return row.size() >= 4 && row[1] == "Annual Fuel Consumption" && row[3] == "m³";
    }));
}

// The values of the grid line up on their decimal sign, whatever their number of decimals.
TEST_F(ResultsTest, the_reports_values_line_up_on_their_decimal_sign)
{
    workTheExample();
    saveAs("report.pdf", 0);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    // Each word of the first page with its box, as pdftotext -bbox writes it.
    const QString boxes = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", path("report.pdf"), "-"});
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::map<QString, std::pair<double, double>> spans; // the first box of each word
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const auto m = match.next();
        spans.emplace(m.captured(3), std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    // Numbers with as many decimals end at one edge; with more decimals, further right. Values
    // right-aligned as a whole would all end at the same edge.
    const auto rightEdge = [&](const QString& number) {
        EXPECT_EQ(spans.count(number), 1U) << number.toStdString() << "\n" << boxes.toStdString();
        return spans.count(number) ? spans.at(number).second : -1.0;
    };
    const std::vector<std::vector<QString>> byDecimals = {
        {"600", "8000", "134,283,668"}, {"69.8", "111.8", "5.6"}, {"10.00", "3.00", "5.00"}};
    std::vector<double> edges;
    for (const auto& numbers : byDecimals) {
        edges.push_back(rightEdge(numbers.front()));
        for (const QString& number : numbers)
            EXPECT_NEAR(rightEdge(number), edges.back(), 0.5) << number.toStdString();
    }
    EXPECT_GT(edges[1], edges[0] + 3) << "one decimal reaches past the whole numbers";
    EXPECT_GT(edges[2], edges[1] + 2) << "two decimals reach past one";
}

TEST_F(ResultsTest, the_csv_beside_the_report_reads_back_as_the_copied_table)
{
    workTheExample();
    saveAs("kept.csv", 1); // the CSV type chosen: both files, each with its own suffix
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(filesIn(folder), (QStringList{"kept.csv", "kept.pdf"}));
    EXPECT_EQ(offeredTypes.size(), 2);
    triggerMenu("CopyResults1");
    const Table copied = pasted(QGuiApplication::clipboard()->text());
    const Table read = readCsv(path("kept.csv"));
    EXPECT_EQ(read, copied);
    EXPECT_TRUE(contents(path("kept.csv")).contains("\"134,283,668\"")) << "a value with commas is quoted";
}

TEST_F(ResultsTest, an_existing_file_is_replaced_only_after_the_user_agrees)
{
    click("Button1");
    QFile old(path("report.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old report");
    old.close();

    replace = false;
    saveAs("report", 1); // a name typed without a suffix
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(QDir::toNativeSeparators(path("report.pdf"))))
        << questions.front().toStdString();
    EXPECT_FALSE(questions.front().contains("report.csv")) << "only the files that exist are named";
    EXPECT_EQ(contents(path("report.pdf")), "the old report");
    EXPECT_EQ(filesIn(folder), QStringList{"report.pdf"}) << "refused: nothing written, not even the CSV";
    EXPECT_TRUE(errors.isEmpty());

    replace = true;
    saveAs("report", 1);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(contents(path("report.pdf")).startsWith("%PDF"));
    EXPECT_EQ(filesIn(folder), (QStringList{"report.csv", "report.pdf"}));
}

// A failed write names the file in the error box and leaves no file, whole or half, behind; when
// the second of two files fails, the first is not written either.
TEST_F(ResultsTest, a_failed_write_is_shown_with_the_file_name_and_leaves_nothing_behind)
{
    click("Button1");
    // A file where the folder should be: no one, not even root, can write under it.
    QFile blocker(path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString underFile = QDir(path("not-a-folder")).filePath("report.pdf");
    answer = platform::SaveChoice{underFile, 0};
    triggerMenu("SaveReport1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith("The file " + QDir::toNativeSeparators(underFile) + " could not be saved: "))
        << errors.front().toStdString();

    // The CSV's name is taken by a folder: the PDF is written but never takes its name.
    ASSERT_TRUE(QDir(folder).mkdir("report.csv"));
    saveAs("report.pdf", 1);
    ASSERT_EQ(questions.size(), 1) << "the folder in the CSV's place counts as an existing file";
    replace = true;
    saveAs("report.pdf", 1);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.back().contains(QDir::toNativeSeparators(path("report.csv")))) << errors.back().toStdString();
    EXPECT_EQ(filesIn(folder), (QStringList{"not-a-folder", "report.csv"}));
    EXPECT_TRUE(filesIn(path("report.csv")).isEmpty());
}

// --- A disk that is almost full -----------------------------------------------------------------

// The free bytes of the file system that holds the folder.
qint64 freeBytes(const QString& folder)
{
    struct statvfs stats {};
    if (::statvfs(QFile::encodeName(folder).constData(), &stats) != 0)
        return -1;
    return qint64(stats.f_bavail) * qint64(stats.f_frsize);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Mounts made from here on are this thread's alone: the test's small file systems never appear
// among the system's mounts and vanish with the test program. Needs the right to mount.
bool inPrivateMountNamespace()
{
    static const bool entered =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

class NearlyFullDisk : public ResultsTest {
protected:
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
        ResultsTest::TearDown();
    }

    // A folder on a small file system of its own; false when this test may not mount one.
    bool mountSmallDisk()
    {
        disk = path("disk");
        if (!QDir(folder).mkdir("disk") || !inPrivateMountNamespace())
            return false;
        mounted = ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=512k,mode=0700") == 0;
        return mounted;
    }

    // Fills the disk until only the given number of bytes (whole pages) is left.
    void leaveFree(qint64 bytes)
    {
        const qint64 fill = freeBytes(disk) - bytes;
        ASSERT_GE(fill, 0);
        ASSERT_TRUE(writeFile(QDir(disk).filePath("filler"), QByteArray(fill, 'x')));
        ASSERT_EQ(freeBytes(disk), bytes);
    }

    QString disk;
    bool mounted = false;
};

qint64 wholePages(qint64 bytes)
{
    constexpr qint64 page = 4096;
    return (bytes + page - 1) / page * page;
}

// On a disk too full for the report, Save Report says so in the system's words and every file that
// was there keeps its whole content; with room again, the same save writes both files.
TEST_F(NearlyFullDisk, save_report_names_the_full_disk_and_leaves_every_existing_file_whole)
{
    workTheExample();
    if (!mountSmallDisk())
        GTEST_SKIP() << "this test may not mount a small file system of its own";
    // The sizes of this report, saved where there is room.
    saveAs("sizes.pdf", 1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    const qint64 pdfSize = QFileInfo(path("sizes.pdf")).size();
    ASSERT_GT(QFileInfo(path("sizes.csv")).size(), 0);
    const QByteArray oldPdf(40000, 'p'), oldCsv(3000, 'c');

    const struct {
        const char* name;
        qint64 free;
    } cases[] = {
        {"room for the PDF, none for the CSV", wholePages(pdfSize)},
        {"room for half the PDF", wholePages(pdfSize / 2)},
        {"no room at all", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(QDir(disk).filePath("report.pdf"), oldPdf));
        ASSERT_TRUE(writeFile(QDir(disk).filePath("report.csv"), oldCsv));
        leaveFree(c.free);
        errors.clear();
        replace = true;
        answer = platform::SaveChoice{QDir(disk).filePath("report.pdf"), 1};
        triggerMenu("SaveReport1");

        ASSERT_EQ(errors.size(), 1) << "a failed save is never silent";
        EXPECT_TRUE(errors.front().contains(" could not be saved: " + QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << errors.front().toStdString();
        EXPECT_FALSE(errors.front().contains("Unknown error")) << errors.front().toStdString();
        EXPECT_EQ(contents(QDir(disk).filePath("report.pdf")), oldPdf);
        EXPECT_EQ(contents(QDir(disk).filePath("report.csv")), oldCsv);
        EXPECT_EQ(filesIn(disk), (QStringList{"filler", "report.csv", "report.pdf"})) << "no temporary file left";

        // With room again the same save writes both files whole.
        ASSERT_TRUE(QFile::remove(QDir(disk).filePath("filler")));
        errors.clear();
        triggerMenu("SaveReport1");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        EXPECT_EQ(contents(QDir(disk).filePath("report.csv")), contents(path("sizes.csv")));
        EXPECT_TRUE(contents(QDir(disk).filePath("report.pdf")).startsWith("%PDF"));
    }
}

// A file size limit, which any user can set: the save fails in the system's words and the files
// that were there keep their whole content.
TEST_F(ResultsTest, a_file_size_limit_fails_the_save_in_the_system_words_and_keeps_the_old_files)
{
    workTheExample();
    const QByteArray oldPdf(9000, 'p'), oldCsv(3000, 'c');
    ASSERT_TRUE(writeFile(path("report.pdf"), oldPdf));
    ASSERT_TRUE(writeFile(path("report.csv"), oldCsv));

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    replace = true;
    saveAs("report.pdf", 1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), "The file " + QDir::toNativeSeparators(path("report.pdf")) + " could not be saved: " +
                                  QString::fromLocal8Bit(std::strerror(EFBIG)) + ".");
    EXPECT_EQ(contents(path("report.pdf")), oldPdf);
    EXPECT_EQ(contents(path("report.csv")), oldCsv);
    EXPECT_EQ(filesIn(folder), (QStringList{"report.csv", "report.pdf"}));
}

TEST_F(ResultsTest, the_dialog_opens_in_the_last_folder_saved_to_and_cancelling_writes_nothing)
{
    click("Button1");
    answer = std::nullopt;
    triggerMenu("SaveReport1");
    ASSERT_EQ(dialogStarts.size(), 1);
    EXPECT_TRUE(dialogStarts.front().endsWith(".pdf"));
    EXPECT_TRUE(filesIn(folder).isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    ASSERT_TRUE(QDir(folder).mkdir("reports"));
    saveAs("reports/first.pdf", 0);
    answer = std::nullopt;
    triggerMenu("SaveReport1");
    ASSERT_EQ(dialogStarts.size(), 3);
    EXPECT_EQ(QFileInfo(dialogStarts.back()).absolutePath(), path("reports"));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
