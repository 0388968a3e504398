// The shell: start-up and the routes between the ten windows, the about box, the product pages with
// their printouts, the request form, the theory window, and the texts and pictures they show.
#include "tests/pdf_tools.h"
#include "tests/print_outbox.h"
#include "tests/shell_fixture.h"
#include "tests/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"
#include "ui/shell/windowset.h"

#include "content/content.h"
#include "content/settings.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using testing_support::child;
using testing_support::Shell;
using ui::WindowSet;

using testing_support::pageCount;
using testing_support::runTool;

namespace {

// --- Helpers ------------------------------------------------------------------------------------

QString accessibleName(QObject* object)
{
    // Qt keeps ownership of the interface, so it is not deleted here. An object without one gives
    // an empty name, which the screen reader tests treat the same as a control that has no name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// A line of text as found on a printed page, in points from the page's top-left corner.
struct PrintedLine {
    // Counted from 1 in what printedLines returns, since the counter goes up at each page element
    // before any line is read.
    int page = 0;
    double x = 0;
    double y = 0;
    QString text;
};

// The printed lines in the order they stand on the pages.
QList<PrintedLine> printedLines(const QString& pdf)
{
    // pdftotext's -bbox-layout output nests words in lines, blocks, flows and pages; only page,
    // line and word elements matter here. The loop also ends at an XML error, because atEnd() is
    // true then as well, so empty output gives an empty list and not an endless loop.
    QList<PrintedLine> lines;
    QXmlStreamReader xml(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
    int page = 0;
    PrintedLine* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            lines.append({page, xml.attributes().value(QLatin1String("xMin")).toDouble(),
                          xml.attributes().value(QLatin1String("yMin")).toDouble(), QString()});
            // Taken anew after each append, because growing the list may move its elements and
            // leave an older pointer dangling.
            current = &lines.last();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("word") && current) {
            // Reads on to the word's end tag. Words are joined by one space, so tabs and runs of
            // spaces from the source line are gone; anything compared with this text has to go
            // through simplified() first.
            const QString word = xml.readElementText();
            current->text += current->text.isEmpty() ? word : QLatin1Char(' ') + word;
        }
    }
    // pdftotext groups text by layout blocks, so its order need not run down the page. On one
    // page, tops at 100.0 and 100.6 count as level and keep the order they were read in, while
    // tops at 100 and 112 are ordered by height.
    std::stable_sort(lines.begin(), lines.end(), [](const PrintedLine& a, const PrintedLine& b) {
        return a.page != b.page ? a.page < b.page : a.y < b.y - 1;
    });
    return lines;
}

// What a specification printout holds, line by line.
QStringList expectedPrintout(const char* printTitle, const QStringList& sheet)
{
    // Adds nine lines to the sheet: the title and one empty line before it, two empty lines and
    // five maker lines after it. The 193 lines of the Ruma sheet therefore make 202. The empty
    // strings matter, as expectPrintoutLines derives the vertical gaps from them.
    const content::Settings& maker = content::settings();
    QStringList lines{QString::fromLatin1(printTitle), QString()};
    lines << sheet << QString() << QString() << QStringLiteral("Korvex - Veltrix") << maker.street << maker.cityLine
          << maker.printTelephoneAndFaxLine() << maker.webAddress;
    return lines;
}

// Checks a printout against the lines it should hold: the printed lines in order, and between two
// printed lines on one page as many line steps as there are empty lines between them.
void expectPrintoutLines(const QList<PrintedLine>& printed, const QStringList& expected)
{
    QList<int> textRows; // rows of the expected lines that print something
    for (int row = 0; row < expected.size(); ++row)
        if (!expected[row].trimmed().isEmpty())
            textRows << row;
    ASSERT_EQ(printed.size(), textRows.size());
    for (int i = 0; i < printed.size(); ++i)
        ASSERT_EQ(printed[i].text, expected[textRows[i]].simplified()) << "printed line " << i;

    // Measured from the printout itself, so the check doesn't depend on font or printer metrics.
    // The title stands in row 0 with row 1 empty, so the first pair of printed lines never
    // qualifies; the step comes from the first two neighbouring rows that share a page. Without
    // such a pair it stays 0 and the assertion stops the division below.
    double pitch = 0; // the step between two adjacent printed lines
    for (int i = 1; i < printed.size() && pitch == 0; ++i)
        if (printed[i].page == printed[i - 1].page && textRows[i] == textRows[i - 1] + 1)
            pitch = printed[i].y - printed[i - 1].y;
    ASSERT_GT(pitch, 0);
    for (int i = 1; i < printed.size(); ++i) {
        // Rows 5 and 8 have two empty rows between them, 8 - 5 - 1. On one page with a step of 12
        // points their tops should lie 36 points apart, and 36 / 12 - 1 gives the same 2.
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
        EXPECT_EQ(std::lround((printed[i].y - printed[i - 1].y) / pitch) - 1, emptyBetween)
            << "before \"" << printed[i].text.toStdString() << "\"";
    }
}

// --- Start-up and routes ------------------------------------------------------------------------

TEST_F(Shell, start_up_creates_ten_hidden_windows_in_order_with_the_start_window_as_main_window)
{
    // The order is part of the expectation: forms() is compared position by position, so a window
    // added to the set or moved within it has to be added or moved here as well.
    const QStringList order = {"StartUpForm", "Calculator",   "AboutBox",        "StavoForm",   "ProductForm",
                               "QZRRUMAForm", "QZRTALNOForm", "SeriesMirelForm", "RequestForm", "TheoryForm"};
    QStringList names;
    // A null entry becomes a visible placeholder, so the comparison below reports which window is
    // absent instead of crashing on it.
    for (platform::Form* window : forms())
        names << (window ? window->objectName() : QStringLiteral("(missing)"));
    EXPECT_EQ(names, order);
    EXPECT_EQ(platform::application::mainForm(), set->StartUpForm);
    EXPECT_EQ(ui::windows(), set);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("StartUpForm")});
}

TEST(WindowSetLifetime, the_set_is_reachable_only_while_its_owner_lives)
{
    // Clears what an earlier test may have left in the application state. The inner scope then
    // ends the owner's life, so the two checks after it see what its destruction leaves behind: no
    // reachable set and no main window.
    platform::application::resetForTesting();
    {
        ui::WindowSetOwner owner;
        EXPECT_EQ(ui::windows(), &owner.windows());
    }
    EXPECT_EQ(ui::windows(), nullptr);
    EXPECT_EQ(platform::application::mainForm(), nullptr);
}

// One user action, in the form that perform() takes: the object name of a window and either the
// name of a control in it, "close" for closing the window, or "menu:" followed by the name of a
// menu command.
struct Step {
    const char* window;
    const char* control;
};

// One row of the route table. It is a plain aggregate, so steps left out of reach are zero-filled;
// their null window name is where the loop in RouteTable stops.
struct Route {
    const char* name;
    Step reach[2]; // from the start window; unused steps have no window
    Step action;
    const char* leadsTo; // the one window on screen afterwards; null when the program ends
};

// The first column becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. Windows behind the product list need two steps to reach, the others one,
// and the start window none.
const Route kRoutes[] = {
    {"start_window_efficiency_calculator_shows_the_calculator", {}, {"StartUpForm", "BitBtn2"}, "Calculator"},
    {"start_window_products_button_shows_the_product_list", {}, {"StartUpForm", "BitBtn3"}, "ProductForm"},
    {"start_window_request_for_quote_shows_the_request_form", {}, {"StartUpForm", "BitBtn4"}, "RequestForm"},
    {"start_window_combustion_theory_shows_the_theory_window", {}, {"StartUpForm", "BitBtn5"}, "TheoryForm"},
    {"start_window_exit_ends_the_program", {}, {"StartUpForm", "BitBtn1"}, nullptr},
    {"closing_the_start_window_ends_the_program", {}, {"StartUpForm", "close"}, nullptr},
    {"calculator_main_menu_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_calculator_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "close"},
     "StartUpForm"},
    {"calculator_exit_ends_the_program_without_any_close_handler",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "menu:Exit1"},
     nullptr},
    {"product_list_stavo_button_shows_the_stavo_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn1"},
     "StavoForm"},
    {"product_list_ruma_button_shows_the_ruma_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn2"},
     "QZRRUMAForm"},
    {"product_list_talno_button_shows_the_talno_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn3"},
     "QZRTALNOForm"},
    {"product_list_mirel_button_shows_the_mirel_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn4"},
     "SeriesMirelForm"},
    {"product_list_main_menu_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn5"},
     "StartUpForm"},
    {"product_list_main_menu_command_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_product_list_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "close"},
     "StartUpForm"},
    {"product_list_exit_ends_the_program_without_any_close_handler",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "menu:Exit1"},
     nullptr},
    {"stavo_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn1"}},
     {"StavoForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_stavo_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn1"}},
     {"StavoForm", "close"},
     "ProductForm"},
    {"ruma_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn2"}},
     {"QZRRUMAForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_ruma_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn2"}},
     {"QZRRUMAForm", "close"},
     "ProductForm"},
    {"talno_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn3"}},
     {"QZRTALNOForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_talno_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn3"}},
     {"QZRTALNOForm", "close"},
     "ProductForm"},
    {"mirel_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn4"}},
     {"SeriesMirelForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_mirel_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn4"}},
     {"SeriesMirelForm", "close"},
     "ProductForm"},
    {"request_form_main_menu_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "BitBtn1"},
     "StartUpForm"},
    {"request_form_main_menu_command_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_request_form_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "close"},
     "StartUpForm"},
    {"theory_window_return_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn5"}},
     {"TheoryForm", "BitBtn1"},
     "StartUpForm"},
    {"closing_the_theory_window_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn5"}},
     {"TheoryForm", "close"},
     "StartUpForm"},
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in its
// messages; without it a Route would appear as a dump of raw bytes. It has to stay in the same
// namespace as Route.
void PrintTo(const Route& route, std::ostream* os)
{
    *os << route.name;
}

// GoogleTest builds a new fixture object for every row, so each route begins at the start window
// and doesn't depend on the rows before it.
class RouteTable : public Shell, public ::testing::WithParamInterface<Route> {};

TEST_P(RouteTable, leads_where_it_should_with_one_window_on_screen)
{
    const Route& route = GetParam();
    for (const Step& step : route.reach) {
        if (!step.window)
            break;
        // A fatal failure inside perform() leaves only perform() itself. The wrapper ends the test
        // too; otherwise the route would go on from a window that was never reached and report a
        // misleading error.
        ASSERT_NO_FATAL_FAILURE(perform(step.window, step.control));
        ASSERT_EQ(visibleWindows().size(), 1) << "after " << step.window << " " << step.control;
    }
    ASSERT_NO_FATAL_FAILURE(perform(route.action.window, route.action.control));
    if (route.leadsTo) {
        // Both checks are needed: the right window could be on screen although the program has
        // already been told to end.
        EXPECT_FALSE(platform::application::terminated());
        EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(route.leadsTo)});
    } else {
        EXPECT_TRUE(platform::application::terminated());
        // No close handler ran on the way out, so no window was shown or hidden.
        EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(route.action.window)});
    }
}

// The lambda replaces the running numbers GoogleTest would give the instances, so a failing route
// is named in the results and can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(EveryRoute, RouteTable, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

TEST_F(Shell, a_window_is_centred_on_its_first_show_and_stays_where_the_user_moved_it)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    perform("StartUpForm", "BitBtn3");
    platform::Form* products = set->ProductForm;
    const QRect frame = products->frameGeometry();
    // The expected point is counted from (0, 0), so it suits a primary screen that begins there.
    // On 800 x 600, a frame of 500 x 400 belongs at (150, 100). The frame is used rather than the
    // client area, so a title bar would count as part of the window.
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));

    products->move(13, 17);
    // Read back after the move instead of assuming (13, 17), so the final comparison is with the
    // place the window really took. Leaving and reopening it then shows that centring happens on
    // the first showing only.
    const QPoint moved = products->pos();
    perform("ProductForm", "BitBtn5");
    perform("StartUpForm", "BitBtn3");
    EXPECT_EQ(products->pos(), moved);
}

TEST_F(Shell, a_window_taller_than_the_screen_is_placed_at_the_top_edge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    perform("StartUpForm", "BitBtn4");
    platform::Form* request = set->RequestForm;
    // Guards the premise. If the form and its menu bar fitted the screen, plain centring would be
    // correct and the check of the top edge below would say nothing about windows that are too
    // tall.
    ASSERT_GT(request->designedClientSize().height() + request->menuBar()->height(), screen.height())
        << "the request form fits the test screen (see main)";
    const QRect frame = request->frameGeometry();
    EXPECT_EQ(frame.top(), screen.top());
    // Only the vertical place gives way; horizontally the frame is still centred.
    EXPECT_EQ(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
}

TEST_F(Shell, windows_keep_what_the_user_left_in_them_between_visits)
{
    perform("StartUpForm", "BitBtn4");
    // Both pointers are used again after the form has been closed and reopened, so the test relies
    // on the form and its controls living on while it is hidden.
    auto* name = child<platform::EditField>(set->RequestForm, "Edit1");
    auto* probe = child<platform::RadioGroup>(set->RequestForm, "ProbeLength");
    QTest::keyClicks(name, QStringLiteral("Ada Byron"));
    // The buttons of a group are named after the group and a number counted from 0, so _3 is the
    // fourth item and matches itemIndex() 3.
    QTest::mouseClick(child<QRadioButton>(set->RequestForm, "ProbeLength_3"), Qt::LeftButton);
    perform("RequestForm", "close");
    perform("StartUpForm", "BitBtn4");
    EXPECT_EQ(name->text(), QStringLiteral("Ada Byron"));
    EXPECT_EQ(probe->itemIndex(), 3);
}

// --- Start window -------------------------------------------------------------------------------

TEST_F(Shell, start_window_greeting_is_white_over_a_black_copy_two_pixels_up_and_left)
{
    auto* white = child<QLabel>(set->StartUpForm, "Label3");
    auto* black = child<QLabel>(set->StartUpForm, "Label4");
    EXPECT_EQ(white->text(), black->text());
    EXPECT_EQ(white->pos() - black->pos(), QPoint(2, 2));
    EXPECT_EQ(white->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(black->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Qt paints sibling widgets in the order of their parent's children list, later ones on top.
    // Were the two swapped in this list, the black copy would cover the white text although
    // colours and positions were still right.
    const QObjectList order = white->parent()->children();
    EXPECT_GT(order.indexOf(white), order.indexOf(black)) << "the white copy is drawn over the black one";
}

TEST_F(Shell, start_window_focus_starts_on_the_first_button_and_then_stays_on_the_button_last_used)
{
    // QWidget::focusWidget() names the child that holds the focus within this window, or would get
    // it once the window is active, so it can be asked whether or not the window is active just
    // then.
    EXPECT_EQ(set->StartUpForm->focusWidget(), child<QWidget>(set->StartUpForm, "BitBtn2"));
    perform("StartUpForm", "BitBtn5");
    perform("TheoryForm", "BitBtn1");
    EXPECT_EQ(set->StartUpForm->focusWidget(), child<QWidget>(set->StartUpForm, "BitBtn5"));
}

// --- About box ----------------------------------------------------------------------------------

struct AboutCase {
    const char* name;
    // The start window button that leads to the opener; the opener is the window whose About
    // command is then used.
    const char* startButton;
    const char* opener;
    const char* dismiss; // "OK", "Enter" or "close"
};

const AboutCase kAboutCases[] = {
    {"opened_from_the_calculator_and_ended_by_OK", "BitBtn2", "Calculator", "OK"},
    {"opened_from_the_product_list_and_ended_by_OK", "BitBtn3", "ProductForm", "OK"},
    {"opened_from_the_product_list_and_ended_by_Enter", "BitBtn3", "ProductForm", "Enter"},
    {"opened_from_the_calculator_and_ended_by_closing_it", "BitBtn2", "Calculator", "close"},
};

void PrintTo(const AboutCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutBoxModal : public Shell, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(AboutBoxModal, blocks_its_opener_until_dismissed_and_then_leaves_the_opener_on_screen)
{
    const AboutCase& c = GetParam();
    perform("StartUpForm", c.startButton);
    ui::TAboutBox* about = set->AboutBox;
    about->ensureControls(); // built on first showing; the test needs its button beforehand
    auto* ok = child<QPushButton>(about, "OKButton");
    bool wasModal = false;
    QStringList visibleWhileOpen;
    // Queued before the menu command, because showing the modal box keeps perform() from returning
    // until the box is gone. The timer fires inside the box's own event loop, which is the only
    // moment at which its modality and the windows behind it can be recorded; the results are kept
    // in locals and checked after perform() has returned.
    QTimer::singleShot(0, about, [&] {
        wasModal = QApplication::activeModalWidget() == about;
        visibleWhileOpen = visibleWindows();
        const QString dismiss = QString::fromLatin1(c.dismiss);
        if (dismiss == QLatin1String("OK"))
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (dismiss == QLatin1String("Enter"))
            QTest::keyClick(ok, Qt::Key_Return);
        else
            about->close();
    });
    // Should the box stay open, the test fails instead of hanging.
    bool forced = false;
    // The flag is needed because hiding the box here lets perform() return and leaves the opener
    // on screen, just as a proper dismissal does. Without it a box that ignored its button would
    // pass the later checks.
    QTimer::singleShot(5000, about, [&] {
        if (about->isVisible()) {
            forced = true;
            about->Hide();
        }
    });
    perform(c.opener, "menu:About1");

    EXPECT_FALSE(forced) << "the about box did not close";
    EXPECT_TRUE(wasModal);
    // Both lists are sorted, so the comparison is about which windows are visible and not about
    // the order in which they are listed.
    visibleWhileOpen.sort();
    QStringList expectedWhileOpen{QString::fromLatin1(c.opener), QStringLiteral("AboutBox")};
    expectedWhileOpen.sort();
    EXPECT_EQ(visibleWhileOpen, expectedWhileOpen);
    EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(c.opener)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryOpener, AboutBoxModal, ::testing::ValuesIn(kAboutCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

TEST_F(Shell, about_box_names_the_program_its_version_and_the_maker_from_the_settings)
{
    QStringList texts;
    set->AboutBox->ensureControls();
    for (const QLabel* label : set->AboutBox->findChildren<QLabel*>())
        texts << label->text();
    const content::Settings& maker = content::settings();
    // The list's contains() compares whole strings: each expected text must be the complete text
    // of some label, and being part of a longer one is not enough. Which label holds it is left
    // open.
    for (const QString& expected :
         {QStringLiteral("Veltrix"), QStringLiteral("\u00AE"), QStringLiteral("Efficiency Calculations"),
          QStringLiteral("Version 1.02"), maker.companyName, maker.street, maker.cityLine, maker.telephone, maker.fax,
          maker.webAddress})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    // The default button is the one Enter presses in a dialog, and having the focus as well it
    // also answers the space bar.
    auto* ok = child<QPushButton>(set->AboutBox, "OKButton");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(set->AboutBox->focusWidget(), ok);
}

// --- Product list and specification windows -----------------------------------------------------

TEST_F(Shell, product_list_note_names_the_maker_and_web_site_and_is_skipped_by_tab)
{
    set->ProductForm->ensureControls();
    auto* note = child<platform::Memo>(set->ProductForm, "Memo1");
    const QStringList lines = note->lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Other Sensor and Control Unit styles are available."));
    EXPECT_TRUE(lines[1].contains(content::settings().companyName));
    EXPECT_TRUE(lines[1].contains(content::settings().webAddress));
    // Only the tab bit is looked at, so the note may still take the focus by a mouse click.
    EXPECT_FALSE(note->focusPolicy() & Qt::TabFocus);
}

// What one specification window is expected to be. The sensor picture has a different object name
// in each window and so needs a column here, while "Controller", "Memo1" and the buttons are named
// alike in all four. The column values are pixels in the window.
struct SpecificationCase {
    const char* instance;
    const char* productButton;
    const char* caption;
    const char* sensorControl;
    const char* sensorFile;
    const char* controllerFile;
    const char* sheet;
    int sheetLines;
    bool controllerFirst;
    int columnLeft;
    int columnWidth;
};

// The last row differs in more than names: it has its own controller picture, opens on that
// picture, and its column starts 8 pixels further left. The column is 8 pixels wider as well, so
// the right edge is the same in all rows: 296 + 177 and 288 + 185 are both 473.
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

void PrintTo(const SpecificationCase& c, std::ostream* os)
{
    *os << c.instance;
}

class SpecificationWindow : public Shell, public ::testing::WithParamInterface<SpecificationCase> {
protected:
    // Takes the user's way through the product list, so the window has been shown and isVisible()
    // on its pictures means something. The result is looked up by name, because the parameter
    // holds a name and not a member of the set.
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
    // The count pins the content file, and the comparison after it pins the memo to that file. A
    // sheet cut short would satisfy the second check alone, since both sides would be short.
    EXPECT_EQ(sheet.size(), c.sheetLines);
    EXPECT_EQ(child<platform::Memo>(window, "Memo1")->lines(), sheet);

    auto* sensor = child<platform::Picture>(window, c.sensorControl);
    auto* controller = child<platform::Picture>(window, "Controller");
    ASSERT_TRUE(sensor && controller);
    // Sizes are compared, not pixels. The control's picture keeps the size of its file even though
    // it is drawn stretched, so the size tells a wrong file from the right one.
    EXPECT_EQ(sensor->picture().size(), QImage(content::picture(QString::fromLatin1(c.sensorFile))).size());
    EXPECT_EQ(controller->picture().size(), QImage(content::picture(QString::fromLatin1(c.controllerFile))).size());
    EXPECT_FALSE(sensor->picture().isNull());
    EXPECT_TRUE(sensor->hasScaledContents()) << "pictures are stretched to their area";

    // Both pictures have the same rectangle, so the toggle swaps them in place. It ends at 16 +
    // 257 = 273, above the toggle button at 280; that one ends at 305, above the return button at
    // 312.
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

    // Exactly one picture may be visible, and the button's text names the other one, the picture
    // that a click would bring up.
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
    // The toggle has been clicked three times by now, so the window is left on its second picture.
    // Had it been left on the first, a window that resets itself on every showing would pass too.
    perform(c.instance, "BitBtn1");
    perform("ProductForm", c.productButton);
    expectShowing(!c.controllerFirst);
}

INSTANTIATE_TEST_SUITE_P(EveryAnalyzer, SpecificationWindow, ::testing::ValuesIn(kSpecificationCases),
                         [](const ::testing::TestParamInfo<SpecificationCase>& info) {
                             return std::string(info.param.instance);
                         });

TEST(SpecificationWindows, the_window_table_gives_each_instance_its_print_title_in_upper_case)
{
    const auto& rows = ui::specificationWindows();
    // Indexed by row number, so this list has to keep the order of the window table and grow with
    // it.
    const char* titles[] = {"QZR STAVO", "QZR RUMA", "QZR TALNO", "QZR MIREL/STAVO"};
    for (size_t i = 0; i < rows.size(); ++i) {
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
    // Must come before the print command: it sends the printing that follows to a file and returns
    // that file's path.
    const QString pdf = printToPdf();
    perform("QZRRUMAForm", "BitBtn2");
    // A failed print job would show up in the error box, so this is checked before the PDF is
    // read; the message then explains the failure better than a missing file would.
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    ASSERT_TRUE(window->isVisible());

    const QStringList expected = expectedPrintout("QZR RUMA", rumaSheet());
    ASSERT_EQ(expected.size(), 202);
    const QList<PrintedLine> printed = printedLines(pdf);
    expectPrintoutLines(printed, expected);
    // Needed in spite of the checks in expectPrintoutLines, since a fatal failure there returns
    // only from that function and last() must not be called on an empty list.
    ASSERT_FALSE(printed.isEmpty());
    // The last printed line has to stand on the last page, so a blank page ejected at the end of
    // the job is noticed.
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
    // The test needs a sheet that has such a line. If the tab-led lines were edited out of the
    // Ruma sheet, the assertion below would say so before the iterator is used.
    const auto tabLed = std::find_if(sheet.begin(), sheet.end(), [](const QString& l) { return l.startsWith('\t'); });
    ASSERT_NE(tabLed, sheet.end());
    const auto line = std::find_if(printed.begin(), printed.end(),
                                   [&](const PrintedLine& p) { return p.text == tabLed->simplified(); });
    ASSERT_NE(line, printed.end());

    // Eight average characters of the sheet's font (the memo's, which the printout copies), in points.
    const double tabPoints =
        8 * QFontMetricsF(child<platform::Memo>(window, "Memo1")->font()).averageCharWidth() * 72.0 / 96.0;
    // The title starts at the left margin, so the difference in x is the indent alone. The font's
    // width is in pixels at 96 to the inch and is turned into points at 72: an average width of 7
    // pixels gives 8 * 7 * 72 / 96 = 42 points, of which 15 percent, 6.3 points, may be missed
    // either way.
    EXPECT_NEAR(line->x - printed.first().x, tabPoints, tabPoints * 0.15);
}

TEST_F(SpecificationPrintout, the_printout_is_the_same_whichever_picture_shows_and_wherever_the_sheet_is_scrolled)
{
    platform::Form* window = openRuma();
    // The two printouts get separate file names, so that the second doesn't replace the first
    // before they are compared.
    const QString before = printToPdf(QStringLiteral("before.pdf"));
    perform("QZRRUMAForm", "BitBtn2");
    QTest::mouseClick(child<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
    auto* memo = child<platform::Memo>(window, "Memo1");
    // Scrolls to the very end, so a printout that took only the visible part of the memo, or began
    // at the scroll position, would differ from the first.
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
        // Compared without the tolerances used elsewhere: the same lines printed with the same
        // font should land on the same coordinates.
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
    }
}

// The printout through the system's default printer, as the user gets it.
TEST_F(SpecificationPrintout, ruma_sheet_arrives_from_the_default_printer_with_its_202_lines)
{
    // Checked first, so a machine without the PDF queue fails at once with an explanation and not
    // after the whole waiting time. This test doesn't call printToPdf, because the job has to go
    // through the real default printer.
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    // Created before printing; a job delivered earlier than this would count as old and never be
    // found.
    const testing_support::PrintOutbox outbox;

    openRuma();
    perform("QZRRUMAForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();

    const QStringList expected = expectedPrintout("QZR RUMA", rumaSheet());
    // Filled by the predicate below with the lines it has already parsed, so the PDF isn't read
    // twice and the returned path is not needed. It stays empty when the wait runs out.
    QList<PrintedLine> printed;
    // Other tests may print at the same time: ours is the one with our first and last lines.
    outbox.awaitDelivery([&](const QString& path) {
        const auto lines = printedLines(path);
        // Only the first and last lines identify the printout. Comparing all of them here would
        // turn a wrong line in the middle into a rejected file and a timeout, whereas
        // expectPrintoutLines names the line that differs.
        if (lines.isEmpty() || lines.first().text != expected.first() || lines.last().text != expected.last())
            return false;
        printed = lines;
        return true;
    });
    ASSERT_FALSE(printed.isEmpty()) << "no printout arrived\n"
                                    << testing_support::PrintOutbox::queueState().toStdString();
    expectPrintoutLines(printed, expected);
}

// --- Request form -------------------------------------------------------------------------------

class RequestForm : public Shell {
protected:
    void SetUp() override
    {
        // The base has to run first, because the step after it and the member assigned below both
        // use the window set that it provides.
        Shell::SetUp();
        perform("StartUpForm", "BitBtn4");
        window = set->RequestForm;
    }
    platform::RadioGroup* group(const char* name) { return child<platform::RadioGroup>(window, name); }
    // Sends a real mouse click to the item's button, so the form's reaction to a user's choice
    // runs. Setting the index from code doesn't cause that reaction, which
    // choosing_a_system_type_from_code_runs_no_enabling_rule relies on.
    void clickItem(const char* group, int item)
    {
        QTest::mouseClick(child<QRadioButton>(window, QStringLiteral("%1_%2").arg(group).arg(item).toLatin1()),
                          Qt::LeftButton);
    }
    platform::Form* window = nullptr;
};

TEST_F(RequestForm, opens_with_the_first_system_type_chosen_nothing_else_chosen_and_every_field_empty)
{
    EXPECT_EQ(group("SystemType")->itemIndex(), 0);
    // An index of -1 means that no item of the group is chosen.
    for (const char* name : {"ProbeLength", "FlangeRequirement", "Accessories1", "Accessories2"})
        EXPECT_EQ(group(name)->itemIndex(), -1) << name;
    for (const char* name : {"SystemType", "ProbeLength", "FlangeRequirement", "Accessories1", "Accessories2"})
        EXPECT_TRUE(group(name)->isEnabled()) << name;
    for (const platform::EditField* field : window->findChildren<platform::EditField*>())
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    // The loop above would also pass with no fields at all; the count shows that it really looked
    // at the form's fields.
    EXPECT_EQ(window->findChildren<platform::EditField*>().size(), 15);
}

TEST_F(RequestForm, groups_show_their_items_as_given_with_the_doubled_ampersand_shown_once)
{
    const struct {
        const char* group;
        QStringList shown;
    } cases[] = {
        {"SystemType", {"QZR Mirel/Stavo", "QZR Ruma", "QZR Talno", "QZR Stavo"}},
        {"ProbeLength", {"9\" Probe", "18\" Probe", "36\" Probe", "72\" Probe", "108\" Probe"}},
        {"FlangeRequirement", {"3\" - 300#", "4\" - 150#", "3\" - 150#", "ANSI/SS"}},
        {"Accessories1", {"Flame Arrestor", "Flame Arrestor & Filter"}},
        {"Accessories2", {"Probe Filter, 5 Micron Ceramic w/Shield", "Probe Filter, 20 Micron, SS"}},
    };
    for (const auto& c : cases) {
        QStringList shown;
        // Looks one number past the expected items, so a surplus button is found as well: for the
        // four system types it asks for _0 to _4, and a fifth button would make the lists differ.
        // The accessible name is read because a button's text() keeps a doubled ampersand, which
        // is drawn as one.
        for (int i = 0; i < c.shown.size() + 1; ++i)
            if (auto* item = window->findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(c.group).arg(i)))
                shown << accessibleName(item);
        EXPECT_EQ(shown, c.shown) << c.group;
    }
}

TEST_F(RequestForm, two_column_groups_fill_the_first_column_top_to_bottom_before_the_second)
{
    const struct {
        const char* group;
        int items;
        int inFirstColumn;
    } cases[] = {{"ProbeLength", 5, 3}, {"FlangeRequirement", 4, 2}};
    // With five probe lengths and three in the first column, items 0 to 2 stand on the left and 3
    // and 4 on the right.
    for (const auto& c : cases) {
        QList<QRect> places;
        for (int i = 0; i < c.items; ++i)
            places << child<QRadioButton>(window, QStringLiteral("%1_%2").arg(c.group).arg(i).toLatin1())->geometry();
        for (int i = 1; i < c.items; ++i) {
            // False only at the change of column. With three items in the first, i = 3 compares 3
            // < 3 with 2 < 3; the two differ, so items 2 and 3 are not expected to stand below one
            // another.
            const bool sameColumn = (i < c.inFirstColumn) == (i - 1 < c.inFirstColumn);
            if (sameColumn) {
                EXPECT_EQ(places[i].x(), places[i - 1].x()) << c.group << " item " << i;
                EXPECT_GT(places[i].y(), places[i - 1].y()) << c.group << " item " << i;
            }
        }
        // The first item of the second column has to stand to the right of item 0 and level with
        // it, which rules out a single long column.
        EXPECT_GT(places[c.inFirstColumn].x(), places[0].x()) << c.group;
        EXPECT_EQ(places[c.inFirstColumn].y(), places[0].y()) << c.group;
    }
}

TEST_F(RequestForm, choosing_ruma_or_talno_greys_the_probe_groups_and_keeps_their_choices)
{
    // Chosen while the first system type still leaves both groups enabled; once they are greyed, a
    // click would not reach them.
    clickItem("ProbeLength", 2);
    clickItem("Accessories2", 1);
    const struct {
        int systemType;
        bool enabled;
    } steps[] = {{1, false}, {0, true}, {2, false}, {3, true}, {1, false}, {1, false}, {3, true}};
    // The steps go between greying and enabling types in both directions, and click type 1 twice
    // in a row, so a rule that flipped the state instead of setting it would fail on the second
    // click. The chosen items are checked after every step, while greyed and after being enabled
    // again.
    for (const auto& step : steps) {
        clickItem("SystemType", step.systemType);
        EXPECT_EQ(group("ProbeLength")->isEnabled(), step.enabled) << "system type " << step.systemType;
        EXPECT_EQ(group("Accessories2")->isEnabled(), step.enabled) << "system type " << step.systemType;
        EXPECT_TRUE(group("FlangeRequirement")->isEnabled());
        EXPECT_TRUE(group("Accessories1")->isEnabled());
        EXPECT_EQ(group("ProbeLength")->itemIndex(), 2);
        EXPECT_EQ(group("Accessories2")->itemIndex(), 1);
    }
}

TEST_F(RequestForm, choosing_a_system_type_from_code_runs_no_enabling_rule)
{
    // Item 1 is the choice that greys both probe groups when it is clicked. Set from code it must
    // leave them enabled.
    group("SystemType")->setItemIndex(1);
    EXPECT_TRUE(group("ProbeLength")->isEnabled());
    EXPECT_TRUE(group("Accessories2")->isEnabled());
}

TEST_F(RequestForm, tab_runs_through_the_groups_the_fields_in_their_order_and_the_two_buttons)
{
    // The order on the form and not that of the numbers: Edit15 comes before Edit1, and Edit14
    // stands between Edit11 and Edit12.
    const QStringList expected = {"Edit15", "Edit1",  "Edit2",  "Edit3",   "Edit4",  "Edit5",
                                  "Edit6",  "Edit7",  "Edit8",  "Edit9",   "Edit10", "Edit11",
                                  "Edit14", "Edit12", "Edit13", "BitBtn2", "BitBtn1"};
    QStringList groupsSeen;
    QStringList order;
    QWidget* first = child<QWidget>(window, "SystemType_0");
    QWidget* widget = first;
    // The focus chain is a ring through the window's widgets, including those that Tab passes
    // over, hence the test of the tab bit. The walk ends when it is back at its start; beginning
    // at the first radio button puts the first group at the head of the list.
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (auto* item = qobject_cast<QRadioButton*>(widget)) {
                const QString group = item->parentWidget()->objectName();
                // The buttons of one group follow each other and are recorded once, under their
                // parent's name. A group interrupted by another would be recorded twice and fail
                // the comparison.
                if (groupsSeen.isEmpty() || groupsSeen.last() != group)
                    groupsSeen << group;
            } else if (!qobject_cast<QMenuBar*>(widget)) {
                order << widget->objectName();
            }
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(groupsSeen,
              (QStringList{"SystemType", "ProbeLength", "FlangeRequirement", "Accessories1", "Accessories2"}));
    EXPECT_EQ(order, expected);
}

TEST_F(RequestForm, prints_as_one_page_image_at_the_window_scale)
{
    clickItem("ProbeLength", 1);
    clickItem("SystemType", 1);
    QTest::keyClicks(child<QWidget>(window, "Edit1"), QStringLiteral("Ada Byron"));
    const QString pdf = printToPdf();
    perform("RequestForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);

    // One image, as many pixels as the client area, at 96 of them to the inch.
    const QStringList rows = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    // pdfimages -list puts two heading lines above its table, which mid(2) has removed, so each
    // remaining row is one image.
    ASSERT_EQ(rows.size(), 1);
    // The table is padded with spaces; simplified() leaves single ones, so the row splits into its
    // cells. Counted from 0, cells 3 and 4 are width and height in pixels, and 12 and 13 the
    // horizontal and vertical resolution. The object number and its generation are two cells,
    // which is why the resolution starts at 12.
    const QStringList columns = rows.first().simplified().split(QLatin1Char(' '));
    ASSERT_GE(columns.size(), 14);
    const QSize client = window->client()->size();
    EXPECT_EQ(columns[3].toInt(), client.width());
    EXPECT_EQ(columns[4].toInt(), client.height());
    EXPECT_NEAR(columns[12].toDouble(), 96, 1);
    EXPECT_NEAR(columns[13].toDouble(), 96, 1);
}

// The darkest pixel of a region of the printed image, from black (0) to white (255).
int darkest(const QImage& image, const QRect& region)
{
    // Starts from white, so an empty region gives 255. QRect's bottom() and right() are still
    // inside the rectangle, hence the <= in both loops. The region must lie within the image.
    int result = 255;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    return result;
}

TEST_F(RequestForm, the_printout_shows_greyed_groups_greyed_and_keeps_their_choice)
{
    // Has to come before the system type is changed, as a greyed button takes no clicks.
    clickItem("ProbeLength", 1);
    clickItem("SystemType", 1); // greys the probe groups
    const QString pdf = printToPdf();
    perform("RequestForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    const QString prefix = tempDir.filePath(QStringLiteral("printed"));
    runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
    // pdfimages adds a running number and the file type to the prefix; -000 is the first image in
    // the PDF.
    const QImage printed(prefix + QStringLiteral("-000.png"));
    ASSERT_FALSE(printed.isNull());
    // One printed pixel for each pixel of the client area is what allows positions of controls in
    // the window to be used directly as positions in the image below.
    ASSERT_EQ(printed.size(), window->client()->size());

    // Item texts of a greyed group print grey; those of an enabled group print black.
    const auto itemText = [&](const char* group, int item) {
        auto* button = child<QRadioButton>(window, QStringLiteral("%1_%2").arg(group).arg(item).toLatin1());
        const QRect place(button->mapTo(window->client(), QPoint(0, 0)), button->size());
        // Cuts the round mark off the left and a small border off the other sides. A button of 100
        // x 17 at (30, 40) leaves a region of 78 x 13 at (50, 42). The mark has to go because its
        // dark outline could otherwise be taken for black text.
        return place.adjusted(20, 2, -2, -2); // the text, right of the round mark
    };
    // The darkest pixel stands for the colour of the letters, whose edges blend into the
    // background. The gap between the limits of 90 and 60 keeps a half-dark text from passing as
    // either grey or black.
    EXPECT_GT(darkest(printed, itemText("ProbeLength", 0)), 90);
    EXPECT_GT(darkest(printed, itemText("Accessories2", 0)), 90);
    EXPECT_LT(darkest(printed, itemText("FlangeRequirement", 0)), 60);
    EXPECT_LT(darkest(printed, itemText("Accessories1", 0)), 60);
    EXPECT_EQ(child<platform::RadioGroup>(window, "ProbeLength")->itemIndex(), 1);
}

TEST_F(RequestForm, print_request_menu_command_prints_the_same_way)
{
    // Only the number of pages is compared here; size, scale and contents of the page are checked
    // by the tests that print with the button.
    const QString pdf = printToPdf();
    perform("RequestForm", "menu:PrintRequest1");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
}

// --- Theory window ------------------------------------------------------------------------------

TEST_F(Shell, theory_window_shows_the_essay_which_typing_cannot_change)
{
    perform("StartUpForm", "BitBtn5");
    auto* essay = child<platform::Memo>(set->TheoryForm, "Memo1");
    const QStringList text = content::lines(QStringLiteral("theory.txt"));
    EXPECT_EQ(essay->lines(), text);
    // Without the focus the keys might not reach the memo, and an unchanged text would prove
    // nothing. Letters and Delete are both tried, since one adds text and the other removes it.
    essay->setFocus();
    QTest::keyClicks(essay, QStringLiteral("xyz"));
    QTest::keyClick(essay, Qt::Key_Delete);
    EXPECT_EQ(essay->lines(), text);
    EXPECT_EQ(essay->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// --- Screen readers -----------------------------------------------------------------------------

TEST_F(Shell, every_control_a_keyboard_reaches_in_the_shell_windows_has_an_accessible_name)
{
    for (platform::Form* window : forms()) {
        if (window == set->Calculator)
            continue;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Labels and pictures outside the tab order are not held to this rule, and the menu
            // bar is left out although it may take the focus.
            if ((control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QMenuBar*>(control)) {
                EXPECT_FALSE(accessibleName(control).isEmpty())
                    << window->objectName().toStdString() << "." << control->objectName().toStdString();
            }
        }
    }
}

TEST_F(Shell, fields_groups_and_memos_are_named_by_their_captions)
{
    const struct {
        platform::Form* window;
        const char* control;
        const char* name;
    } cases[] = {
        {set->RequestForm, "Edit15", "Number of Systems"},
        {set->RequestForm, "Edit1", "Name"},
        {set->RequestForm, "Edit3", "Company"},
        {set->RequestForm, "Edit14", "E-mail Address"},
        {set->RequestForm, "SystemType", "System Type"},
        {set->RequestForm, "Accessories1", "Accessories"},
        {set->RequestForm, "Accessories2", "Accessories, probe filter"},
        {set->RequestForm, "Edit4", "Address, line 1"},
        {set->RequestForm, "Edit5", "Address, line 2"},
        {set->RequestForm, "Image1", "Korvex logo"},
        {set->StartUpForm, "Image1", "Veltrix logo"},
        {set->QZRRUMAForm, "Memo1", "Specifications"},
        {set->TheoryForm, "Memo1", "Essay"},
        {set->StartUpForm, "BitBtn3", "Veltrix Combustion Products"},
    };
    for (const auto& c : cases) {
        // These windows have not been shown in this test, and their controls are built on the
        // first showing; without this call there would be nothing to look up.
        c.window->ensureControls();
        EXPECT_EQ(accessibleName(child<QWidget>(c.window, c.control)), QString::fromLatin1(c.name))
            << c.window->objectName().toStdString() << "." << c.control;
    }
}

// --- Content ------------------------------------------------------------------------------------

TEST(Content, texts_have_their_line_counts_widths_and_characters)
{
    const QString degree = QStringLiteral("\u00B0"), ordinal = QStringLiteral("\u00BA"),
                  plusMinus = QStringLiteral("\u00B1");
    // The width is an upper limit in characters, a tab counting as one. The tabs column says
    // whether a file holds any at all; only the Ruma sheet does, and the printout test for tab-led
    // lines depends on it.
    const struct {
        const char* file;
        int lines;
        int width;
        bool tabs;
        QStringList signs;
    } cases[] = {
        {"sheets/stavo.txt", 157, 48, false, {degree, ordinal, plusMinus}},
        {"sheets/ruma.txt", 193, 48, true, {degree, ordinal, plusMinus}},
        {"sheets/talno.txt", 191, 48, false, {degree, ordinal, plusMinus}},
        {"sheets/mirel.txt", 122, 48, false, {degree, ordinal, plusMinus}},
        {"theory.txt", 37, 80, false, {ordinal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList lines = content::lines(QString::fromLatin1(c.file));
        EXPECT_EQ(lines.size(), c.lines);
        ASSERT_FALSE(lines.isEmpty());
        // A trailing empty line would lengthen the printout by one row and shift the maker's lines
        // below the sheet.
        EXPECT_FALSE(lines.last().isEmpty());
        int widest = 0;
        bool tabs = false;
        for (const QString& line : lines) {
            widest = std::max(widest, static_cast<int>(line.size()));
            tabs = tabs || line.contains(QLatin1Char('\t'));
        }
        EXPECT_LE(widest, c.width);
        EXPECT_EQ(tabs, c.tabs);
        const QString all = lines.join(QLatin1Char('\n'));
        for (const QString& sign : c.signs)
            EXPECT_TRUE(all.contains(sign)) << "U+" << QString::number(sign[0].unicode(), 16).toStdString();
    }
}

TEST(Content, essay_has_seven_blocks_between_six_empty_lines)
{
    const QStringList lines = content::lines(QStringLiteral("theory.txt"));
    // Starts with one open block; each empty line opens another and every other line adds to the
    // last. Two empty lines in a row would show up as a block of 0.
    QList<int> blocks{0};
    for (const QString& line : lines) {
        if (line.isEmpty())
            blocks << 0;
        else
            ++blocks.last();
    }
    // The blocks add up to 31 lines, which with the six empty ones makes the 37 that the table
    // above expects. The single-line block is the heading checked next: 6 + 4 + 6 lines and three
    // empty ones come before it, so its index is 19.
    EXPECT_EQ(blocks, (QList<int>{6, 4, 6, 1, 6, 4, 4}));
    EXPECT_EQ(lines.value(19), QStringLiteral("Veltrix Flue Gas Analyzers"));
}

// Puts together a number stored with its lowest byte first, going from the last byte back to the
// first: the bytes 36 04 in hexadecimal become 0x0436, or 1078. At most four bytes fit, and the
// caller makes sure that the array reaches that far.
quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    // The cast in the loop matters where char is signed; a byte such as 0xFF would otherwise be
    // widened to a negative number and set all the higher bits.
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(Content, pictures_have_their_sizes_colour_depths_and_compression)
{
    const struct {
        const char* file;
        int width;
        int height;
        int bitsPerPixel;
        int compression; // 1: run-length encoded, 8 bits a pixel
    } cases[] = {
        {"stavo_sensor.bmp", 212, 343, 8, 0}, {"ruma_sensor.bmp", 210, 343, 8, 0},
        {"controller.bmp", 235, 343, 8, 0},   {"talno_sensor.bmp", 204, 337, 8, 1},
        {"mirel_sensor.bmp", 232, 295, 8, 1}, {"mirel_controller.bmp", 216, 278, 8, 1},
        {"logo.bmp", 644, 101, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = content::picture(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A bitmap begins with a 14-byte file header and a 40-byte info header, 54 bytes together.
        // The bits per pixel at offset 28 and the compression at offset 30 lie within them, so the
        // reads below stay inside the array.
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(littleEndian(bytes, 28, 2), quint32(c.bitsPerPixel));
        EXPECT_EQ(littleEndian(bytes, 30, 4), quint32(c.compression));
        // The header fields alone don't show that the pixel data can be decoded. An image that
        // fails to load is null and has the size 0 x 0, so it can't match.
        EXPECT_EQ(QImage(path).size(), QSize(c.width, c.height)) << "the picture reads as a whole";
    }
}

TEST(Content, program_icon_is_32_by_32_in_16_colours)
{
    const QString path = content::picture(QStringLiteral("icon.ico"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An icon file starts with a 6-byte header, followed by 16 bytes for each image, so 22 bytes
    // hold the header and the first entry. Offset 2 tells icons from cursors; bytes 6 to 8 are the
    // first image's width, height and number of colours.
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(littleEndian(bytes, 2, 2), 1u) << "an icon";
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), 32);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 16) << "colours";
    EXPECT_EQ(QImage(path).size(), QSize(32, 32));
}

} // namespace

int main(int argc, char** argv)
{
    // A screen of 800 x 600 pixels, on which the request form is taller than the screen, or with
    // --full-hd one of 1920 x 1080; --scale=F runs the windows at the scale factor F. The plain
    // offscreen platform, as the test scripts ask for, gets the screen; a real display keeps its own.
    QByteArray screen = SHELL_TEST_SCREEN;
    // Collects the arguments meant for the test runner. The program's own two options are dropped
    // from the list, so the runner never meets arguments it doesn't know.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Copied for the comparisons only; what is passed on is the original pointer from argv.
        // For --scale=1.5, dropping the 8 characters of the option leaves 1.5 for Qt.
        const QByteArray arg(argv[i]);
        if (arg == "--full-hd")
            screen = SHELL_TEST_SCREEN_FULL_HD;
        else if (arg.startsWith("--scale="))
            qputenv("QT_SCALE_FACTOR", arg.mid(8));
        else
            args.push_back(argv[i]);
    }
    // Qt reads the platform and the scale factor from the environment when the application object
    // is created, so both have to be set before the tests are started below. Any other platform
    // named by the caller is left as it is.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen);
    // Taken before the null pointer is added, so that it follows the convention for argc and argv:
    // the count leaves out the terminator, and args[count] is null.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return testing_support::runWindowTests(count, args.data());
}
