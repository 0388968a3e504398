// The request form: its groups and fields, the rule that greys the probe groups, the tab order,
// and its printout as one page image.
#include "tests/support/pdf_tools.h"
#include "tests/support/print_outbox.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/shell/request.h"

#include "platform/controls.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

using testing_support::accessibleName;
using testing_support::child;
using testing_support::Shell;

using testing_support::pageCount;
using testing_support::runTool;

namespace {

// Opens the request form from the start window, drives it with mouse clicks and keystrokes, and
// checks the state of its controls and its printout. Choices are made with clickItem(), because a
// click runs the greying rule while setItemIndex() from code does not. The printout tests either
// name a PDF with printToPdf() before pressing the print button, or print to the default printer
// and pick their own document from what arrives. They take the page image back out with pdfimages;
// it has the size of the client area, so positions in the window serve as positions in the image.
class RequestForm : public Shell {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the set of forms read below belongs to the Shell
        // fixture.
        Shell::SetUp();
        perform("StartUpForm", "BitBtn4");
        window = set->RequestForm;
    }
    platform::RadioGroup* group(const char* name) { return child<platform::RadioGroup>(window, name); }
    // Finds the radio button by its object name, group and index joined by an underscore: item 2
    // of ProbeLength is "ProbeLength_2". A disabled button ignores the click, so choices in a
    // group that gets greyed have to be made before the greying.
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
    for (const char* name : {"ProbeLength", "FlangeRequirement", "Accessories1", "Accessories2"})
        EXPECT_EQ(group(name)->itemIndex(), -1) << name;
    for (const char* name : {"SystemType", "ProbeLength", "FlangeRequirement", "Accessories1", "Accessories2"})
        EXPECT_TRUE(group(name)->isEnabled()) << name;
    for (const platform::EditField* field : window->findChildren<platform::EditField*>())
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    // Guards the loop above, which would pass without checking anything if no edit fields were
    // found.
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
        // Looks one index past the expected items, so an extra one fails the comparison:
        // ProbeLength has five items and indexes 0 to 5 are tried. An index without a button adds
        // nothing, so a missing item shows up as a shorter list.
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
    for (const auto& c : cases) {
        QList<QRect> places;
        for (int i = 0; i < c.items; ++i)
            places << child<QRadioButton>(window, QStringLiteral("%1_%2").arg(c.group).arg(i).toLatin1())->geometry();
        for (int i = 1; i < c.items; ++i) {
            // True when items i and i - 1 stand in one column. For ProbeLength, with three items
            // in the first column, the pairs 0-1, 1-2 and 3-4 are compared here, while the pair
            // 2-3 crosses to the second column and is left to the checks after the loop.
            const bool sameColumn = (i < c.inFirstColumn) == (i - 1 < c.inFirstColumn);
            if (sameColumn) {
                EXPECT_EQ(places[i].x(), places[i - 1].x()) << c.group << " item " << i;
                EXPECT_GT(places[i].y(), places[i - 1].y()) << c.group << " item " << i;
            }
        }
        EXPECT_GT(places[c.inFirstColumn].x(), places[0].x()) << c.group;
        // The second column starts level with the first: item 3 of ProbeLength stands beside item
        // 0, as does item 2 of FlangeRequirement.
        EXPECT_EQ(places[c.inFirstColumn].y(), places[0].y()) << c.group;
    }
}

TEST_F(RequestForm, choosing_ruma_or_talno_greys_the_probe_groups_and_keeps_their_choices)
{
    // Both choices are made while the form still has its opening system type, so the groups are
    // enabled and take the clicks. The indexes 2 and 1 must then survive the whole run of steps
    // below.
    clickItem("ProbeLength", 2);
    clickItem("Accessories2", 1);
    const struct {
        int systemType;
        bool enabled;
    } steps[] = {{1, false}, {0, true}, {2, false}, {3, true}, {1, false}, {1, false}, {3, true}};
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
    // Type 1 greys both probe groups when it is clicked; set from code, it must leave them
    // enabled.
    group("SystemType")->setItemIndex(1);
    EXPECT_TRUE(group("ProbeLength")->isEnabled());
    EXPECT_TRUE(group("Accessories2")->isEnabled());
}

TEST_F(RequestForm, tab_runs_through_the_groups_the_fields_in_their_order_and_the_two_buttons)
{
    const QStringList expected = {"Edit15", "Edit1",  "Edit2",  "Edit3",   "Edit4",  "Edit5",
                                  "Edit6",  "Edit7",  "Edit8",  "Edit9",   "Edit10", "Edit11",
                                  "Edit14", "Edit12", "Edit13", "BitBtn2", "BitBtn1"};
    QStringList groupsSeen;
    QStringList order;
    QWidget* first = child<QWidget>(window, "SystemType_0");
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends when it is back at its first widget. The test
    // stands at the end of the loop because widget equals first at the start, and a test at the
    // top would stop the walk before it began.
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (auto* item = qobject_cast<QRadioButton*>(widget)) {
                const QString group = item->parentWidget()->objectName();
                // A group's radio buttons count as one entry while they follow each other in the
                // chain. If another group came between them, the first group's name would be added
                // a second time and the comparison would fail.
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
    // Called before the print button is pressed: it returns the path at which the coming printout
    // is then read.
    const QString pdf = printToPdf();
    perform("RequestForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);

    // One image, as many pixels as the client area, at 96 of them to the inch.
    const QStringList rows = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    ASSERT_EQ(rows.size(), 1);
    const QStringList columns = rows.first().simplified().split(QLatin1Char(' '));
    // The listing of pdfimages has width and height in columns 3 and 4 and the horizontal and
    // vertical pixels per inch in columns 12 and 13, counted from 0. At least 14 columns are
    // needed before index 13 may be read.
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
    // Starts at white, so an empty region gives 255. The loops include bottom() and right(), which
    // in a QRect are the last row and column inside it.
    int result = 255;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    return result;
}

TEST_F(RequestForm, the_printout_shows_greyed_groups_greyed_and_keeps_their_choice)
{
    // The probe length has to be chosen before the system type, since the greyed group would no
    // longer take the click.
    clickItem("ProbeLength", 1);
    clickItem("SystemType", 1); // greys the probe groups
    const QString pdf = printToPdf();
    perform("RequestForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    const QString prefix = tempDir.filePath(QStringLiteral("printed"));
    runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
    const QImage printed(prefix + QStringLiteral("-000.png"));
    ASSERT_FALSE(printed.isNull());
    // With equal sizes, a place in the client area is the same place in the image, which the
    // lookups below rely on.
    ASSERT_EQ(printed.size(), window->client()->size());

    // Item texts of a greyed group print grey; those of an enabled group print black.
    const auto itemText = [&](const char* group, int item) {
        auto* button = child<QRadioButton>(window, QStringLiteral("%1_%2").arg(group).arg(item).toLatin1());
        // Mapped to the client area because the button's own position is relative to its group. A
        // button at x 10 and 100 wide covers x 10 to 109, and the adjusted region reads 30 to 107.
        const QRect place(button->mapTo(window->client(), QPoint(0, 0)), button->size());
        return place.adjusted(20, 2, -2, -2); // the text, right of the round mark
    };
    // One dark pixel is enough to make a text count as black, so the darkest one is compared, not
    // an average. The limits 90 and 60 leave a gap between grey and black.
    EXPECT_GT(darkest(printed, itemText("ProbeLength", 0)), 90);
    EXPECT_GT(darkest(printed, itemText("Accessories2", 0)), 90);
    EXPECT_LT(darkest(printed, itemText("FlangeRequirement", 0)), 60);
    EXPECT_LT(darkest(printed, itemText("Accessories1", 0)), 60);
    EXPECT_EQ(child<platform::RadioGroup>(window, "ProbeLength")->itemIndex(), 1);
}

// How far apart two images of one size are: the sum of their grey levels' differences.
qint64 difference(const QImage& a, const QImage& b)
{
    // Kept in 64 bits: at up to 255 per pixel, an int would overflow beyond about 8.4 million
    // fully different pixels.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum;
}

// Texts longer than their fields, as users type them: a company name and a nine-digit number.
const QString kCompany = QStringLiteral("Fonderie Lamotte de Saint-\u00c9tienne-du-Rouvray");
const QString kSystems = QStringLiteral("123456789");

TEST_F(RequestForm, a_long_text_shows_its_start_once_the_field_is_left)
{
    // A field has keyboard focus only in the active window, and the checks of hasFocus() below
    // depend on it.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const auto& [name, text] : {std::pair{"Edit3", kCompany}, {"Edit15", kSystems}}) {
        auto* field = child<QLineEdit>(window, name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_TRUE(text.endsWith(testing_support::shownPartOf(field))) << "typing shows where the cursor is";
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_FALSE(field->hasFocus());
        const QString shown = testing_support::shownPartOf(field);
        // The shown part must also be shorter than the text; a text that fits its field would pass
        // without showing which end is in view.
        EXPECT_TRUE(text.startsWith(shown) && shown.size() < text.size()) << name << ": " << shown.toStdString();
        EXPECT_EQ(field->text(), text) << "the whole text is kept";
    }
    // Looks over the fields of the whole window, not just the two typed into above.
    const QStringList found = testing_support::fieldsNotShowingTheirStart(window);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();

    // Coming back with Tab selects the whole text, as before; the end shows while typing on.
    auto* company = child<QLineEdit>(window, "Edit3");
    // Edit3 comes just before Edit4 in the tab order, so one Backtab from Edit4 returns to it. The
    // key goes to whichever widget the click gave the focus.
    QTest::mouseClick(child<QWidget>(window, "Edit4"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(company->hasFocus());
    EXPECT_EQ(company->selectedText(), kCompany);
}

// The printout reproduces the window: each long text prints from its start, as the field shows it.
// Read from the PDF the test run's print scheduler delivers, against the field drawn from its start
// and from its end.
TEST_F(RequestForm, the_printout_shows_long_texts_from_their_start_as_the_fields_do)
{
    ASSERT_TRUE(testing_support::PrintOutbox::isTheDefaultPrinter());
    const testing_support::PrintOutbox outbox;
    // Typed as a user types: into the active window, whose fields are left with focus events.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList fields = {QStringLiteral("Edit3"), QStringLiteral("Edit15")};
    for (const auto& [name, text] : {std::pair{"Edit3", kCompany}, {"Edit15", kSystems}}) {
        auto* field = child<QLineEdit>(window, name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->text(), text);
    }
    perform("RequestForm", "BitBtn2");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    // Other tests print at the same time: the printout is the one-page picture of this window.
    QImage printed;
    int looked = 0;
    // The callback judges one delivered PDF at a time and leaves the accepted picture in printed.
    // The page count is tested first, so documents of several pages are turned down without their
    // images being taken out.
    const QString pdf = outbox.awaitDelivery([&](const QString& path) {
        if (pageCount(path) != 1)
            return false;
        // Each candidate gets a prefix of its own, printed0, printed1 and so on, so that a picture
        // left by an earlier one is not read for it. If no image comes out, the QImage is null,
        // its size does not match and the candidate is refused.
        const QString prefix = tempDir.filePath(QStringLiteral("printed%1").arg(looked++));
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), path, prefix});
        printed = QImage(prefix + QStringLiteral("-000.png"));
        return printed.size() == window->client()->size();
    });
    ASSERT_FALSE(pdf.isEmpty()) << "no printout of the window arrived\n"
                                << testing_support::PrintOutbox::queueState().toStdString();

    for (const QString& name : fields) {
        auto* field = child<QLineEdit>(window, name.toLatin1());
        const QRect place(field->mapTo(window->client(), QPoint(0, 0)), field->size());
        const QImage onPaper = printed.copy(place);
        // Moving the cursor scrolls the field to that end of its text. The grab is in device
        // pixels and the printout in window pixels, so it is scaled back: at scale factor 2, a
        // field of 100 x 20 is grabbed as 200 x 40.
        const auto drawnFrom = [&](int cursor) {
            field->setCursorPosition(cursor);
            QPixmap image = field->grab();
            return image.toImage().scaled(field->size());
        };
        const QImage fromEnd = drawnFrom(int(field->text().size()));
        const QImage fromStart = drawnFrom(0);
        const qint64 toStart = difference(onPaper, fromStart);
        const qint64 toEnd = difference(onPaper, fromEnd);
        // If both drawings were the same, the comparison below could not tell the start of the
        // text from its end.
        ASSERT_GT(difference(fromStart, fromEnd), 0) << name.toStdString() << ": the text fits its field";
        // The printout need not match the drawing exactly, but must be more than four times closer
        // to the start than to the end: with toStart at 100, a toEnd of 401 passes and 400 fails.
        EXPECT_LT(toStart * 4, toEnd) << name.toStdString() << " prints from the end: " << toStart << " against "
                                      << toEnd;
    }
}

TEST_F(RequestForm, print_request_menu_command_prints_the_same_way)
{
    const QString pdf = printToPdf();
    // Goes through the menu command instead of the button and checks the page count alone; the
    // image itself is covered by the tests that press BitBtn2.
    perform("RequestForm", "menu:PrintRequest1");
    ASSERT_TRUE(errors.isEmpty()) << lastError().toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
}

} // namespace
