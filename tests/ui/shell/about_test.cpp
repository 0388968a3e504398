// The about box: modal over whichever window opened it, and what it names.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/about.h"

#include "content/settings.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <string>

using testing_support::child;
using testing_support::Shell;

namespace {

// Opens the about box from each window that offers it and checks that it is modal, goes away when
// dismissed and leaves its opener showing. A case goes from the start window by button to its
// opener, whose menu then opens the box. Because that call returns only after the box closes, the
// checks made while it is open run from timers set beforehand. A separate test reads the box's
// labels without showing it.
struct AboutCase {
    const char* name;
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

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AboutCase.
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
    // Queued before the menu call, this runs once the box's own event loop turns; it records the
    // state first, since dismissing the box changes it.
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
    // Hiding the box ends its modal loop, so the call below returns and the flag reports the
    // failure.
    QTimer::singleShot(5000, about, [&] {
        if (about->isVisible()) {
            forced = true;
            about->Hide();
        }
    });
    perform(c.opener, "menu:About1");

    EXPECT_FALSE(forced) << "the about box did not close";
    EXPECT_TRUE(wasModal);
    // Both lists are sorted so that only membership counts; a start window still on screen would
    // also fail the match.
    visibleWhileOpen.sort();
    QStringList expectedWhileOpen{QString::fromLatin1(c.opener), QStringLiteral("AboutBox")};
    expectedWhileOpen.sort();
    EXPECT_EQ(visibleWhileOpen, expectedWhileOpen);
    EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(c.opener)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// GoogleTest builds test names from these strings, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryOpener, AboutBoxModal, ::testing::ValuesIn(kAboutCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

TEST_F(Shell, about_box_names_the_program_its_version_and_the_maker_from_the_settings)
{
    QStringList texts;
    set->AboutBox->ensureControls();
    for (const QLabel* label : set->AboutBox->findChildren<QLabel*>())
        texts << label->text();
    const content::Settings& maker = content::settings();
    // Each text must be the whole text of some label; a label that merely contains it does not
    // count.
    for (const QString& expected :
         {QStringLiteral("Veltrix"), QStringLiteral("\u00AE"), QStringLiteral("Efficiency Calculations"),
          QStringLiteral("Version 1.02"), maker.companyName, maker.street, maker.cityLine, maker.telephone, maker.fax,
          maker.webAddress})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    auto* ok = child<QPushButton>(set->AboutBox, "OKButton");
    EXPECT_TRUE(ok->isDefault());
    // focusWidget() names the child that will get the focus on activation, so the box need not be
    // shown.
    EXPECT_EQ(set->AboutBox->focusWidget(), ok);
}

} // namespace
