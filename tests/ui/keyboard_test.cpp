// Keyboard habits on every window, driven with real key events: Return and Space press the focused
// button, Escape closes the about box, menu and tab accelerators, and a visible focus ring.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"
#include "ui/shell/windowset.h"

#include "platform/controls.h"
#include "platform/form.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

using testing_support::child;
using ui::WindowSet;

namespace {

// The windows as at start-up, with the keyboard focus drawn as the program draws it.
class Keyboard : public testing_support::Shell {
protected:
    void SetUp() override
    {
        platform::showKeyboardFocus();
        Shell::SetUp();
    }

    // Puts the window on screen in place of the start window, active, with the focus on a control.
    platform::Form* open(const char* window, const char* focus)
    {
        platform::Form* target = form(window);
        if (!target)
            return nullptr;
        if (target != set->StartUpForm) {
            target->Show();
            set->StartUpForm->Hide();
        }
        QApplication::setActiveWindow(target);
        EXPECT_TRUE(QTest::qWaitForWindowActive(target));
        if (*focus) {
            auto* control = child<QWidget>(target, focus);
            if (control)
                control->setFocus(Qt::TabFocusReason);
        }
        return target;
    }

    // A key pressed and released where the keyboard focus is, as the window system delivers it.
    static void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Presses a key that may open the about box; while it is open, the box is closed by Escape.
    // Returns whether the box was opened, modally, and closed again.
    bool pressExpectingAboutBox(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
    {
        ui::TAboutBox* about = set->AboutBox;
        bool opened = false;
        QTimer::singleShot(0, about, [&] {
            opened = QApplication::activeModalWidget() == about;
            if (opened) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(about));
                press(about, Qt::Key_Escape, Qt::NoModifier);
            }
        });
        // Should Escape fail to close the box, the test fails instead of hanging.
        QTimer::singleShot(3000, about, [about] { about->Hide(); });
        press(window, key, modifiers);
        QApplication::processEvents();
        // The opener takes the keyboard again once the box is gone.
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        if (about->isVisible()) { // a key that failed to close it must not hang the test
            about->Hide();
            return false;
        }
        return opened;
    }
};

// --- What each key does on each window ---------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* window; // the window the key is pressed in
    const char* focus;  // the control with the focus ("" leaves the window's own)
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* after; // the window on screen afterwards, or "terminated"
    const char* check; // "", "efficiency" (a result was computed), "cleared", "focus:<name>", "page:<name>"
};

const KeyCase kKeyCases[] = {
    {"start_return_on_efficiency_calculator", "StartUpForm", "BitBtn2", Qt::Key_Return, Qt::NoModifier, "Calculator", ""},
    {"start_return_on_products", "StartUpForm", "BitBtn3", Qt::Key_Return, Qt::NoModifier, "ProductForm", ""},
    {"start_keypad_enter_on_request", "StartUpForm", "BitBtn4", Qt::Key_Enter, Qt::KeypadModifier, "RequestForm", ""},
    {"start_return_on_theory", "StartUpForm", "BitBtn5", Qt::Key_Return, Qt::NoModifier, "TheoryForm", ""},
    {"start_return_on_exit", "StartUpForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "terminated", ""},
    {"start_space_on_efficiency_calculator", "StartUpForm", "BitBtn2", Qt::Key_Space, Qt::NoModifier, "Calculator", ""},
    {"start_tab_moves_to_the_next_button", "StartUpForm", "BitBtn2", Qt::Key_Tab, Qt::NoModifier, "StartUpForm", "focus:BitBtn3"},
    {"start_ctrl_return_does_not_press", "StartUpForm", "BitBtn2", Qt::Key_Return, Qt::ControlModifier, "StartUpForm", ""},
    {"calculator_return_on_calculate_efficiency", "Calculator", "Button1", Qt::Key_Return, Qt::NoModifier, "Calculator", "efficiency"},
    {"calculator_alt_c_clears_the_form", "Calculator", "PercentOxygen", Qt::Key_C, Qt::AltModifier, "Calculator", "cleared"},
    {"calculator_alt_u_is_refused_before_a_result", "Calculator", "Button1", Qt::Key_U, Qt::AltModifier, "Calculator", "page:Efficiency"},
    {"products_return_on_stavo", "ProductForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "StavoForm", ""},
    {"products_return_on_ruma", "ProductForm", "BitBtn2", Qt::Key_Return, Qt::NoModifier, "QZRRUMAForm", ""},
    {"products_return_on_main_menu", "ProductForm", "BitBtn5", Qt::Key_Return, Qt::NoModifier, "StartUpForm", ""},
    {"stavo_return_on_return_to_product_page", "StavoForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "ProductForm", ""},
    {"mirel_return_on_return_to_product_page", "SeriesMirelForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "ProductForm", ""},
    {"request_return_on_main_menu", "RequestForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "StartUpForm", ""},
    {"request_alt_m_is_the_main_menu_command", "RequestForm", "", Qt::Key_M, Qt::AltModifier, "StartUpForm", ""},
    {"theory_return_on_return_to_main_menu", "TheoryForm", "BitBtn1", Qt::Key_Return, Qt::NoModifier, "StartUpForm", ""},
    // Escape takes the way back of the windows that have one way back.
    {"theory_escape_returns_to_main_menu", "TheoryForm", "", Qt::Key_Escape, Qt::NoModifier, "StartUpForm", ""},
    {"theory_shift_escape_stays", "TheoryForm", "", Qt::Key_Escape, Qt::ShiftModifier, "TheoryForm", ""},
    {"ruma_escape_returns_to_product_page", "QZRRUMAForm", "", Qt::Key_Escape, Qt::NoModifier, "ProductForm", ""},
    {"mirel_escape_on_print_returns_to_product_page", "SeriesMirelForm", "BitBtn2", Qt::Key_Escape, Qt::NoModifier, "ProductForm", ""},
    {"request_escape_stays", "RequestForm", "", Qt::Key_Escape, Qt::NoModifier, "RequestForm", ""},
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyTable : public Keyboard, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, does_what_the_table_says)
{
    const KeyCase& c = GetParam();
    platform::Form* window = open(c.window, c.focus);
    ASSERT_NE(window, nullptr);
    press(window, c.key, c.modifiers);
    QApplication::processEvents();

    const QString after = QString::fromLatin1(c.after);
    if (after == QLatin1String("terminated")) {
        EXPECT_TRUE(platform::application::terminated());
    } else {
        EXPECT_FALSE(platform::application::terminated());
        EXPECT_EQ(visibleWindows(), QStringList{after});
    }
    const QString check = QString::fromLatin1(c.check);
    if (check == QLatin1String("efficiency")) {
        EXPECT_FALSE(child<QLineEdit>(window, "Efficiency")->text().isEmpty());
    } else if (check == QLatin1String("cleared")) {
        EXPECT_EQ(child<QLineEdit>(window, "PercentOxygen")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(window, "FlueGasTemperature")->text(), QString());
    } else if (check.startsWith(QLatin1String("focus:"))) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), check.mid(6));
    } else if (check.startsWith(QLatin1String("page:"))) {
        EXPECT_EQ(child<platform::Notebook>(window, "Notebook1")->activePage(), check.mid(5));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// --- The about box -----------------------------------------------------------------------------

struct AboutKeyCase {
    const char* name;
    const char* opener;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

const AboutKeyCase kAboutKeyCases[] = {
    {"escape_closes_it", "Calculator", Qt::Key_Escape, Qt::NoModifier, true},
    {"return_on_ok_closes_it", "ProductForm", Qt::Key_Return, Qt::NoModifier, true},
    {"space_on_ok_closes_it", "Calculator", Qt::Key_Space, Qt::NoModifier, true},
    {"shift_escape_leaves_it_open", "Calculator", Qt::Key_Escape, Qt::ShiftModifier, false},
    {"a_letter_leaves_it_open", "ProductForm", Qt::Key_X, Qt::NoModifier, false},
};

void PrintTo(const AboutKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutKeys : public Keyboard, public ::testing::WithParamInterface<AboutKeyCase> {};

TEST_P(AboutKeys, close_the_box_or_leave_it_open_and_focus_starts_on_ok)
{
    const AboutKeyCase& c = GetParam();
    platform::Form* opener = open(c.opener, "");
    ASSERT_NE(opener, nullptr);
    ui::TAboutBox* about = set->AboutBox;
    bool focusOnOk = false;
    bool openAfterKey = true;
    QTimer::singleShot(0, about, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(about));
        QWidget* focus = QApplication::focusWidget();
        focusOnOk = focus && focus->objectName() == QLatin1String("OKButton");
        press(about, c.key, c.modifiers);
        QApplication::processEvents();
        openAfterKey = about->isVisible();
        about->Hide();
    });
    opener->findChild<QAction*>(QStringLiteral("About1"))->trigger();

    EXPECT_TRUE(focusOnOk);
    EXPECT_EQ(openAfterKey, !c.closes);
    EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(c.opener)});
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutKeys, ::testing::ValuesIn(kAboutKeyCases),
                         [](const ::testing::TestParamInfo<AboutKeyCase>& info) { return std::string(info.param.name); });

// --- One letter for a menu command and a tab ---------------------------------------------------

// Alt+A is both the calculator's "&About" command and its "&Assumptions" tab. Qt hands a key with
// two owners on one window to each in turn: the tab first, the menu command on the next press, and
// so on; another accelerator in between starts the turns afresh.
TEST_F(Keyboard, alt_a_chooses_the_assumptions_tab_first_and_opens_the_about_box_on_the_next_press)
{
    platform::Form* calculator = open("Calculator", "Button1");
    ASSERT_NE(calculator, nullptr);
    press(calculator, Qt::Key_Return, Qt::NoModifier); // a result, so that every tab opens
    auto* pages = child<platform::Notebook>(calculator, "Notebook1");
    auto* tabs = child<QTabBar>(calculator, "TabSet1");
    ASSERT_EQ(pages->activePage(), QStringLiteral("Efficiency"));

    const struct {
        int key;
        bool aboutBox;    // the key opens the about box (closed again by Escape)
        const char* page; // the page shown afterwards
    } presses[] = {
        {Qt::Key_A, false, "Assumptions"}, // the tab
        {Qt::Key_E, false, "Efficiency"},  // another accelerator: the turns start afresh
        {Qt::Key_A, false, "Assumptions"}, // the tab again
        {Qt::Key_A, true, "Assumptions"},  // its turn: the menu command
        {Qt::Key_A, false, "Assumptions"}, // the tab's turn, already chosen
        {Qt::Key_A, true, "Assumptions"},  // the menu command's turn
    };
    int step = 0;
    for (const auto& p : presses) {
        EXPECT_EQ(pressExpectingAboutBox(calculator, p.key, Qt::AltModifier), p.aboutBox) << "press " << step;
        EXPECT_EQ(pages->activePage(), QString::fromLatin1(p.page)) << "press " << step;
        EXPECT_EQ(tabs->currentIndex(), pages->currentIndex()) << "press " << step;
        ++step;
    }
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("Calculator")});
}

TEST_F(Keyboard, before_a_result_alt_a_snaps_the_tab_back_and_the_next_press_opens_the_about_box)
{
    platform::Form* calculator = open("Calculator", "Button1");
    ASSERT_NE(calculator, nullptr);
    auto* pages = child<platform::Notebook>(calculator, "Notebook1");
    EXPECT_FALSE(pressExpectingAboutBox(calculator, Qt::Key_A, Qt::AltModifier));
    EXPECT_EQ(pages->activePage(), QStringLiteral("Efficiency"));
    EXPECT_TRUE(pressExpectingAboutBox(calculator, Qt::Key_A, Qt::AltModifier));
    EXPECT_EQ(pages->activePage(), QStringLiteral("Efficiency"));
}

TEST_F(Keyboard, the_other_tab_letters_reach_their_tabs_once_there_is_a_result)
{
    platform::Form* calculator = open("Calculator", "Button1");
    ASSERT_NE(calculator, nullptr);
    press(calculator, Qt::Key_Return, Qt::NoModifier);
    auto* pages = child<platform::Notebook>(calculator, "Notebook1");
    const struct {
        int key;
        const char* page;
    } letters[] = {{Qt::Key_U, "FuelCost"}, {Qt::Key_W, "WhatIf"}, {Qt::Key_E, "Efficiency"}};
    for (const auto& letter : letters) {
        press(calculator, letter.key, Qt::AltModifier);
        EXPECT_EQ(pages->activePage(), QString::fromLatin1(letter.page));
    }
}

// --- Where the keyboard focus is, every window shows it ----------------------------------------

struct RingCase {
    const char* window;
    const char* focus; // the control that gets the focus by Tab from the window's first control
};

const RingCase kRingCases[] = {
    {"StartUpForm", "BitBtn2"}, {"Calculator", "Button1"},  {"ProductForm", "BitBtn1"},
    {"StavoForm", "BitBtn1"},   {"RequestForm", "BitBtn1"}, {"TheoryForm", "BitBtn1"},
};

void PrintTo(const RingCase& c, std::ostream* os)
{
    *os << c.window;
}

class FocusRing : public Keyboard, public ::testing::WithParamInterface<RingCase> {};

TEST_P(FocusRing, surrounds_the_control_focused_by_keyboard_in_black_and_white_and_leaves_on_a_click)
{
    const RingCase& c = GetParam();
    platform::Form* window = open(c.window, c.focus);
    ASSERT_NE(window, nullptr);
    auto* control = child<QWidget>(window, c.focus);
    ASSERT_TRUE(control && control->hasFocus());
    QApplication::processEvents();

    QWidget* ring = control->parentWidget()->findChild<QWidget*>(QStringLiteral("FocusRing"),
                                                                Qt::FindDirectChildrenOnly);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(control->geometry())) << "the ring encloses the control";

    // The ring as drawn: its top edge, just above the control, has black and white pixels whatever
    // the window's background.
    const QImage image = window->grab().toImage();
    const QPoint topLeft = control->mapTo(window, QPoint(0, 0));
    int black = 0;
    int white = 0;
    for (int dy = 1; dy <= 3; ++dy) {
        const int y = topLeft.y() - dy;
        for (int x = topLeft.x(); x < topLeft.x() + control->width(); ++x) {
            if (y < 0 || !image.rect().contains(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            black += pixel == qRgb(0, 0, 0);
            white += pixel == qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(black, control->width() / 2);
    EXPECT_GT(white, control->width() / 2);

    // Tab moves the ring on; a mouse press on the control brings the focus back without a ring (the
    // button is released off itself, so it does not act).
    press(window, Qt::Key_Tab, Qt::NoModifier);
    QApplication::processEvents();
    ASSERT_FALSE(control->hasFocus());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("FocusRing"))->isVisible());
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QApplication::processEvents();
    EXPECT_TRUE(control->hasFocus());
    for (QWidget* anyRing : window->findChildren<QWidget*>(QStringLiteral("FocusRing")))
        EXPECT_FALSE(anyRing->isVisible()) << "a control focused by the mouse shows no ring";
    EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(c.window)}) << "nothing acted";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FocusRing, ::testing::ValuesIn(kRingCases),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.window); });

TEST_F(Keyboard, the_ring_follows_tab_through_the_start_window_buttons)
{
    platform::Form* window = open("StartUpForm", "BitBtn2");
    ASSERT_NE(window, nullptr);
    for (const char* next : {"BitBtn3", "BitBtn4", "BitBtn5", "BitBtn1"}) {
        press(window, Qt::Key_Tab, Qt::NoModifier);
        QApplication::processEvents();
        auto* control = child<QWidget>(window, next);
        ASSERT_TRUE(control && control->hasFocus()) << next;
        QWidget* ring = window->findChild<QWidget*>(QStringLiteral("FocusRing"));
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->geometry().contains(control->geometry())) << next;
    }
}

} // namespace

int main(int argc, char** argv)
{
    return testing_support::runWindowTests(argc, argv);
}
