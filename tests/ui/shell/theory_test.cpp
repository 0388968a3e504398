// The theory window: the essay, which the user reads but cannot change.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/theory.h"

#include "content/content.h"
#include "platform/controls.h"

#include <QTest>

using testing_support::child;
using testing_support::Shell;

namespace {

TEST_F(Shell, theory_window_shows_the_essay_which_typing_cannot_change)
{
    perform("StartUpForm", "BitBtn5");
    auto* essay = child<platform::Memo>(set->TheoryForm, "Memo1");
    const QStringList text = content::lines(QStringLiteral("theory.txt"));
    EXPECT_EQ(essay->lines(), text);
    essay->setFocus();
    QTest::keyClicks(essay, QStringLiteral("xyz"));
    QTest::keyClick(essay, Qt::Key_Delete);
    EXPECT_EQ(essay->lines(), text);
    EXPECT_EQ(essay->lineWrapMode(), QPlainTextEdit::NoWrap);
}

} // namespace
