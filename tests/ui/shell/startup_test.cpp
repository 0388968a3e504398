// The start window: its greeting and where the keyboard focus stands.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/startup.h"

#include <QLabel>
#include <QPalette>

using testing_support::child;
using testing_support::Shell;

namespace {

TEST_F(Shell, start_window_greeting_is_white_over_a_black_copy_two_pixels_up_and_left)
{
    auto* white = child<QLabel>(set->StartUpForm, "Label3");
    auto* black = child<QLabel>(set->StartUpForm, "Label4");
    EXPECT_EQ(white->text(), black->text());
    EXPECT_EQ(white->pos() - black->pos(), QPoint(2, 2));
    EXPECT_EQ(white->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(black->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QObjectList order = white->parent()->children();
    EXPECT_GT(order.indexOf(white), order.indexOf(black)) << "the white copy is drawn over the black one";
}

TEST_F(Shell, start_window_focus_starts_on_the_first_button_and_then_stays_on_the_button_last_used)
{
    EXPECT_EQ(set->StartUpForm->focusWidget(), child<QWidget>(set->StartUpForm, "BitBtn2"));
    perform("StartUpForm", "BitBtn5");
    perform("TheoryForm", "BitBtn1");
    EXPECT_EQ(set->StartUpForm->focusWidget(), child<QWidget>(set->StartUpForm, "BitBtn5"));
}

} // namespace
