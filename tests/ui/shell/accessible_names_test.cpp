// What a screen reader reads in the shell's windows: a name for every control a keyboard reaches,
// and fields, groups and memos named by their captions.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"

#include <QAccessible>
#include <QMenuBar>

using testing_support::accessibleName;
using testing_support::child;
using testing_support::Shell;

namespace {

// Checks the names that assistive technology gets from the shell's windows, from the broad rule to
// exact wording. The first test sweeps the windows for keyboard controls without a name, the
// second compares chosen controls with a table, and the third does the same for the windows
// themselves. The last two tables pair a window of the fixture's set with literal texts, so a
// changed caption or name must be changed here too.
TEST_F(Shell, every_control_a_keyboard_reaches_in_the_shell_windows_has_an_accessible_name)
{
    for (platform::Form* window : forms()) {
        // The calculator's controls are left out of this sweep; its window name is still checked
        // in the last test.
        if (window == set->Calculator)
            continue;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // The focus policy is a set of bits: Qt::StrongFocus (11) contains Qt::TabFocus (1)
            // and is checked, while Qt::ClickFocus (2) gives 0 and is passed over.
            if ((control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QMenuBar*>(control)) {
                EXPECT_FALSE(accessibleName(control).isEmpty())
                    << window->objectName().toStdString() << "." << control->objectName().toStdString();
            }
        }
    }
}

TEST_F(Shell, fields_groups_and_memos_are_named_by_their_captions)
{
    // Related controls need names that tell them apart, as with the two address lines and the two
    // accessory groups.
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
        // The controls are built on demand, so this must come before the lookup by object name.
        c.window->ensureControls();
        EXPECT_EQ(accessibleName(child<QWidget>(c.window, c.control)), QString::fromLatin1(c.name))
            << c.window->objectName().toStdString() << "." << c.control;
    }
}

// A screen reader hears which window it is in; the caption on screen stays as it was.
TEST_F(Shell, each_window_reads_as_its_caption_and_subject_and_keeps_its_visible_caption)
{
    // Five windows share one caption, so the part after the colon tells them apart. Where a
    // caption holds two blanks in a row, the name has one.
    const struct {
        platform::Form* window;
        const char* caption;
        const char* name;
    } cases[] = {
        {set->StartUpForm, "Korvex - Veltrix", "Korvex - Veltrix: Start"},
        {set->Calculator, "Korvex - Veltrix", "Korvex - Veltrix: Calculator"},
        {set->AboutBox, "About", "About: Veltrix Efficiency Calculations"},
        {set->ProductForm, "Korvex - Veltrix", "Korvex - Veltrix: Products"},
        {set->QZRRUMAForm, "Korvex - Veltrix  QZR Ruma", "Korvex - Veltrix QZR Ruma: Specifications"},
        {set->SeriesMirelForm, "Korvex - Veltrix  QZR Mirel/Stavo", "Korvex - Veltrix QZR Mirel/Stavo: Specifications"},
        {set->RequestForm, "Korvex - Veltrix", "Korvex - Veltrix: Request for Quote"},
        {set->TheoryForm, "Korvex - Veltrix", "Korvex - Veltrix: Combustion Theory"},
    };
    QStringList names;
    for (const auto& c : cases) {
        EXPECT_EQ(c.window->windowTitle(), QString::fromLatin1(c.caption));
        const QString name = accessibleName(c.window);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        // This guards the table as well: a stray blank at the end of an expected name could pass
        // the comparison above but not this one.
        EXPECT_EQ(name, name.trimmed());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.window);
        // The pointer is used next, so a missing interface ends the test here.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Window) << c.name; // a frame to AT-SPI
        names << name;
    }
    // Two windows with the same name would leave seven entries for eight rows and fail the count.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), int(std::size(cases)));
}

} // namespace
