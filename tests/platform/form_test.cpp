// The window protocol (Show, Hide, Close, ShowModal, Terminate, centring on first show) and the
// error box, as the windows of the program use them.
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/form.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

using namespace platform;
using platform_tests::showActive;

namespace {

// A window whose close handler notes that it ran and whether the window was still visible then.
class ClosingWindow : public Form {
public:
    explicit ClosingWindow(const QString& name, QSize clientSize = QSize(300, 200))
        : Form(name, name, clientSize, Border::Fixed, Qt::lightGray)
    {
    }
    // Gets one entry per run of FormClose, so comparing the whole list checks both how often the
    // handler ran and what it saw.
    QStringList closes;

protected:
    // The visibility is read inside the handler, so "while visible" proves that the handler ran
    // before the window was hidden.
    void FormClose() override { closes << (isVisible() ? QStringLiteral("while visible") : QStringLiteral("hidden")); }
};

class WindowProtocol : public testing_support::WindowTest {
protected:
    // The main form and the terminated state belong to the application and would carry over into
    // the next test. The windows of a test body are its locals and are already destroyed here.
    void TearDown() override
    {
        application::resetForTesting();
        WindowTest::TearDown();
    }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
};

} // namespace

TEST_F(WindowProtocol, the_first_show_centres_the_window_with_integer_division_and_never_off_the_screen)
{
    // The last two sizes are larger than the screen in one direction, which makes the centring
    // difference negative there.
    const QSize sizes[] = {
        {483, 215}, {298, 213}, {301, 17}, {screen().width() + 101, 100}, {200, screen().height() + 3}};
    for (const QSize client : sizes) {
        ClosingWindow window(QStringLiteral("Window"), client);
        window.Show();
        const QRect frame = window.frameGeometry();
        // On a screen 800 wide, a frame 483 wide goes to (800 - 483) / 2 = 158, the half pixel
        // dropped. A frame 901 wide would give -50 and is held at 0.
        const QPoint expected(std::max(0, (screen().width() - frame.width()) / 2),
                              std::max(0, (screen().height() - frame.height()) / 2));
        // The offset is relative to the screen while window positions are desktop coordinates, so
        // the screen's own origin is added.
        EXPECT_EQ(frame.topLeft(), screen().topLeft() + expected) << client.width() << " x " << client.height();
    }
}

TEST_F(WindowProtocol, later_shows_leave_the_window_where_the_user_moved_it)
{
    ClosingWindow window(QStringLiteral("Window"));
    EXPECT_FALSE(window.hasBeenShown());
    window.Show();
    // The place differs from the centred one, so a second centring in Show would undo the move and
    // fail the last check.
    window.move(17, 23);
    window.Hide();
    EXPECT_FALSE(window.isVisible());
    window.Show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.hasBeenShown());
    EXPECT_EQ(window.pos(), QPoint(17, 23));
}

TEST_F(WindowProtocol, closing_a_secondary_window_runs_its_close_handler_then_hides_it)
{
    ClosingWindow main(QStringLiteral("StartUpForm"));
    ClosingWindow secondary(QStringLiteral("Calculator"));
    // The registration decides which window's closing ends the program; the window closed below is
    // another one, so terminated must stay false.
    application::setMainForm(&main);
    main.Show();

    // By the program's command, and by the window system's close box.
    secondary.Show();
    secondary.Close();
    EXPECT_FALSE(secondary.isVisible());
    // The first close only hid the window, so the same object can be shown and closed again.
    secondary.Show();
    secondary.close();
    EXPECT_FALSE(secondary.isVisible());
    EXPECT_EQ(secondary.closes, (QStringList{QStringLiteral("while visible"), QStringLiteral("while visible")}));
    EXPECT_FALSE(application::terminated());
    EXPECT_TRUE(main.isVisible());
}

TEST_F(WindowProtocol, closing_the_main_window_ends_the_program)
{
    // The lambdas capture nothing, so they convert to plain function pointers. Close is the form's
    // own command, close the QWidget slot.
    const struct {
        const char* way;
        void (*close)(Form&);
    } ways[] = {
        {"Close", [](Form& w) { w.Close(); }},
        {"close box", [](Form& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        // Without this the terminated state left by the first way would let the second pass
        // whatever it did. The new window below likewise starts with an empty closes list.
        application::resetForTesting();
        ClosingWindow main(QStringLiteral("StartUpForm"));
        application::setMainForm(&main);
        main.Show();
        way.close(main);
        EXPECT_TRUE(application::terminated()) << way.way;
        EXPECT_EQ(main.closes, QStringList{QStringLiteral("while visible")}) << way.way;
    }
}

TEST_F(WindowProtocol, terminate_runs_no_close_handler)
{
    ClosingWindow main(QStringLiteral("StartUpForm"));
    application::setMainForm(&main);
    main.Show();
    application::Terminate();
    EXPECT_TRUE(application::terminated());
    // Terminate bypasses FormClose, so work placed in that handler does not run when the program
    // is ended this way.
    EXPECT_EQ(main.closes, QStringList{});
}

TEST_F(WindowProtocol, show_modal_returns_once_the_window_is_hidden_or_closed)
{
    // A program that was ended in an earlier test starts afresh: modal loops run again.
    application::Terminate();
    application::resetForTesting();

    ClosingWindow owner(QStringLiteral("Calculator"));
    ASSERT_TRUE(showActive(&owner));
    const struct {
        const char* way;
        void (*dismiss)(Form&);
    } ways[] = {
        {"Hide", [](Form& w) { w.Hide(); }},
        {"close box", [](Form& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        ClosingWindow about(QStringLiteral("AboutBox"), QSize(298, 213));
        bool shownModally = false;
        // ShowModal blocks, so the dismissal is queued before the call and fires inside the modal
        // event loop; without it the call would not return. The captured locals are still alive
        // then.
        QTimer::singleShot(0, &about, [&] {
            // Recorded here because the window is hidden again by the time ShowModal returns.
            shownModally = about.isVisible() && QApplication::activeModalWidget() == &about;
            way.dismiss(about);
        });
        about.ShowModal();
        EXPECT_TRUE(shownModally) << way.way;
        EXPECT_FALSE(about.isVisible()) << way.way;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << way.way;
        EXPECT_TRUE(owner.isVisible()) << way.way;
    }
}

TEST_F(WindowProtocol, a_window_opens_with_exactly_its_client_size_below_its_menu)
{
    for (const Form::Border border : {Form::Border::Fixed, Form::Border::Dialog, Form::Border::Sizeable}) {
        // The size passed is that of the client area alone; the height of the menu bar is added to
        // it.
        Form window(QStringLiteral("Calculator"), QStringLiteral("Calculator"), QSize(482, 323), border, Qt::lightGray);
        window.addMenuCommand(QStringLiteral("&Main Menu"), QStringLiteral("MainMenu2"));
        window.addMenu(QStringLiteral("&Help"), QStringLiteral("Help1"));
        window.Show();
        QMenuBar* bar = window.menuBar();
        const int kind = static_cast<int>(border);
        EXPECT_EQ(window.client()->size(), QSize(482, 323)) << kind;
        // QRect::bottom() is top + height - 1: a bar 20 high at the top of the window has its
        // bottom at 19, and the client area starts at 20 without gap or overlap.
        EXPECT_EQ(window.client()->geometry().top(), bar->geometry().bottom() + 1) << kind;
        EXPECT_GT(bar->height(), 0) << kind;
        EXPECT_EQ(window.size(), QSize(482, 323 + bar->height())) << kind;
        // Only the sizeable border lets the user change the size.
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), border != Form::Border::Sizeable) << kind;
    }
}

namespace {

// The base fixture supplies the errors list. Tests that need the real box clear the sink first;
// the test of guarded leaves it in place and reads the list.
class ErrorBox : public testing_support::WindowTest {};

// Reads the modal box that is open and dismisses it; fails the test if none is open.
struct OpenBox {
    // Stays false when no message box was open, so a test checks it or a field whose expected
    // value differs from the default.
    bool seen = false;
    QString text;
    QString title;
    QString detailedText;
    QSize size;
    // Starts at a value other than PlainText, so a box that was not read cannot pass the format
    // check.
    Qt::TextFormat format = Qt::AutoText;

    // Call it before the code that opens the box, which blocks until the box is dismissed. The
    // timer keeps a pointer to this object, so the object has to live until the box has been read.
    void readThenDismissSoon()
    {
        QTimer::singleShot(0, qApp, [this] {
            // The cast gives null both when nothing is modal and when the modal widget is of
            // another kind; such a widget is left open.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            text = box->text();
            title = box->windowTitle();
            format = box->textFormat();
            detailedText = box->detailedText();
            size = box->frameGeometry().size();
            // Ends the modal loop as a press on OK would, which lets the blocked showError return.
            box->done(QMessageBox::Ok);
        });
    }
};

} // namespace

TEST_F(ErrorBox, shows_the_message_as_plain_text_in_a_modal_box_under_the_programs_title)
{
    // With an empty sink the message goes to the real message box instead of the errors list.
    setErrorSinkForTesting({});
    OpenBox box;
    box.readThenDismissSoon();
    // Read as rich text this would show a bold x and lose its tags, so it tells plain text from
    // markup.
    showError(QStringLiteral("<b>x</b>"));
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("<b>x</b>"));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.title, QApplication::applicationName());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A 30,000-character paste quoted in a conversion error: the box stays on the screen with its OK
// button, shows the start and the end of the message, and keeps the whole of it behind "Show Details".
TEST_F(ErrorBox, a_huge_message_keeps_the_box_within_the_screen_and_the_whole_text_in_its_details)
{
    setErrorSinkForTesting({});
    // Two different runs of characters let the checks tell the start of the shortened text from
    // its end.
    const QString paste = QString(15000, QLatin1Char('7')) + QString(15000, QLatin1Char('x'));
    const QString message = QStringLiteral("'%1' is not a valid floating point value").arg(paste);
    OpenBox box;
    box.readThenDismissSoon();
    showError(message);
    ASSERT_TRUE(box.seen);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.size.height(), screen.height());
    EXPECT_LE(box.size.width(), screen.width());
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("'777")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("xxx' is not a valid floating point value")));
    // The message has more than 30,000 characters, so this bound holds only if the middle is left
    // out.
    EXPECT_LT(box.text.size(), 500);
    EXPECT_EQ(box.detailedText, message);

    // A right-to-left override in the paste cannot reverse the shortened text, which has no
    // bidirectional control left once its middle is cut.
    const QString hostile = QStringLiteral("'\u2068%1\u202E%2\u2069' is not a valid floating point value")
                                .arg(QString(150, QLatin1Char('7')), QString(150, QLatin1Char('x')));
    // With 150 characters on each side, the override lies in the middle of the message, the part
    // that is dropped.
    OpenBox cut;
    cut.readThenDismissSoon();
    showError(hostile);
    EXPECT_FALSE(cut.text.contains(QChar(0x202E)));
    // This mark stands right after the opening quote, near the start that stays visible, so
    // cutting the middle alone would not remove it.
    EXPECT_FALSE(cut.text.contains(QChar(0x2068)));
    EXPECT_TRUE(cut.text.endsWith(QStringLiteral("xxx' is not a valid floating point value")));
    EXPECT_EQ(cut.detailedText, hostile);

    // An ordinary message is shown whole, with no details.
    OpenBox small;
    small.readThenDismissSoon();
    // The result needs no check of seen: a box that was not read would leave text empty and fail
    // the comparison.
    showError(QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_EQ(small.text, QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_TRUE(small.detailedText.isEmpty());
}

TEST_F(ErrorBox, a_failing_handler_stops_where_it_failed_and_keeps_what_it_wrote)
{
    // An exception derived from std::exception is reported by its what() text. A thrown int
    // carries no text, so it gets the fixed message.
    const struct {
        const char* name;
        void (*fail)();
        const char* message;
    } failures[] = {
        {"conversion error", [] { throw std::runtime_error("'x' is not a valid floating point value"); },
         "'x' is not a valid floating point value"},
        {"something not an error type", [] { throw 42; }, "An unexpected error occurred."},
    };
    for (const auto& failure : failures) {
        // The list grows with each report, so the message of the first failure would otherwise
        // still be in it.
        errors.clear();
        QStringList written;
        // guarded catches what the callable throws, reports it and returns false; nothing written
        // before the throw is rolled back.
        const bool ok = guarded([&] {
            written << QStringLiteral("before");
            failure.fail();
            written << QStringLiteral("after");
        });
        EXPECT_FALSE(ok) << failure.name;
        EXPECT_EQ(written, QStringList{QStringLiteral("before")}) << failure.name;
        EXPECT_EQ(errors, QStringList{QString::fromLatin1(failure.message)}) << failure.name;
    }
    EXPECT_TRUE(guarded([] {}));
}

TEST_F(ErrorBox, a_failing_exit_check_with_the_real_box_leaves_no_button_pressed_and_the_next_click_works)
{
    setErrorSinkForTesting({});
    Form window(QStringLiteral("Calculator"), QStringLiteral("Calculator"), QSize(300, 100), Form::Border::Fixed,
                Qt::lightGray);
    auto* field = new EditField(window.client(), QStringLiteral("PercentOxygen"), QStringLiteral("abc"));
    place(field, 10, 10, 100, 22);
    auto* button = new Button(window.client(), QStringLiteral("Button1"), QStringLiteral("Calculate"));
    place(button, 150, 10, 100, 25);
    int clicks = 0;
    field->onExit([] { throw std::runtime_error("'abc' is not a valid floating point value"); });
    button->onClick([&clicks] { ++clicks; });
    ASSERT_TRUE(showActive(&window));
    // The exit check runs when the field loses the focus, so the field must have it before the
    // button is clicked.
    field->setFocus(Qt::OtherFocusReason);

    OpenBox box;
    // The box opens in the middle of the simulated click below, so its dismissal has to be waiting
    // already.
    box.readThenDismissSoon();
    // The press takes the focus from the field, whose exit check throws and opens the box before
    // the click is complete.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_FALSE(button->isDown());
    // The click that set off the failing check is dropped, not delivered after the box closes.
    EXPECT_EQ(clicks, 0);

    // The box took the activation from the window, which needs it back for the second click.
    ASSERT_TRUE(showActive(&window));
    // No dismissal is queued this time, so the click must not open another box, which would block
    // the test.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());
}
