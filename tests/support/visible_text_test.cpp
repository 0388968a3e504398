// The whole-text check itself: for each kind of control, a fixture that just fits passes, the same
// fixture one pixel narrower (or shorter) is reported, naming the control and the text, and what the
// check calls a fit is what is drawn.
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <functional>

using namespace testing_support;

namespace {

// Puts real Qt controls on a shown host window and asks clippedTexts what is cut off. Most tests
// shrink a control a pixel at a time until the check first complains, take the size before that as
// the exact fit, and compare it with font metrics, with the report at one pixel less, or with the
// pixels the control draws. The check reads the whole host, so a control must be a visible
// descendant of it, and nothing else there may be clipped. Fonts are set in pixels, so the
// screen's dots per inch do not change the text sizes. The last test covers fields scrolled away
// from their start.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

class VisibleTextTest : public WindowTest {
protected:
    // Runs before each test on a fresh fixture, so no control is carried from one test to the
    // next. The host is shown here, which means a control added later stays hidden, and so
    // unchecked, until it is shown itself.
    void SetUp() override
    {
        WindowTest::SetUp();
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("Host"));
        host->resize(900, 400);
        host->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures
        // controls on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    // The smallest value of one dimension at which the control's texts all fit, searched downwards
    // from a size at which they surely fit; -1 if they never fit.
    int smallestFit(const std::function<void(int)>& setSize, int from)
    {
        setSize(from);
        // The check covers the whole host, so any other clipped control under it would also give
        // -1 here.
        if (!clippedTexts(host.get()).isEmpty())
            return -1;
        int size = from;
        // `size` always holds a value that has passed; the next one down is tried before it is
        // accepted. With a true fit of 57, 56 is tried and reported, the loop breaks and `size` is
        // still 57. The lowest value tried is 1.
        while (size > 1) {
            setSize(size - 1);
            if (!clippedTexts(host.get()).isEmpty())
                break;
            --size;
        }
        // The failed try left the control one pixel too small, so the fitting size is put back.
        // Callers rely on finding the control at the returned size.
        setSize(size);
        return size;
    }

    // Owns the window and, through Qt's parent and child rule, the controls the tests create on it
    // with a bare `new`.
    std::unique_ptr<QWidget> host;
};

// Columns of an image that hold ink: pixels unlike the background at the top-left corner.
int rightmostInk(const QImage& image)
{
    // The corner pixel stands for the background, so the image must not be empty and its top-left
    // pixel must hold no ink.
    const QRgb background = image.pixel(0, 0);
    // Scans from the right edge inwards, so the first differing pixel found lies in the rightmost
    // inked column; a blank image gives -1.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

// Counts whatever differs from the corner pixel, frames and indicators as well as text. The number
// therefore has meaning only when compared with another picture of the same control.
int inkPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

// One kind of control for the width test. The factory is stored and called inside the test body,
// because the cases are set up before main has run and a widget cannot be created without a
// QApplication.
struct WidthCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // The parent passed in owns the result. The height the factory sets is the one the test keeps;
    // the width is soon overwritten by the search.
    std::function<QWidget*(QWidget*)> make; // a control named "Control" showing `text`
    // The text the report must name one pixel below the fit. For a control with several texts it
    // is the one that gets cut first.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const WidthCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter to a fixture that already derives from GoogleTest's Test class, which is why
// it takes WithParamInterface and not TestWithParam.
class WidthFixture : public VisibleTextTest, public ::testing::WithParamInterface<WidthCase> {};

} // namespace

// Finds the fitting width of each control, then checks both sides of that border: no report at the
// width itself and exactly one at a pixel less.
TEST_P(WidthFixture, fits_at_its_width_and_is_reported_one_pixel_narrower)
{
    const WidthCase& c = GetParam();
    QWidget* control = c.make(host.get());
    control->setObjectName(QStringLiteral("Control"));
    control->move(10, 10);
    // The host is already on screen, so a new child stays hidden until this call, and a hidden
    // control would seem to fit at any width.
    control->show();
    const int height = control->height();
    // The search starts at 600 pixels. With the control at x = 10 it ends at 610, inside the 900
    // pixel host, so the host's own edge cuts nothing and the result depends on the control alone.
    const int width = smallestFit([&](int w) { control->resize(w, height); }, 600);
    ASSERT_GT(width, 0) << "never fits";
    EXPECT_TRUE(clippedTexts(host.get()).isEmpty());
    control->resize(width - 1, height);
    const QStringList found = clippedTexts(host.get());
    // One entry and no more: the other texts of a tab bar, menu bar or memo must still fit, and a
    // control built from inner widgets must not be reported twice.
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QLatin1String("Control"))) << found[0].toStdString();
    // The report may give the text as written or without its ampersands, so "Calculate &Annual
    // Fuel Cost" also matches as "Calculate Annual Fuel Cost".
    EXPECT_TRUE(found[0].contains(QString::fromUtf8(c.text).remove(QLatin1Char('&'))) ||
                found[0].contains(QString::fromUtf8(c.text)))
        << found[0].toStdString();
    // Much narrower, the control really draws less of its text than at its fitting width.
    control->resize(width, height);
    const int wholeInk = inkPixels(control->grab().toImage());
    // Integer arithmetic: a fitting width of 100 becomes 66. So large a cut must remove visible
    // parts of letters, while a single pixel may take away nothing but blank space.
    control->resize(width * 2 / 3, height);
    EXPECT_LT(inkPixels(control->grab().toImage()), wholeInk);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WidthFixture,
    ::testing::Values(WidthCase{"label",
                                [](QWidget* p) {
                                    auto* l = new QLabel(QStringLiteral("Gallons"), p);
                                    l->setFont(font(13));
                                    l->resize(100, 16);
                                    return l;
                                },
                                "Gallons"},
                      WidthCase{"label_bold_right_aligned",
                                [](QWidget* p) {
                                    auto* l = new QLabel(QStringLiteral("-1,154,310,340"), p);
                                    l->setFont(font(13, true));
                                    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                                    l->resize(100, 16);
                                    return l;
                                },
                                "-1,154,310,340"},
                      WidthCase{"label_with_margin_and_indent",
                                [](QWidget* p) {
                                    auto* l = new QLabel(QStringLiteral("50000 PPM"), p);
                                    l->setFont(font(13));
                                    // The margin counts on both sides and the indent on one, so
                                    // the text needs 2 * 3 + 5 = 11 pixels more than its own
                                    // width.
                                    l->setMargin(3);
                                    l->setIndent(5);
                                    l->resize(100, 30);
                                    return l;
                                },
                                "50000 PPM"},
                      WidthCase{"label_framed_default_indent",
                                [](QWidget* p) {
                                    auto* l = new QLabel(QStringLiteral("per 1000 cu. ft."), p);
                                    l->setFont(font(13));
                                    // No indent is set here. For a framed label Qt then uses half
                                    // the width of an "x" in the label's font, and that has to
                                    // come off the room as well as the frame.
                                    l->setFrameStyle(QFrame::Box);
                                    l->resize(100, 24);
                                    return l;
                                },
                                "per 1000 cu. ft."},
                      WidthCase{"label_word_wrap_longest_word",
                                [](QWidget* p) {
                                    auto* l = new QLabel(QStringLiteral("Annual Fuel Consumption"), p);
                                    l->setFont(font(13));
                                    // With wrapping on, the width is limited by the longest single
                                    // word and not by the whole text. The height of 200 leaves
                                    // ample room for one word per line, so height does not decide
                                    // the result.
                                    l->setWordWrap(true);
                                    l->resize(100, 200);
                                    return l;
                                },
                                "Annual Fuel Consumption"},
                      WidthCase{"line_edit_with_frame_and_text_margins",
                                [](QWidget* p) {
                                    auto* e = new QLineEdit(QStringLiteral("120,941,935"), p);
                                    e->setFont(font(13, true));
                                    // The left and right text margins take 4 + 3 = 7 pixels from
                                    // the contents rect, on top of the frame.
                                    e->setTextMargins(4, 0, 3, 0);
                                    e->resize(100, 24);
                                    return e;
                                },
                                "120,941,935"},
                      WidthCase{"line_edit_read_only_no_frame",
                                [](QWidget* p) {
                                    auto* e = new QLineEdit(QStringLiteral("-15.2"), p);
                                    e->setFont(font(13, true));
                                    e->setFrame(false);
                                    e->setReadOnly(true);
                                    e->resize(100, 24);
                                    return e;
                                },
                                "-15.2"},
                      WidthCase{"editable_combo_box",
                                [](QWidget* p) {
                                    auto* c = new QComboBox(p);
                                    // An editable combo box shows its text in a line edit of its
                                    // own, yet the test wants a single entry that names the combo
                                    // box.
                                    c->setEditable(true);
                                    c->setFont(font(13, true));
                                    c->addItems({QStringLiteral("lbs. of Steam per Hour")});
                                    c->resize(100, 24);
                                    return c;
                                },
                                "lbs. of Steam per Hour"},
                      WidthCase{"combo_box",
                                [](QWidget* p) {
                                    auto* c = new QComboBox(p);
                                    c->setFont(font(13, true));
                                    // Adding an item to an empty combo box makes it the current
                                    // one, so this text is shown without setting an index.
                                    c->addItems({QStringLiteral("BTU Output per Hour")});
                                    c->resize(100, 24);
                                    return c;
                                },
                                "BTU Output per Hour"},
                      WidthCase{"push_button",
                                [](QWidget* p) {
                                    // The ampersand marks the shortcut letter and is not drawn, so
                                    // it must not be counted in the width.
                                    auto* b = new QPushButton(QStringLiteral("Calculate &Annual Fuel Cost"), p);
                                    b->setFont(font(13));
                                    b->resize(100, 25);
                                    return b;
                                },
                                "Calculate &Annual Fuel Cost"},
                      WidthCase{"radio_button",
                                [](QWidget* p) {
                                    auto* r = new QRadioButton(QStringLiteral("QZR Mirel/Stavo"), p);
                                    r->setFont(font(13));
                                    r->resize(100, 20);
                                    return r;
                                },
                                "QZR Mirel/Stavo"},
                      WidthCase{"radio_button_with_spacing",
                                [](QWidget* p) {
                                    auto* r = new QRadioButton(QStringLiteral("Flame Arrestor & Filter"), p);
                                    r->setFont(font(13));
                                    // Widens the gap between indicator and text through the style
                                    // sheet, so the check has to ask the style for the spacing and
                                    // cannot assume a fixed one.
                                    r->setStyleSheet(QStringLiteral("QRadioButton { spacing: 9px; }"));
                                    r->resize(100, 20);
                                    return r;
                                },
                                "Flame Arrestor & Filter"},
                      WidthCase{"check_box",
                                [](QWidget* p) {
                                    auto* r = new QCheckBox(QStringLiteral("Probe Filter, 20 Micron, SS"), p);
                                    r->setFont(font(13));
                                    r->resize(100, 20);
                                    return r;
                                },
                                "Probe Filter, 20 Micron, SS"},
                      WidthCase{"group_box_caption",
                                [](QWidget* p) {
                                    auto* g = new QGroupBox(QStringLiteral("Flange Requirement"), p);
                                    g->setFont(font(13));
                                    g->resize(100, 60);
                                    return g;
                                },
                                "Flange Requirement"},
                      WidthCase{"tab_bar",
                                [](QWidget* p) {
                                    auto* t = new QTabBar(p);
                                    t->setFont(font(11));
                                    // Without scroll buttons or eliding, the bar neither puts tabs
                                    // behind arrows nor shortens their texts. The last tab is then
                                    // the first to lose room, hence the expected "&Assumptions".
                                    t->setUsesScrollButtons(false);
                                    t->setElideMode(Qt::ElideNone);
                                    t->addTab(QStringLiteral("&Efficiency"));
                                    t->addTab(QStringLiteral("&Assumptions"));
                                    t->resize(100, 25);
                                    return t;
                                },
                                "&Assumptions"},
                      WidthCase{"menu_bar",
                                [](QWidget* p) {
                                    auto* m = new QMenuBar(p);
                                    m->setFont(font(13));
                                    m->addAction(QStringLiteral("&File"));
                                    // The last item is the one expected in the report; "&File"
                                    // before it must still fit at one pixel less.
                                    m->addAction(QStringLiteral("&Clear Form"));
                                    m->resize(100, 22);
                                    return m;
                                },
                                "&Clear Form"},
                      WidthCase{"memo_line",
                                [](QWidget* p) {
                                    auto* m = new QPlainTextEdit(p);
                                    m->setFont(font(13));
                                    m->setReadOnly(true);
                                    // Wrapping would fold a long line into the viewport and leave
                                    // nothing to report.
                                    m->setLineWrapMode(QPlainTextEdit::NoWrap);
                                    // The scroll bar takes its width from the viewport at all
                                    // times, so the room for a line does not change with the
                                    // number of lines.
                                    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                                    // The middle line is the widest, and its leading tab is part
                                    // of the width it needs. The short lines around it must not be
                                    // reported.
                                    m->setPlainText(
                                        QStringLiteral("short\n\tHeat input value used for each fuel.\nend"));
                                    m->resize(100, 80);
                                    return m;
                                },
                                "\tHeat input value used for each fuel."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisibleTextTest, a_label_is_reported_one_pixel_too_short)
{
    auto* label = new QLabel(QStringLiteral("Gallons"), host.get());
    label->setObjectName(QStringLiteral("Short"));
    label->setFont(font(13));
    label->move(5, 5);
    label->show();
    // The width of 120 is ample for this word, so the height alone decides the fit.
    const int height = smallestFit([&](int h) { label->resize(120, h); }, 60);
    ASSERT_GT(height, 0);
    // One line needs the full height of the font, ascent and descent, even though "Gallons" does
    // not fill all of it.
    EXPECT_EQ(height, label->fontMetrics().height());
    label->resize(120, height - 1);
    const QStringList found = clippedTexts(host.get());
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(QLatin1String("Short")) && found[0].contains(QLatin1String("Gallons")));
}

TEST_F(VisibleTextTest, a_labels_margin_and_indent_are_taken_from_its_room)
{
    auto* label = new QLabel(QStringLiteral("50000 PPM"), host.get());
    label->setFont(font(13));
    label->setMargin(3);
    label->setIndent(5);
    label->show();
    const int width = smallestFit([&](int w) { label->resize(w, 30); }, 300);
    // The margin of 3 counts twice and the indent of 5 once, so the fit is the text's advance plus
    // 11.
    EXPECT_EQ(width, label->fontMetrics().horizontalAdvance(label->text()) + 2 * 3 + 5);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // the indent now stands on the right
    // The indent moves to the side the text is aligned to, so the total room needed stays the
    // same.
    EXPECT_EQ(smallestFit([&](int w) { label->resize(w, 30); }, 300), width);
    label->setIndent(0);
    // An indent of 0 is an explicit value, unlike the negative default that lets Qt choose one.
    // The fit shrinks by exactly the 5 pixels of the old indent.
    EXPECT_EQ(smallestFit([&](int w) { label->resize(w, 30); }, 300), width - 5);
}

TEST_F(VisibleTextTest, a_text_that_fits_its_label_but_runs_past_its_panel_is_reported)
{
    auto* panel = new QFrame(host.get());
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setGeometry(10, 10, 137, 161);
    auto* label = new QLabel(QStringLiteral("$1,234,567,890,123"), panel);
    label->setObjectName(QStringLiteral("NewCost"));
    label->setFont(font(13, true));
    // Gives the label its own preferred size, so the text fits the label and the panel's edge is
    // the one thing left that can cut it.
    label->adjustSize();
    // Puts the label's right edge 6 pixels past the panel's. A label 130 wide would start at 13
    // and end at 143, in a panel 137 wide.
    label->move(137 - label->width() + 6, 104);
    // Showing the panel also shows the label, which was added before and never hidden.
    panel->show();
    const QStringList found = clippedTexts(host.get());
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found[0].contains(QLatin1String("NewCost")) && found[0].contains(QLatin1String("Panel2")))
        << found[0].toStdString();
    // Moved left until it ends at the panel's edge, it fits.
    label->move(137 - label->width(), 104);
    EXPECT_TRUE(clippedTexts(host.get()).isEmpty()) << clippedTexts(host.get()).join('\n').toStdString();
}

TEST_F(VisibleTextTest, hidden_controls_empty_texts_and_scrolling_fields_are_left_out_as_asked)
{
    auto* hidden = new QLabel(QStringLiteral("a long hidden text that would never fit"), host.get());
    hidden->resize(10, 16);
    hidden->hide();
    // A label without text has nothing to cut, so even a size of 0 by 0 must give no entry.
    auto* empty = new QLabel(host.get());
    empty->resize(0, 0);
    empty->show();
    // Two hundred digits cannot fit in 60 pixels, so this field is the one entry expected, and it
    // disappears when editable fields are skipped.
    auto* typed = new QLineEdit(QString(200, QLatin1Char('9')), host.get());
    typed->setObjectName(QStringLiteral("Typed"));
    typed->resize(60, 24);
    typed->show();
    const QStringList all = clippedTexts(host.get());
    ASSERT_EQ(all.size(), 1) << all.join('\n').toStdString();
    EXPECT_TRUE(all[0].contains(QLatin1String("Typed")));
    EXPECT_TRUE(clippedTexts(host.get(), ClipCheckOptions{.skipEditableFields = true}).isEmpty());
    typed->setReadOnly(true); // a result field is the program's own text: always checked
    EXPECT_EQ(clippedTexts(host.get(), ClipCheckOptions{.skipEditableFields = true}).size(), 1);
}

TEST_F(VisibleTextTest, what_the_check_calls_a_fit_is_drawn_inside_the_label)
{
    // Left-aligned labels of several texts and fonts, at the width the check calls just enough: the
    // same label drawn far wider puts no ink beyond that width.
    const QStringList texts = {QStringLiteral("Gallons"),   QStringLiteral("-15.2 %"),
                               QStringLiteral("50000 PPM"), QStringLiteral("($604,710)"),
                               QStringLiteral("W"),         QStringLiteral("per 1000 cu. ft.")};
    for (const bool bold : {false, true}) {
        for (const QString& text : texts) {
            auto* label = new QLabel(text, host.get());
            label->setFont(font(13, bold));
            label->move(0, 0);
            label->show();
            const int width = smallestFit([&](int w) { label->resize(w, 16); }, 300);
            ASSERT_GT(width, 0) << text.toStdString();
            // The extra 60 pixels give any ink beyond the accepted width a place to appear; at the
            // exact width it would be cut off and go unseen.
            label->resize(width + 60, 16);
            const QImage image = label->grab().toImage();
            const int ink = rightmostInk(image); // in device pixels
            // A blank picture gives -1, which would pass the next comparison without proving
            // anything.
            EXPECT_GE(ink, 0) << text.toStdString();
            // The image counts device pixels and the width is in logical ones. For a width of 50
            // at a ratio of 2, the ink must stay left of column 100.
            EXPECT_LT(ink, width * image.devicePixelRatio())
                << text.toStdString() << " is drawn beyond the width the check accepts";
            // Deleting a child also removes it from the host, so the next search sees its own
            // label alone and the host does not delete this one again.
            delete label;
        }
    }
}

// A plain line edit given a long text lands with its cursor after it and shows its end: the check
// reports that, names the part shown, and passes the same field once it shows its start.
TEST_F(VisibleTextTest, a_field_without_focus_that_shows_the_end_of_its_text_is_reported)
{
    const QString company = QStringLiteral("Fonderie Lamotte de Saint-\u00c9tienne-du-Rouvray");
    auto* field = new QLineEdit(host.get());
    field->setObjectName(QStringLiteral("Company"));
    field->setFont(font(13));
    field->setGeometry(0, 0, 120, 24);
    field->show();
    field->setText(company);
    // A field with the focus is left out of this check, so the empty result it would give must be
    // ruled out first.
    ASSERT_FALSE(field->hasFocus());
    const QStringList found = fieldsNotShowingTheirStart(host.get());
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(QLatin1String("Company"))) << found[0].toStdString();
    const QString shown = shownPartOf(field);
    // The field shows the tail of the name, so the visible part must be a suffix of it.
    EXPECT_TRUE(company.endsWith(shown)) << shown.toStdString();
    EXPECT_TRUE(found[0].contains(shown)) << found[0].toStdString();

    // Moving the cursor to the front scrolls the field back to its first character.
    field->setCursorPosition(0);
    EXPECT_TRUE(fieldsNotShowingTheirStart(host.get()).isEmpty());
    EXPECT_TRUE(company.startsWith(shownPartOf(field))) << shownPartOf(field).toStdString();
    // An empty string would also count as a start of the name, so the visible part must have a
    // real length, and still be shorter than the whole because 120 pixels cannot hold it.
    EXPECT_GT(shownPartOf(field).size(), 5);
    EXPECT_LT(shownPartOf(field).size(), company.size());
    // What fits is shown whole, from its start.
    field->setText(QStringLiteral("Korvex"));
    EXPECT_EQ(shownPartOf(field), QStringLiteral("Korvex"));
}

// The controls need a QApplication, which GoogleTest's stock main does not create, so the program
// has its own main and returns the result of runWindowTests as its exit code.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
