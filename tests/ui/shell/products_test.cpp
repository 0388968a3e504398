// The product list: its note on the maker.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/shell/products.h"

#include "platform/controls.h"
#include "content/settings.h"

using testing_support::child;
using testing_support::Shell;

namespace {

// Checks Memo1 on the product list after ensureControls(), without opening the form from the start
// window: the second line must hold both settings values, and the focus policy must lack the Tab
// bit.
TEST_F(Shell, product_list_note_names_the_maker_and_web_site_and_is_skipped_by_tab)
{
    set->ProductForm->ensureControls();
    auto* note = child<platform::Memo>(set->ProductForm, "Memo1");
    const QStringList lines = note->lines();
    // Stops the test on a wrong count, because lines[0] and lines[1] are read next.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Other Sensor and Control Unit styles are available."));
    EXPECT_TRUE(lines[1].contains(content::settings().companyName));
    EXPECT_TRUE(lines[1].contains(content::settings().webAddress));
    EXPECT_FALSE(note->focusPolicy() & Qt::TabFocus);
}

} // namespace
