// Controls driven by real key and mouse events in a shown, active window: exit checks run when the
// user leaves a field for another control of the window and before the click that moved the focus;
// change events follow the user's actions only.
#include "platform/controls.h"
#include "platform/form.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

using namespace platform;
using platform_tests::showActive;

namespace {

// A window with two edit fields, a selector and a button, as the calculator's pages have them;
// every handler notes itself in `order`.
class FieldWindow : public Form {
public:
    // Tab moves through the controls in the order they are created here: field, other, selector,
    // button. Tests that press Tab depend on that order, so a control added in between changes
    // what they see.
    FieldWindow()
        : Form(QStringLiteral("FieldWindow"), QStringLiteral("Fields"), QSize(400, 200), Border::Fixed, Qt::lightGray)
    {
        field = new EditField(client(), QStringLiteral("PercentOxygen"), QStringLiteral("3.0"));
        place(field, 10, 10, 100, 22);
        other = new EditField(client(), QStringLiteral("Combustibles"), QStringLiteral("0.0"));
        place(other, 10, 40, 100, 22);
        selector = new Selector(client(), QStringLiteral("FuelType"),
                                {QStringLiteral("Natural Gas"), QStringLiteral("Light Oil"),
                                 QStringLiteral("Heavy Oil"), QStringLiteral("Coal")});
        place(selector, 10, 70, 150, 22);
        button = new Button(client(), QStringLiteral("Button1"), QStringLiteral("Calculate"));
        place(button, 200, 10, 100, 25);
        menu = addMenu(QStringLiteral("&File"), QStringLiteral("File1"));
        menu->addAction(QStringLiteral("&Print"));

        // Each handler appends one word, so a test can compare the whole list and catch a handler
        // that ran twice, out of turn or not at all. The selector also notes its index at that
        // moment.
        field->onExit([this] { order << QStringLiteral("exit"); });
        other->onExit([this] { order << QStringLiteral("other exit"); });
        selector->onExit([this] { order << QStringLiteral("selector exit"); });
        selector->onChange([this] { order << QStringLiteral("change %1").arg(selector->itemIndex()); });
        button->onClick([this] { order << QStringLiteral("click"); });
    }

    // Puts the keyboard focus in a control the way the user's click would, without running anything.
    void focus(QWidget* control)
    {
        control->setFocus(Qt::OtherFocusReason);
        // Cleared after the focus has moved, not before: whatever the control being left notes on
        // the way must not count as part of the test that follows.
        order.clear();
    }

    EditField* field;
    EditField* other;
    Selector* selector;
    Button* button;
    QMenu* menu;
    // The handlers' notes in the order they ran. It grows until focus() or the test itself clears
    // it.
    QStringList order;
};

class Controls : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window = std::make_unique<FieldWindow>();
        // Without an active window the key and focus events would not reach the controls as a
        // user's do, so the test stops here.
        ASSERT_TRUE(showActive(window.get()));
    }

    std::unique_ptr<FieldWindow> window;
};

// Sends a press and a release to the middle of the control, in its own coordinates. The press is
// what moves the focus, and the release completes a button's click.
void clickCentre(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// A radio item reacts to clicks on its circle and caption only, at its left end.
void clickRadio(QWidget* item)
{
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

} // namespace

TEST_F(Controls, the_exit_check_runs_when_the_user_leaves_the_field_for_another_control_of_the_window)
{
    // Each row pairs a way of leaving the field with the name printed when that way fails.
    const struct {
        const char* way;
        std::function<void(FieldWindow&)> leave;
    } ways[] = {
        {"Tab", [](FieldWindow& w) { QTest::keyClick(w.field, Qt::Key_Tab); }},
        {"Shift+Tab", [](FieldWindow& w) { QTest::keyClick(w.field, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click into another field", [](FieldWindow& w) { clickCentre(w.other); }},
        {"a click on the selector", [](FieldWindow& w) { clickCentre(w.selector->lineEdit()); }},
    };
    for (const auto& way : ways) {
        // Puts the focus back and empties the notes, so each way starts from the same state
        // wherever the last one left the focus.
        window->focus(window->field);
        way.leave(*window);
        // Exactly one entry: a check that ran twice, or another control's handler, would fail here
        // too.
        EXPECT_EQ(window->order, QStringList{QStringLiteral("exit")}) << way.way;
        EXPECT_FALSE(window->field->hasFocus()) << way.way;
    }
}

TEST_F(Controls, the_exit_check_runs_before_the_click_that_moved_the_focus)
{
    window->focus(window->field);
    clickCentre(window->button);
    // The press moves the focus, which runs the exit check; the click handler runs on the release.
    // A click handler can therefore rely on the field having been checked.
    EXPECT_EQ(window->order, (QStringList{QStringLiteral("exit"), QStringLiteral("click")}));
    EXPECT_TRUE(window->button->hasFocus());
}

TEST_F(Controls, no_exit_check_runs_when_the_focus_leaves_the_window_or_a_menu_or_drop_down_opens)
{
    window->focus(window->field);
    window->Hide();
    window->Show();
    ASSERT_TRUE(showActive(window.get()));

    Form otherWindow(QStringLiteral("OtherWindow"), QStringLiteral("Other"), QSize(100, 100), Form::Border::Fixed,
                     Qt::white);
    auto* otherField = new EditField(otherWindow.client(), QStringLiteral("OtherField"));
    otherWindow.Show();
    ASSERT_TRUE(showActive(&otherWindow));
    // The reason given is a mouse click, as when the user clicks into another window. What differs
    // from an ordinary leave is that the new field belongs to a different window.
    otherField->setFocus(Qt::MouseFocusReason);
    otherWindow.Hide();
    ASSERT_TRUE(showActive(window.get()));

    // The menu opened with the mouse and closed again.
    window->focus(window->field);
    QMenuBar* bar = window->menuBar();
    // actionGeometry gives the place of the File title within the menu bar, so the click lands on
    // it whatever the font or style.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->menu->menuAction()).center());
    ASSERT_TRUE(window->menu->isVisible());
    QTest::keyClick(window->menu, Qt::Key_Escape);
    ASSERT_FALSE(window->menu->isVisible());
    ASSERT_TRUE(showActive(window.get()));

    // The selector's own drop-down opened and closed.
    window->selector->setFocus(Qt::OtherFocusReason);
    // Alt+Down opens a combo box's list without changing its selection, so no change is noted.
    QTest::keyClick(window->selector, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(window->selector->view()->isVisible());
    QTest::keyClick(window->selector->view(), Qt::Key_Escape);
    ASSERT_FALSE(window->selector->view()->isVisible());

    EXPECT_EQ(window->order, QStringList{});

    // The checks are still armed: leaving by Tab runs them.
    window->focus(window->selector);
    QTest::keyClick(window->selector, Qt::Key_Tab);
    // The first Tab left the focus on the button. Coming back from code notes nothing, so the
    // second Tab adds the field's exit alone.
    window->field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->field, Qt::Key_Tab);
    EXPECT_EQ(window->order, (QStringList{QStringLiteral("selector exit"), QStringLiteral("exit")}));
}

TEST_F(Controls, a_failing_exit_check_shows_its_error_and_drops_the_click_that_moved_the_focus)
{
    // Takes the place of the handler set in the window's constructor. Were both kept, the list
    // would hold two exits after one leave.
    window->field->onExit([this] {
        window->order << QStringLiteral("exit");
        // Thrown inside an event handler. An exception must not travel through Qt's event loop, so
        // the controls have to catch it and turn its message into the one entry expected in
        // errors.
        throw std::runtime_error("'abc' is not a valid floating point value");
    });
    window->focus(window->field);
    clickCentre(window->button);
    EXPECT_EQ(errors, QStringList{QStringLiteral("'abc' is not a valid floating point value")});
    // The exit ran and the click did not: the button's handler must not work with a value that
    // failed its check.
    EXPECT_EQ(window->order, QStringList{QStringLiteral("exit")});
    // A dropped press must not leave the button drawn as pressed.
    EXPECT_FALSE(window->button->isDown());

    // Nothing is left stuck: the next click on the button is an ordinary click.
    window->order.clear();
    clickCentre(window->button);
    // Only the click is noted. The field has already been left, so its failing check does not run
    // a second time and the error count stays at one.
    EXPECT_EQ(window->order, QStringList{QStringLiteral("click")});
    EXPECT_FALSE(window->button->isDown());
    EXPECT_EQ(errors.size(), 1);

    // A failure on Tab moves the focus on as usual and leaves the next click alone.
    window->focus(window->field);
    // Tab goes to the next field although the check throws. The click that follows therefore
    // leaves that next field, whose own check passes, which is why its exit stands between the
    // first exit and the click.
    QTest::keyClick(window->field, Qt::Key_Tab);
    EXPECT_EQ(errors.size(), 2);
    clickCentre(window->button);
    EXPECT_EQ(window->order,
              (QStringList{QStringLiteral("exit"), QStringLiteral("other exit"), QStringLiteral("click")}));
}

TEST_F(Controls, setting_controls_from_code_runs_no_handler)
{
    // The field has the focus while its text is replaced, so this covers the control in use as
    // well as the idle ones.
    window->focus(window->field);
    window->field->setText(QStringLiteral("5.0"));
    window->other->setText(QStringLiteral("1.0"));
    window->selector->setItemIndex(2);
    // An index of -1 stands for no selection. Going there and back to a real item must be as
    // silent as any other change from code.
    window->selector->setItemIndex(-1);
    window->selector->setItemIndex(3);
    EXPECT_EQ(window->order, QStringList{});
    EXPECT_EQ(window->selector->itemIndex(), 3);
    EXPECT_EQ(window->selector->currentText(), QStringLiteral("Coal"));
}

TEST_F(Controls, the_selector_changes_on_the_users_pick_by_keyboard_or_drop_down)
{
    // A known start, set before focus() empties the notes: one Down from item 0 has to give item
    // 1.
    window->selector->setItemIndex(0);
    window->focus(window->selector);
    QTest::keyClick(window->selector, Qt::Key_Down);
    EXPECT_EQ(window->order, QStringList{QStringLiteral("change 1")});
    EXPECT_EQ(window->selector->currentText(), QStringLiteral("Light Oil"));

    window->order.clear();
    window->selector->showPopup();
    QAbstractItemView* list = window->selector->view();
    ASSERT_TRUE(list->isVisible());
    // The rectangle is in the coordinates of the list's viewport, so the click is sent to the
    // viewport and not to the list itself.
    const QRect coal = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, coal.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(window->order, QStringList{QStringLiteral("change 3")});
    EXPECT_EQ(window->selector->itemIndex(), 3);
    EXPECT_EQ(window->selector->currentText(), QStringLiteral("Coal"));
}

TEST_F(Controls, typed_text_selects_the_item_it_names_ignoring_case_and_is_never_added)
{
    // Only a full name selects an item. While "coal" is typed the index is -1 for the first three
    // letters and becomes 3 with the fourth; "Coa" stops short and stays at -1.
    const struct {
        const char* typed;
        int index;
    } cases[] = {{"coal", 3}, {"LIGHT OIL", 1}, {"Wood", -1}, {"Coa", -1}};
    for (const auto& row : cases) {
        window->selector->setItemIndex(0);
        window->focus(window->selector);
        // The current text is selected so that the first key replaces it instead of adding to it.
        window->selector->lineEdit()->selectAll();
        QTest::keyClicks(window->selector->lineEdit(), QString::fromLatin1(row.typed));
        EXPECT_EQ(window->selector->itemIndex(), row.index) << row.typed;
        // A change is noted for each key even when the index stays the same: "Wood" gives four,
        // each with -1.
        EXPECT_EQ(window->order.size(), qstrlen(row.typed)) << row.typed << ": one change per keystroke";
        EXPECT_EQ(window->order.last(), QStringLiteral("change %1").arg(row.index)) << row.typed;
        // By default an editable combo box adds the typed text as a new item on Return. The count
        // of four shows that this one does not.
        QTest::keyClick(window->selector->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(window->selector->count(), 4) << row.typed;
        EXPECT_EQ(window->selector->itemIndex(), row.index) << row.typed;
        // Compared without regard to case, so the test accepts either the typed spelling or the
        // item's own.
        EXPECT_EQ(window->selector->currentText().toLower(), QString::fromLatin1(row.typed).toLower()) << row.typed;
    }
}

namespace {

class TabWindow : public Form {
public:
    TabWindow()
        : Form(QStringLiteral("TabWindow"), QStringLiteral("Tabs"), QSize(400, 200), Border::Fixed, Qt::lightGray)
    {
        tabs = new TabSet(client(), QStringLiteral("TabSet1"),
                          {QStringLiteral("&Efficiency"), QStringLiteral("&Fuel Cost"), QStringLiteral("&What If")});
        place(tabs, 0, 170, 400, 30);
        // The new tab is noted before it is refused, so changes shows what the user asked for and
        // currentIndex what was granted. Going back to tab 0 is a change from code and must not
        // call this handler again; otherwise a 0 would appear in the list.
        tabs->onClick([this] {
            changes << tabs->currentIndex();
            if (refuse && tabs->currentIndex() != 0)
                tabs->setTabIndex(0);
        });
    }
    TabSet* tabs;
    QList<int> changes;
    // While set, the handler sends each change to another tab back to tab 0.
    bool refuse = false;
};

class TabsAndRadios : public testing_support::WindowTest {};

} // namespace

TEST_F(TabsAndRadios, a_tab_set_runs_its_handler_on_the_users_change_only_and_the_handler_can_refuse_it)
{
    TabWindow window;
    ASSERT_TRUE(showActive(&window));
    TabSet* tabs = window.tabs;

    // Two real changes of tab, made from code, so silence here is not due to the index staying the
    // same.
    tabs->setTabIndex(2);
    tabs->setTabIndex(0);
    EXPECT_EQ(window.changes, QList<int>{});

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The ampersand in the caption "&What If" makes Alt+W its shortcut, which counts as the user's
    // action just like a click.
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(window.changes, (QList<int>{1, 2}));

    // Alt+F asks for tab 1 and is sent back to 0, then the click asks for tab 2 and is sent back
    // too. The list holds 1 and 2, with no 0 from the returns.
    window.refuse = true;
    window.changes.clear();
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(window.changes, (QList<int>{1, 2}));
}

TEST_F(TabsAndRadios, a_radio_group_runs_its_handler_on_the_users_pick_and_keeps_its_selection_when_disabled)
{
    Form window(QStringLiteral("RadioWindow"), QStringLiteral("Radios"), QSize(300, 200), Form::Border::Fixed,
                Qt::lightGray);
    auto* group = new RadioGroup(
        window.client(), QStringLiteral("RadioGroup1"), QStringLiteral("Options"),
        {QStringLiteral("Sensor"), QStringLiteral("Flame Arrestor && Filter"), QStringLiteral("Probe")}, 1, QFont());
    place(group, 10, 10, 250, 120);
    int clicks = 0;
    group->onClick([&clicks] { ++clicks; });
    ASSERT_TRUE(showActive(&window));
    // The buttons come in the order of the captions, so buttons[2] is the item with index 2.
    const auto buttons = group->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);

    group->setItemIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(group->itemIndex(), 1);

    clickRadio(buttons[2]);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group->itemIndex(), 2);

    // Disabling must neither clear the choice nor let a click through: item 2 stays selected and
    // the count stays at one, and enabling again changes nothing.
    group->setEnabled(false);
    clickRadio(buttons[0]);
    EXPECT_EQ(group->itemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    group->setEnabled(true);
    EXPECT_EQ(group->itemIndex(), 2);

    // A doubled ampersand is shown, and read out, as one ampersand rather than an accelerator.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(buttons[1]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Flame Arrestor & Filter"));
    // A single ampersand would have given the button a shortcut; the doubled one must give none.
    EXPECT_TRUE(buttons[1]->shortcut().isEmpty());
}

// A field has no length limit: a long paste arrives whole, beyond the line edit's usual 32767.
TEST_F(Controls, a_field_takes_a_paste_longer_than_the_line_edits_usual_limit)
{
    EditField* field = window->field;
    const QString paste(40000, QLatin1Char('N'));
    QApplication::clipboard()->setText(paste);
    field->setFocus();
    // The paste has to replace the initial "3.0"; added to it, the text would be 40003 characters
    // long instead of 40000.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text().size(), paste.size());
}

// Without the focus a field shows the start of its text, typed or set from code; a menu that takes
// the focus for a while gives the cursor and selection back where they were.
TEST_F(Controls, a_field_without_the_focus_shows_the_start_of_a_long_text)
{
    EditField* field = window->field;
    const QString longText = QStringLiteral("Fonderie Lamotte de Saint-Etienne-du-Rouvray");
    window->focus(field);
    field->selectAll();
    QTest::keyClicks(field, longText);
    // Typing leaves the cursor at the end. That is checked first, so the 0 found after Tab is
    // known to come from losing the focus.
    ASSERT_EQ(field->cursorPosition(), longText.size());
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_FALSE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(field->text(), longText);

    // Set from code while another control has the focus.
    ASSERT_FALSE(field->hasFocus());
    // A line edit normally puts the cursor at the end when its text is set, which would show the
    // end of a long text.
    field->setText(QStringLiteral("123456789012345678901234567890"));
    EXPECT_EQ(field->cursorPosition(), 0);

    // Into another window and back: the cursor stands where it stood, the selection is as it was.
    window->focus(field);
    field->setText(longText);
    // Starting at 20 and going back 6 selects characters 14 to 19. A selection made to the right
    // would leave the cursor at 20, so the direction can be checked as well as the range.
    field->setSelection(20, -6); // selected leftwards, the cursor at 14
    Form otherWindow(QStringLiteral("OtherWindow"), QStringLiteral("Other"), QSize(100, 100), Form::Border::Fixed,
                     Qt::white);
    otherWindow.Show();
    ASSERT_TRUE(showActive(&otherWindow));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 0) << "another window active: the field shows its start";
    otherWindow.Hide();
    ASSERT_TRUE(showActive(window.get()));
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectionStart(), 14);
    EXPECT_EQ(field->selectedText(), longText.mid(14, 6));
    // The cursor at the left edge shows that the direction survived too, not just the selected
    // characters.
    EXPECT_EQ(field->cursorPosition(), 14);
    // The cursor moved to the start and back while the other window was active, yet no exit check
    // ran.
    EXPECT_EQ(window->order, QStringList{});
}
