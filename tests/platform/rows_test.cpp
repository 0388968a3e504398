// A window's controls built from a table of rows: each row's facts reach its control, the Tab key
// follows the rows, handlers run on their events, and a table that cannot be built as written is
// refused rather than half built.
#include "platform/form.h"
#include "platform/rows.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <stdexcept>

using namespace platform;
using platform_tests::showActive;

namespace {

// Adds no controls of its own, so the controls a test looks up come from the table it built.
class RowWindow : public Form {
public:
    RowWindow()
        : Form(QStringLiteral("RowWindow"), QStringLiteral("Rows"), QSize(400, 300), Border::Fixed, Qt::lightGray)
    {
    }
};

// The test framework makes a new fixture for each test, so every table starts on an unused window
// and `ran` starts empty. Handlers capture the fixture and append to `ran`, which makes it a
// record of both which handlers ran and in what order.
class Rows : public testing_support::WindowTest {
protected:
    RowWindow window;
    QStringList ran;
};

// Asks Qt's accessibility layer, as a screen reader would, rather than the widget. An object
// without an interface gives an empty string, so the comparison fails instead of the test
// crashing.
QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

QStringList namesOf(const QList<QWidget*>& controls)
{
    QStringList names;
    for (const QWidget* control : controls)
        names << control->objectName();
    return names;
}

TEST_F(Rows, the_tab_key_visits_the_rows_in_order_with_a_groups_items_and_passes_controls_it_cannot_stop_at)
{
    // Rows out of the order their places would suggest: the table, not the geometry, decides.
    // clang-format off
    const Controls controls = build(window, {
        {.kind = Kind::EditField, .name = "Lower", .place = {10, 200, 80, 22}},
        {.kind = Kind::Label, .name = "Caption", .place = {10, 10, 0, 0}, .text = "Caption"},
        {.kind = Kind::RadioGroup, .name = "Group", .place = {10, 40, 200, 60}, .text = "Group",
         .items = {"One", "Two"}, .columns = 2},
        {.kind = Kind::ResultField, .name = "Result", .place = {10, 110, 80, 22}},
        {.kind = Kind::Memo, .name = "Note", .place = {100, 110, 100, 40}, .text = "note", .tabStop = false},
        {.kind = Kind::Selector, .name = "Upper", .place = {10, 5, 80, 22}, .items = {"a", "b"}},
        {.kind = Kind::Button, .name = "Go", .place = {300, 5, 80, 25}, .text = "Go"},
    });
    // clang-format on
    const QStringList expected = {"Lower", "Group_0", "Group_1", "Upper", "Go"};
    // Seven rows leave five stops: the label and the result field are none by their kind, the memo
    // is taken out by its tabStop = false, and the group counts as its two items. "Upper" comes
    // fourth although it lies nearest the top of the window.
    ASSERT_EQ(namesOf(controls.tabStops()), expected);

    // Qt reports a focus widget only while a window of the program is active, so the key presses
    // below depend on this.
    ASSERT_TRUE(showActive(&window));
    const auto items = controls.get<RadioGroup>("Group")->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    // Tab enters a group at its item and leaves it for the next row; the arrow keys move between items.
    const QList<QWidget*> visits = {controls.get("Lower"), items[0], controls.get("Upper"), controls.get("Go"),
                                    controls.get("Lower")};
    controls.get("Lower")->setFocus(Qt::TabFocusReason);
    // visits[0] is where the focus was just put, so the loop starts at 1. Four presses lead to the
    // group's first item, Upper, Go and, wrapping round, Lower again. Group_1 is a tab stop in the
    // list above but gets no visit of its own.
    for (qsizetype i = 1; i < visits.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // An editable selector keeps the focus in its text part.
        if (focused && focused->parentWidget() == controls.get("Upper"))
            focused = focused->parentWidget();
        // With no focus at all the name is empty, which fails against the expected one and names
        // the press that lost it.
        EXPECT_EQ(focused ? focused->objectName() : QString(), visits[i]->objectName()) << "Tab " << i;
    }
}

TEST_F(Rows, each_row_reaches_its_control_under_its_name_in_its_parent_with_its_place_text_and_style)
{
    QFont font = QApplication::font();
    font.setPointSize(17);
    // The table is given the addresses of these pointers, so they must exist before it. Starting
    // them at null makes one that the build did not fill show up in the checks.
    QFrame* panel = nullptr;
    EditField* field = nullptr;
    // clang-format off
    const Controls controls = build(window, {
        {.kind = Kind::Panel, .name = "Box", .place = {5, 5, 300, 200}, .into = &panel},
        {.kind = Kind::EditField, .name = "Typed", .parent = "Box", .place = {10, 20, 90, 24}, .text = "12",
         .style = {.font = font, .text = Qt::darkRed, .background = Qt::yellow}, .accessibleName = "Typed value",
         .into = &field},
        {.kind = Kind::Label, .name = "Shown", .parent = "Box", .place = {10, 60, 0, 0}, .text = "Shown",
         .style = {.text = Qt::blue, .background = Qt::green}},
        {.kind = Kind::Notebook, .name = "Pages", .place = {310, 5, 80, 80}},
        {.kind = Kind::Page, .name = "First", .parent = "Pages"},
        {.kind = Kind::Button, .name = "OnPage", .parent = "First", .place = {1, 2, 30, 20}, .text = "On"},
    });
    // clang-format on
    ASSERT_NE(panel, nullptr);
    // The pointer filled through `into` and the lookup by name must lead to the same control.
    ASSERT_EQ(field, controls.get<EditField>("Typed"));
    EXPECT_EQ(field->objectName(), "Typed");
    EXPECT_EQ(field->parentWidget(), panel);
    EXPECT_EQ(field->geometry(), QRect(10, 20, 90, 24));
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->font().pointSize(), 17);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::darkRed));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::yellow)) << "a field's background is its base";
    EXPECT_EQ(accessibleName(field), "Typed value");

    auto* label = controls.get<Label>("Shown");
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(label->pos(), QPoint(10, 60));
    // The same two style entries land in other palette roles here: a label draws WindowText on
    // Window, where the field above uses Text on Base.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::green));
    // Qt leaves a plain child widget's background unpainted unless this is set, so the green would
    // sit in the palette and never show.
    EXPECT_TRUE(label->autoFillBackground()) << "a label's background is filled";
    EXPECT_EQ(label->font(), panel->font()) << "a row without a font keeps its parent's";

    auto* pages = controls.get<Notebook>("Pages");
    // No row chooses a page, yet the only one is active, so currentWidget() below is the page that
    // OnPage names as its parent.
    EXPECT_EQ(pages->activePage(), "First");
    EXPECT_EQ(controls.get("OnPage")->parentWidget(), pages->currentWidget());
    EXPECT_EQ(accessibleName(controls.get("OnPage")), "On") << "a button is read by its caption";
}

// "Figure" names its unit before the row that makes the unit, so a unit may stand later in the
// table than the figure that uses it.
TEST_F(Rows, a_figure_with_a_unit_is_read_with_its_caption_and_unit_and_pushes_the_unit_on)
{
    // clang-format off
    const Controls controls = build(window, {
        {.kind = Kind::Label, .name = "Figure", .place = {10, 10, 0, 0}, .accessibleName = "Consumption",
         .rightLimit = 390, .unit = "Unit", .unitGap = 3},
        {.kind = Kind::Label, .name = "Unit", .place = {40, 10, 0, 0}, .text = "Gallons"},
        {.kind = Kind::ResultField, .name = "Cost", .place = {10, 40, 80, 22}, .accessibleName = "Cost",
         .unit = "Unit"},
    });
    // clang-format on
    ASSERT_TRUE(showActive(&window));
    auto* figure = controls.get<Label>("Figure");
    auto* unit = controls.get<Label>("Unit");
    // The figure has no text yet, so it is read by its caption alone, without a unit that would
    // follow no number.
    EXPECT_EQ(accessibleName(figure), "Consumption");
    figure->setText(QStringLiteral("1,234,567,890"));
    EXPECT_EQ(accessibleName(figure), "Consumption, 1,234,567,890 Gallons");
    // QRect::right() is x + width - 1. A figure 90 pixels wide at x 10 ends at 99, so the unit has
    // to start at 102 or further right; it was placed at 40, which the long number runs over.
    EXPECT_GE(unit->x(), figure->geometry().right() + 3) << "the unit stands after the figure";
    // Both figures name the same unit label, so one label can serve several figures.
    controls.get<ResultField>("Cost")->setText(QStringLiteral("12"));
    EXPECT_EQ(accessibleName(controls.get("Cost")), "Cost, 12 Gallons");
}

TEST_F(Rows, handlers_run_on_their_controls_events_and_menu_commands)
{
    // clang-format off
    const Controls controls = build(window, {
        {.kind = Kind::Menu, .name = "File1", .text = "&File"},
        {.kind = Kind::MenuCommand, .name = "Print1", .parent = "File1", .text = "&Print",
         .onClick = [this] { ran << "print"; }},
        {.kind = Kind::MenuSeparator, .name = "N1", .parent = "File1"},
        {.kind = Kind::MenuCommand, .name = "About1", .text = "&About", .onClick = [this] { ran << "about"; }},
        {.kind = Kind::Button, .name = "Go", .place = {10, 10, 80, 25}, .text = "Go",
         .onClick = [this] { ran << "click"; }},
        {.kind = Kind::Selector, .name = "Fuel", .place = {10, 50, 120, 22}, .items = {"Gas", "Oil"}, .selected = 1,
         .onChange = [this] { ran << "change"; }},
        {.kind = Kind::RadioGroup, .name = "Kind", .place = {10, 90, 200, 50}, .text = "Kind", .items = {"A", "B"},
         .selected = 0, .columns = 2, .onClick = [this] { ran << "choice"; }},
    });
    // clang-format on
    EXPECT_EQ(controls.get<Selector>("Fuel")->itemIndex(), 1);
    EXPECT_EQ(controls.get<RadioGroup>("Kind")->itemIndex(), 0);
    // Both `selected` values were applied during the build, and `ran` must still be empty.
    // Otherwise opening a window would already act as if the user had chosen something.
    EXPECT_TRUE(ran.isEmpty()) << "selecting from the table runs no handler";
    // Print1 and the separator N1. About1 names no parent, so it is not counted in this menu.
    ASSERT_EQ(controls.get<QMenu>("File1")->actions().size(), 2);
    EXPECT_TRUE(controls.get<QAction>("N1")->isSeparator());

    ASSERT_TRUE(showActive(&window));
    controls.get<QAction>("Print1")->trigger();
    controls.get<QAction>("About1")->trigger();
    QTest::mouseClick(controls.get("Go"), Qt::LeftButton);
    controls.get("Fuel")->setFocus();
    // The selector starts at item 1, so Up has an item to move to and makes one change. From item
    // 0 it would have nowhere to go.
    QTest::keyClick(controls.get("Fuel"), Qt::Key_Up);
    // Item 0 is already selected, so the click goes to the second button to make a new choice.
    QTest::mouseClick(controls.get<RadioGroup>("Kind")->findChildren<QRadioButton*>()[1], Qt::LeftButton);
    // Comparing the whole list checks the order and also that no handler ran twice.
    EXPECT_EQ(ran, QStringList({"print", "about", "click", "change", "choice"}));
}

// Qt does not support exceptions passing through its event delivery, so the throw has to be caught
// between the click and the handler. The click then returns normally and the exception's own text
// comes back from lastError().
TEST_F(Rows, a_handler_that_throws_shows_its_error_instead_of_ending_the_program)
{
    const Controls controls = build(
        window, {{.kind = Kind::Button, .name = "Fails", .place = {10, 10, 80, 25}, .text = "Fails", .onClick = [] {
                      throw std::runtime_error("Printer out of paper");
                  }}});
    ASSERT_TRUE(showActive(&window));
    QTest::mouseClick(controls.get("Fails"), Qt::LeftButton);
    EXPECT_EQ(lastError(), "Printer out of paper");
}

// The table is wrapped in a function so that it is built inside the running test, on that test's
// window, where the exception can be checked. The name becomes part of a test name, so it must be
// unique and hold only letters, digits and underscores.
struct RefusedTable {
    const char* name;
    std::function<void(RowWindow&)> build;
};

// Tables print by name, so that the names of the tests they make stay the same from build to build.
void PrintTo(const RefusedTable& t, std::ostream* os)
{
    *os << t.name;
}

// The test sees that a logic_error was thrown but not which rule caused it. A new entry should
// therefore break one rule and be sound otherwise, or it can pass for the wrong reason.
const RefusedTable kRefusedTables[] = {
    {"a_row_without_a_name", [](RowWindow& w) { build(w, {{.kind = Kind::Label}}); }},
    {"two_rows_of_one_name",
     [](RowWindow& w) {
         // Each row would do alone; only the repeated name is at fault, since lookups by name need
         // one answer.
         build(w, {{.kind = Kind::Label, .name = "Twice"}, {.kind = Kind::Label, .name = "Twice"}});
     }},
    {"a_click_on_a_label",
     [](RowWindow& w) { build(w, {{.kind = Kind::Label, .name = "Caption", .onClick = [] {}}}); }},
    {"a_change_of_an_edit_field",
     [](RowWindow& w) { build(w, {{.kind = Kind::EditField, .name = "Field", .onChange = [] {}}}); }},
    {"an_exit_of_a_button", [](RowWindow& w) { build(w, {{.kind = Kind::Button, .name = "Go", .onExit = [] {}}}); }},
    {"a_parent_that_is_not_there",
     [](RowWindow& w) { build(w, {{.kind = Kind::Label, .name = "Caption", .parent = "Nowhere"}}); }},
    {"a_page_outside_a_notebook",
     [](RowWindow& w) {
         // The parent exists here, unlike in the entry before, so it is its kind that has to be
         // refused.
         build(w, {{.kind = Kind::Panel, .name = "Box"}, {.kind = Kind::Page, .name = "First", .parent = "Box"}});
     }},
    {"a_unit_that_is_not_a_label",
     [](RowWindow& w) {
         // The unit's name is found, but it belongs to a button.
         build(w, {{.kind = Kind::Label, .name = "Figure", .unit = "Go"}, {.kind = Kind::Button, .name = "Go"}});
     }},
    {"a_control_stored_as_another_type",
     [](RowWindow& w) {
         Button* button = nullptr;
         // The row makes a Label while `into` points to a Button pointer. Storing it would let the
         // caller use the control as a type it is not.
         build(w, {{.kind = Kind::Label, .name = "Caption", .into = &button}});
     }},
    {"a_menu_without_a_window",
     [](RowWindow& w) { build(w.client(), {{.kind = Kind::Menu, .name = "File1", .text = "&File"}}); }},
    {"a_menu_command_in_a_menu_that_is_not_there",
     [](RowWindow& w) { build(w, {{.kind = Kind::MenuCommand, .name = "Print1", .parent = "File1"}}); }},
};

// Adds the parameter to the Rows fixture, so each refused table gets a new window too.
class RefusedRows : public Rows, public ::testing::WithParamInterface<RefusedTable> {};

TEST_P(RefusedRows, a_table_that_cannot_be_built_as_written_is_refused)
{
    // Accepts logic_error and the types derived from it. A runtime_error, such as the one thrown
    // by the failing handler above, would not pass.
    EXPECT_THROW(GetParam().build(window), std::logic_error);
}

// Without the naming function the tests would be numbered by position, and inserting an entry
// would rename those after it.
INSTANTIATE_TEST_SUITE_P(EveryFault, RefusedRows, ::testing::ValuesIn(kRefusedTables),
                         [](const ::testing::TestParamInfo<RefusedTable>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
