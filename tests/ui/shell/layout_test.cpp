// What a reader of the shell windows gets on screen: every text whole, every window centred with its
// frame, and every control within reach on a screen too small for the window. The Readable and
// Reachable suites also run at scale factors 1.5 and 2 on a 1920 x 1080 screen (see the CMake file).
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"

#include "platform/controls.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <iostream>

using testing_support::child;
using testing_support::Shell;

// Readable points in test failures.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

// The lines of a memo that are wider than the room its viewport gives them, tabs expanded to the
// memo's tab stops, each with its width and the room.
QStringList linesWiderThanTheViewport(platform::Memo* memo)
{
    const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
    QTextOption option;
    option.setTabStopDistance(memo->tabStopDistance());
    option.setWrapMode(QTextOption::NoWrap);
    QStringList wide;
    for (const QString& line : memo->lines()) {
        QTextLayout layout(line, memo->font());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        textLine.setLineWidth(1e6);
        layout.endLayout();
        const qreal width = textLine.naturalTextWidth();
        if (width > room)
            wide << QStringLiteral("%1 > %2: %3").arg(width).arg(room).arg(line);
    }
    return wide;
}

// The window's frame, once the window system has given it one; without a window manager the frame
// is the window itself. Under a window manager the test script says so, and a frame must come.
QRect settledFrame(platform::Form* window)
{
    const bool underWindowManager = qEnvironmentVariableIsSet("SHELL_TEST_WINDOW_MANAGER");
    const bool framed = QTest::qWaitFor([&] { return window->frameGeometry().size() != window->size(); },
                                        underWindowManager ? 5000 : 500);
    if (underWindowManager) {
        EXPECT_TRUE(framed) << window->objectName().toStdString() << " got no frame from the window manager";
    }
    // The program fits and centres the window again once its frame is known.
    QTest::qWait(framed ? 300 : 0);
    return window->frameGeometry();
}

// Where the window's outer edge belongs on its first showing: centred on the screen with integer
// division, never above or left of it; a window made to fit the free area stays inside that area.
QPoint centredPlace(const platform::Form* window, QSize outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    QPoint at(area.x() + std::max(0, (area.width() - outer.width()) / 2),
              area.y() + std::max(0, (area.height() - outer.height()) / 2));
    if (window->scrollsClientArea()) {
        const QRect free = screen->availableGeometry();
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
    }
    return at;
}

// --- Placement ----------------------------------------------------------------------------------

class Placement : public Shell {};

TEST_F(Placement, every_window_is_centred_with_its_frame_on_its_first_showing)
{
    for (platform::Form* window : forms()) {
        SCOPED_TRACE(window->objectName().toStdString());
        if (window != set->StartUpForm)
            window->Show();
        const QRect frame = settledFrame(window);
        EXPECT_EQ(frame.topLeft(), centredPlace(window, frame.size()));
        if (window != set->StartUpForm)
            window->Hide();
    }
}

// --- Texts drawn whole --------------------------------------------------------------------------

class Readable : public Shell {};

struct MemoCase {
    const char* window;
    const char* productButton; // the way to a specification window from the product list
};

const MemoCase kMemoCases[] = {
    {"StavoForm", "BitBtn1"},       {"QZRRUMAForm", "BitBtn2"}, {"QZRTALNOForm", "BitBtn3"},
    {"SeriesMirelForm", "BitBtn4"}, {"TheoryForm", nullptr},
};

void PrintTo(const MemoCase& c, std::ostream* os)
{
    *os << c.window;
}

class ReadableMemo : public Readable, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(ReadableMemo, every_line_stands_whole_in_the_memo_which_scrolls_up_and_down_only)
{
    const MemoCase& c = GetParam();
    if (c.productButton) {
        perform("StartUpForm", "BitBtn3");
        perform("ProductForm", c.productButton);
    } else {
        perform("StartUpForm", "BitBtn5");
    }
    platform::Form* window = form(QString::fromLatin1(c.window));
    ASSERT_TRUE(window && window->isVisible());
    auto* memo = child<platform::Memo>(window, "Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
    EXPECT_EQ(linesWiderThanTheViewport(memo), QStringList());
    // The last line can be scrolled fully into view, not half hidden behind a bar.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    const QRect lastLine = memo->cursorRect(end);
    EXPECT_GE(lastLine.top(), 0);
    EXPECT_LE(lastLine.bottom(), memo->viewport()->height());
}

INSTANTIATE_TEST_SUITE_P(SheetsAndEssay, ReadableMemo, ::testing::ValuesIn(kMemoCases),
                         [](const ::testing::TestParamInfo<MemoCase>& info) { return std::string(info.param.window); });

TEST_F(Readable, the_about_box_reads_name_sign_and_title_as_one_line_inside_its_panel)
{
    ui::TAboutBox* about = set->AboutBox;
    about->Show(); // shown without its modal loop: the test reads it and hides it
    auto* name = child<QLabel>(about, "ProductName");
    auto* sign = child<QLabel>(about, "RegisteredMark");
    auto* title = child<QLabel>(about, "Label5");
    auto* panel = child<QWidget>(about, "Panel1");
    ASSERT_TRUE(name && sign && title && panel);
    const QFontMetrics metrics(name->font());
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const auto inkRight = [](const QLabel* label) {
        return label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text());
    };
    EXPECT_EQ(name->x(), 50);
    EXPECT_EQ(sign->x(), inkRight(name)) << "the sign follows the name without a gap";
    EXPECT_EQ(title->x(), inkRight(sign) + blank) << "the title follows the sign after one blank";
    EXPECT_EQ(name->y(), sign->y());
    EXPECT_EQ(name->y(), title->y());
    for (const QLabel* label : {name, sign, title}) {
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
            << label->objectName().toStdString();
        EXPECT_LE(label->geometry().right(), panel->width() - 2) << label->objectName().toStdString();
    }
    about->Hide();
}

// Every text a shell window shows, in each of its states: the specification windows with either
// picture, the request form with each system type (some choices grey groups).
TEST_F(Readable, every_text_of_every_shell_window_is_drawn_whole)
{
    const auto expectWhole = [](platform::Form* window, const QString& state) {
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(testing_support::clippedTexts(window), QStringList())
            << window->objectName().toStdString() << " " << state.toStdString();
    };
    expectWhole(set->StartUpForm, QString());

    set->AboutBox->Show(); // shown without its modal loop: the test reads it and hides it
    expectWhole(set->AboutBox, QString());
    set->AboutBox->Hide();

    perform("StartUpForm", "BitBtn3");
    expectWhole(set->ProductForm, QString());
    for (const char* productButton : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"}) {
        perform("ProductForm", productButton);
        const QStringList shown = visibleWindows();
        ASSERT_EQ(shown.size(), 1);
        platform::Form* window = form(shown.first());
        expectWhole(window, QStringLiteral("first picture"));
        QTest::mouseClick(child<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
        expectWhole(window, QStringLiteral("other picture"));
        perform(shown.first().toLatin1().constData(), "BitBtn1");
    }
    perform("ProductForm", "BitBtn5");

    perform("StartUpForm", "BitBtn4");
    for (int systemType : {1, 2, 3, 0}) {
        QTest::mouseClick(
            child<QRadioButton>(set->RequestForm, QStringLiteral("SystemType_%1").arg(systemType).toLatin1()),
            Qt::LeftButton);
        expectWhole(set->RequestForm, QStringLiteral("system type %1").arg(systemType));
    }
    perform("RequestForm", "BitBtn1");

    perform("StartUpForm", "BitBtn5");
    expectWhole(set->TheoryForm, QString());
}

// Each radio item of the request form shows its whole text and stands clear of its neighbours,
// whichever system type is chosen (the choice greys some groups).
TEST_F(Readable, request_form_radio_items_show_their_whole_text_clear_of_each_other)
{
    perform("StartUpForm", "BitBtn4");
    platform::Form* window = set->RequestForm;
    for (int systemType = 0; systemType < 4; ++systemType) {
        QTest::mouseClick(child<QRadioButton>(window, QStringLiteral("SystemType_%1").arg(systemType).toLatin1()),
                          Qt::LeftButton);
        for (const auto* group : window->findChildren<platform::RadioGroup*>()) {
            const auto items = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString where = QStringLiteral("system type %1, %2").arg(systemType).arg(items[i]->text());
                EXPECT_LE(items[i]->sizeHint().width(), items[i]->width()) << where.toStdString();
                EXPECT_TRUE(group->rect().contains(items[i]->geometry())) << where.toStdString();
                for (qsizetype j = i + 1; j < items.size(); ++j)
                    EXPECT_FALSE(items[i]->geometry().intersects(items[j]->geometry()))
                        << where.toStdString() << " overlaps " << items[j]->text().toStdString();
            }
        }
    }
}

// The darkest pixel of a region given in a widget's own pixels, from black (0) to white (255).
int darkest(const QImage& image, const QRect& region)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(qFloor(region.left() * ratio), qFloor(region.top() * ratio)),
                       QPoint(qCeil((region.right() + 1) * ratio) - 1, qCeil((region.bottom() + 1) * ratio) - 1));
    int result = 255;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    return result;
}

TEST_F(Readable, a_greyed_request_group_draws_its_caption_frame_and_items_grey)
{
    perform("StartUpForm", "BitBtn4");
    platform::Form* window = set->RequestForm;
    QTest::mouseClick(child<QRadioButton>(window, "SystemType_1"), Qt::LeftButton); // greys the probe groups
    const struct {
        const char* group;
        bool greyed;
    } cases[] = {{"ProbeLength", true}, {"Accessories2", true}, {"FlangeRequirement", false}, {"Accessories1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        auto* group = child<platform::RadioGroup>(window, c.group);
        ASSERT_EQ(group->isEnabled(), !c.greyed);
        const QImage image = group->grab().toImage();
        const QFontMetrics metrics(group->font());
        // The frame's left line, below the caption.
        const QRect frameLine(0, metrics.height(), 1, group->height() - metrics.height() - 2);
        auto* item = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).value(0);
        ASSERT_NE(item, nullptr);
        const QRect itemText = item->geometry().adjusted(20, 2, -2, -2);
        if (c.greyed) {
            EXPECT_GT(darkest(image, itemText), 90);
            EXPECT_GT(darkest(image, frameLine), 150);
        } else {
            EXPECT_LT(darkest(image, itemText), 60);
            EXPECT_LT(darkest(image, frameLine), 150);
        }
        if (!group->title().isEmpty()) {
            const QRect caption(8, 0, metrics.horizontalAdvance(group->title()), metrics.height());
            if (c.greyed)
                EXPECT_GT(darkest(image, caption), 90);
            else
                EXPECT_LT(darkest(image, caption), 60);
        }
    }
}

// --- Every control within reach -----------------------------------------------------------------

class Reachable : public Shell {};

// A control is reached with one vertical scroll bar at most: a box that scrolls its own lines does
// not stand in a window that scrolls up and down as well.
void checkOneVerticalScrollBarAtMost(platform::Form* window)
{
    // A window whose second scroll bar is a known, still open fault of its layout is named in
    // VELTRIX_KNOWN_TWO_SCROLL_BARS (comma-separated) by the run that shows it, so that the others
    // stay checked there; the run says so on its output.
    const QStringList known = qEnvironmentVariable("VELTRIX_KNOWN_TWO_SCROLL_BARS").split(',', Qt::SkipEmptyParts);
    if (known.contains(window->objectName())) {
        std::cout << "known fault, not checked: " << window->objectName().toStdString()
                  << " may show two vertical scroll bars here\n";
        return;
    }
    const QScrollArea* scroller = window->scrollArea();
    const bool windowScrolls = scroller && scroller->verticalScrollBar()->isVisible();
    if (!windowScrolls)
        return;
    for (QAbstractScrollArea* box : window->client()->findChildren<QAbstractScrollArea*>()) {
        if (box->isVisibleTo(window) && box->verticalScrollBar()->isVisibleTo(window)) {
            ADD_FAILURE() << box->objectName().toStdString() << " scrolls up and down in a window that does too";
        }
    }
}

// While the window scrolls up and down, each memo in view shows all its lines, from the first at
// its top to the last, and covers no other control for the room it took.
void checkMemosWhole(platform::Form* window)
{
    for (platform::Memo* memo : window->client()->findChildren<platform::Memo*>()) {
        if (!memo->isVisibleTo(window))
            continue;
        SCOPED_TRACE(memo->objectName().toStdString());
        EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
        QTextCursor start(memo->document());
        EXPECT_GE(memo->cursorRect(start).top(), 0);
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        EXPECT_LE(memo->cursorRect(end).bottom(), memo->viewport()->height());
        const QRect place(memo->mapTo(window->client(), QPoint(0, 0)), memo->size());
        for (QWidget* control : window->client()->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(window) || control->isAncestorOf(memo) || memo->isAncestorOf(control) ||
                control == memo)
                continue;
            const QRect other(control->mapTo(window->client(), QPoint(0, 0)), control->size());
            EXPECT_FALSE(place.intersects(other)) << "covers " << control->objectName().toStdString();
        }
    }
}

// Every button and field of the window in view now is scrolled to, whole, and reached with one
// vertical scroll bar at most.
void checkReach(platform::Form* window)
{
    QScrollArea* scroller = window->scrollArea();
    ASSERT_NE(scroller, nullptr);
    const QRect seen = scroller->viewport()->rect();
    for (QWidget* control : window->client()->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window->client()) ||
            !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)))
            continue;
        // The whole control, not only a text field's cursor, is scrolled into view.
        const QRect inClient(control->mapTo(window->client(), QPoint(0, 0)), control->size());
        scroller->ensureVisible(inClient.center().x(), inClient.center().y(), inClient.width() / 2 + 1,
                                inClient.height() / 2 + 1);
        const QRect place(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(seen.contains(place))
            << control->objectName().toStdString() << " at " << place.x() << ", " << place.y() << ", " << place.width()
            << " x " << place.height() << " in " << seen.width() << " x " << seen.height();
    }
    checkOneVerticalScrollBarAtMost(window);
    if (scroller->verticalScrollBar()->isVisible())
        checkMemosWhole(window);
}

TEST_F(Reachable, every_window_fits_the_free_screen_or_scrolls_to_each_of_its_controls)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (platform::Form* window : forms()) {
        SCOPED_TRACE(window->objectName().toStdString());
        if (window != set->StartUpForm)
            window->Show();
        const QRect frame = settledFrame(window);
        EXPECT_TRUE(free.contains(frame))
            << "frame " << frame.width() << " x " << frame.height() << " at " << frame.x() << ", " << frame.y();
        const QMenuBar* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        const QSize designedOuter = window->designedClientSize() + QSize(0, bar ? bar->sizeHint().height() : 0) +
                                    (frame.size() - window->size());
        const bool fits = designedOuter.width() <= free.width() && designedOuter.height() <= free.height();
        EXPECT_EQ(window->scrollsClientArea(), !fits);
        // The client area keeps its size; while it scrolls up and down, its memos may make it taller.
        const QSize client = window->client()->size();
        EXPECT_EQ(client.width(), window->designedClientSize().width());
        if (fits || !window->scrollArea()->verticalScrollBar()->isVisible())
            EXPECT_EQ(client.height(), window->designedClientSize().height());
        else
            EXPECT_GE(client.height(), window->designedClientSize().height());
        if (!fits) {
            // Each page of a notebook in turn, as the user brings it into view; then the first again.
            QList<QPair<platform::Notebook*, int>> pages;
            for (auto* notebook : window->client()->findChildren<platform::Notebook*>())
                for (int page = 0; page < notebook->count(); ++page)
                    pages.append({notebook, (notebook->currentIndex() + page) % notebook->count()});
            if (pages.isEmpty())
                checkReach(window);
            for (const auto& [notebook, page] : pages) {
                SCOPED_TRACE(notebook->widget(page)->objectName().toStdString());
                notebook->setCurrentIndex(page);
                QApplication::processEvents();
                checkReach(window);
            }
            for (auto* notebook : window->client()->findChildren<platform::Notebook*>()) {
                notebook->setCurrentIndex(0);
                QApplication::processEvents();
                EXPECT_EQ(window->client()->size(), client) << "back on the first page";
            }
        } else {
            checkOneVerticalScrollBarAtMost(window);
        }
        if (window == set->RequestForm && window->scrollArea()) {
            EXPECT_FALSE(window->scrollArea()->horizontalScrollBar()->isVisible())
                << "the request form scrolls up and down only";
        }
        if (window != set->StartUpForm)
            window->Hide();
    }
}

// On the test screens (800 x 600 at scale 1, 1920 x 1080 at 1.5 and 2) the request form is taller
// than the screen: the user scrolls to its buttons and uses them.
TEST_F(Reachable, a_request_form_taller_than_the_screen_scrolls_to_its_main_menu_button_which_works)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    perform("StartUpForm", "BitBtn4");
    platform::Form* window = set->RequestForm;
    ASSERT_GT(window->designedClientSize().height(), free.height() - window->menuBar()->height())
        << "the request form fits this screen; the test needs a smaller one";
    EXPECT_LE(settledFrame(window).bottom(), free.bottom());
    QScrollArea* scroller = window->scrollArea();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "the window is made wide enough for the bar";

    auto* mainMenu = child<QPushButton>(window, "BitBtn1");
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QRect place(mainMenu->mapTo(scroller->viewport(), QPoint(0, 0)), mainMenu->size());
    ASSERT_TRUE(scroller->viewport()->rect().contains(place));
    QTest::mouseClick(mainMenu, Qt::LeftButton);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("StartUpForm")});
}

} // namespace
