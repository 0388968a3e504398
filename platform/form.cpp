#include "platform/form.h"

#include "platform/accessibility.h"
#include "platform/control_basics.h"
#include "platform/errorbox.h"
#include "platform/viewers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {
struct ApplicationState {
    QPointer<Form> mainForm;
    bool terminated = false;
};
ApplicationState& state()
{
    static ApplicationState instance;
    return instance;
}
} // namespace

QPalette designedPalette(const QColor& background)
{
    // The windows are drawn in fixed colours. Every colour role is fixed with them, each one set
    // explicitly so that none is taken from the desktop's theme: under a dark theme a text would
    // otherwise turn light on the window's light background.
    const QPalette light = QApplication::style()->standardPalette();
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (role != QPalette::NoRole)
                palette.setBrush(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                                 light.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    palette.setColor(QPalette::Window, background);
    return palette;
}

namespace application {
void setMainForm(Form* form)
{
    state().mainForm = form;
}
Form* mainForm()
{
    return state().mainForm;
}
void Terminate()
{
    state().terminated = true;
    QCoreApplication::exit(0);
}
bool terminated()
{
    return state().terminated;
}
void resetForTesting()
{
    if (state().terminated && QCoreApplication::instance()) {
        // Ending the program outside its message loop leaves Qt refusing every later loop (a modal
        // box would return at once); a message loop that runs and ends clears that.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    state() = ApplicationState{};
}
} // namespace application

Form::Form(const QString& instanceName, const QString& caption, QSize clientSize, Border border,
           const QColor& background)
    : QWidget(nullptr)
    , m_border(border)
    , m_clientSize(clientSize)
{
    installAccessibleFactory();
    setObjectName(instanceName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case Border::Fixed:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        break;
    case Border::Sizeable:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        break;
    case Border::Dialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    setWindowFlags(flags);

    setPalette(designedPalette(background));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    layout->addWidget(m_client);
    if (border == Border::Sizeable) {
        m_client->setMinimumSize(1, 1);
        resize(clientSize);
    } else {
        m_client->setFixedSize(clientSize);
        fixSizeToContents();
    }
}

void Form::setAccessibleSubject(const QString& subject)
{
    setAccessibleName(windowAccessibleName(windowTitle(), subject));
}

QMenuBar* Form::menuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
        m_menuBar->setNativeMenuBar(false);
        static_cast<QVBoxLayout*>(layout())->setMenuBar(m_menuBar);
        fitToClientSize();
    }
    return m_menuBar;
}

QAction* Form::addMenuCommand(const QString& caption, const QString& objectName)
{
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(objectName);
    fitToClientSize();
    return action;
}

QMenu* Form::addMenu(const QString& caption, const QString& objectName)
{
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    fitToClientSize();
    return menu;
}

void Form::fitToClientSize()
{
    // The menu bar's height is known only once it has its commands, and commands may be added to
    // it directly: the window is fitted again whenever that may have changed, and before it shows.
    // Once the client area scrolls, the screen decides the window's size.
    if (m_scrollArea)
        return;
    if (m_border != Border::Sizeable)
        fixSizeToContents();
    else if (!m_shownBefore)
        resize(designedSize());
}

void Form::fixSizeToContents()
{
    setFixedSize(designedSize());
}

QSize Form::designedSize() const
{
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    return {m_clientSize.width(), m_clientSize.height() + menuHeight};
}

void Form::fitToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Until the window system has framed the window, the frame counts as nothing.
    const QSize frame = frameGeometry().size().expandedTo(size()) - size();
    const QSize room = screen->availableGeometry().size() - frame;
    QSize designed = designedSize();
    const bool tooWide = designed.width() > room.width();
    bool tooHigh = designed.height() > room.height();
    if (tooHigh && !m_scrollArea && shortenScrollingBox(designed.height() - room.height())) {
        fitToClientSize();
        designed = designedSize();
        tooHigh = false;
    }
    if (!tooWide && !tooHigh && !m_scrollArea)
        return;
    scrollClientArea();
    // The scroll bar of one direction takes room from the other; it is added where the screen has it.
    QSize wanted = designed;
    if (tooHigh)
        wanted.rwidth() += m_scrollArea->verticalScrollBar()->sizeHint().width();
    if (tooWide)
        wanted.rheight() += m_scrollArea->horizontalScrollBar()->sizeHint().height();
    const QSize fitted = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    if (m_border == Border::Sizeable)
        resize(fitted);
    else
        setFixedSize(fitted);
    // A memo that scrolls its lines inside a window that scrolls too has the user hunt for the
    // text with two bars; the memo shows all its lines instead, for the window's bar to reach.
    if (tooHigh && !m_memosWhole && m_border != Border::Sizeable) {
        m_memosWhole = true;
        for (auto* notebook : m_client->findChildren<QStackedWidget*>()) {
            connect(notebook, &QStackedWidget::currentChanged, this, [this] {
                // The controls below the page keep their place on the screen, the tab just clicked
                // among them.
                const int before = m_client->height();
                showMemosWhole();
                QScrollBar* bar = m_scrollArea->verticalScrollBar();
                bar->setValue(bar->value() + m_client->height() - before);
            });
        }
    }
    if (m_memosWhole)
        showMemosWhole();
}

void Form::showMemosWhole()
{
    for (auto it = m_designedPlaces.cbegin(); it != m_designedPlaces.cend(); ++it)
        it.key()->setGeometry(it.value());
    for (auto it = m_designedScrollBars.cbegin(); it != m_designedScrollBars.cend(); ++it)
        it.key()->setVerticalScrollBarPolicy(it.value());
    QSize clientSize = m_clientSize;
    const auto remember = [this](QWidget* control) {
        if (!m_designedPlaces.contains(control))
            m_designedPlaces.insert(control, control->geometry());
    };
    for (Memo* memo : m_client->findChildren<Memo*>()) {
        if (!memo->isVisibleTo(m_client) || memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        if (!m_designedScrollBars.contains(memo))
            followCaret(memo);
        m_designedScrollBars.insert(memo, memo->verticalScrollBarPolicy());
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int growth = memo->wholeTextHeight() - memo->height();
        if (growth <= 0)
            continue;
        // The memo and each of its containers grow; what lies below each of them moves down.
        for (QWidget* grown = memo; grown != m_client; grown = grown->parentWidget()) {
            QWidget* container = grown->parentWidget();
            const int bottom = grown->geometry().bottom();
            for (auto* control : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (control != grown && control->y() > bottom) {
                    remember(control);
                    control->move(control->x(), control->y() + growth);
                }
            }
            remember(grown);
            grown->resize(grown->width(), grown->height() + growth);
        }
        clientSize.rheight() += growth;
    }
    m_client->setFixedSize(clientSize);
}

void Form::followCaret(Memo* memo)
{
    // The keyboard moves a memo's caret through all its lines; the window scrolls to it, as the
    // memo itself would have.
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this, memo] {
        if (!m_scrollArea || memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || !memo->hasFocus())
            return;
        const QRect caret = memo->cursorRect();
        const QPoint centre = memo->viewport()->mapTo(m_client, caret.center());
        m_scrollArea->ensureVisible(centre.x(), centre.y(), caret.width() / 2 + 1, caret.height() / 2 + 1);
    });
}

bool Form::shortenScrollingBox(int overflow)
{
    if (m_border == Border::Sizeable)
        return false; // the user sizes such a window, and its client area scrolls
    QAbstractScrollArea* tallest = nullptr;
    for (auto* box : m_client->findChildren<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (box->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && (!tallest || box->height() > tallest->height()))
            tallest = box;
    }
    if (!tallest)
        return false;
    // A few lines stay in view; a box that would show fewer leaves the window to scroll instead.
    const int kept = tallest->height() - overflow;
    if (kept < 4 * tallest->fontMetrics().lineSpacing() + 2 * tallest->frameWidth())
        return false;
    const int boxBottom = tallest->geometry().bottom();
    const int clientHeight = m_clientSize.height() - overflow;
    const QList<QWidget*> controls = m_client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const auto below = [boxBottom](const QWidget* control) { return control->y() > boxBottom; };
    for (const QWidget* control : controls) {
        const int bottom = control->geometry().bottom() + 1 - (below(control) ? overflow : 0);
        if (control != tallest && bottom > clientHeight)
            return false; // a control beside the box reaches lower than the shortened window
    }
    for (QWidget* control : controls) {
        if (below(control))
            control->move(control->x(), control->y() - overflow);
    }
    tallest->resize(tallest->width(), kept);
    m_clientSize.rheight() = clientHeight;
    m_client->setFixedSize(m_clientSize);
    m_boxShortened = true;
    return true;
}

void Form::scrollClientArea()
{
    if (m_scrollArea)
        return;
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("ClientScroller"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, and the area scrolls to the one that gets the focus.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    drawScrollBarsInFixedColours(m_scrollArea);
    static_cast<QVBoxLayout*>(layout())->replaceWidget(m_client, m_scrollArea);
    // The client area keeps its designed size and scrolls within the window.
    m_client->setMinimumSize(m_clientSize);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_client);
}

void Form::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    // The outer size, frame included; integer division, and never above or left of the screen.
    QPoint at(area.x() + std::max(0, (area.width() - outer.width()) / 2),
              area.y() + std::max(0, (area.height() - outer.height()) / 2));
    if (m_scrollArea || m_boxShortened) {
        // A window made to fit the screen's free area is kept inside it, clear of panels.
        const QRect free = screen->availableGeometry();
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
    }
    move(at);
}

void Form::placeOnceFramed()
{
    // A window manager frames a window a moment after it is shown, and only then is the frame's size
    // known. The window is fitted and centred again, frame included, as soon as it has one; without
    // a window manager no frame comes and the watch ends.
    if (!m_frameWatch) {
        m_frameWatch = new QTimer(this);
        m_frameWatch->setInterval(20);
        connect(m_frameWatch, &QTimer::timeout, this, [this] {
            const bool framed = frameGeometry().size() != size();
            if (framed && isVisible()) {
                fitToScreen();
                centreOnScreen();
            }
            if (framed || !isVisible() || ++m_frameChecks >= 100)
                m_frameWatch->stop();
        });
    }
    m_frameChecks = 0;
    m_frameWatch->start();
}

void Form::ensureControls()
{
    if (m_controlsCreated)
        return;
    m_controlsCreated = true;
    createControls();
}

void Form::Show()
{
    ensureControls();
    const bool first = !m_shownBefore;
    if (first) {
        fitToClientSize();
        fitToScreen();
        centreOnScreen();
        m_shownBefore = true;
    }
    show();
    if (first) {
        centreOnScreen();
        placeOnceFramed();
    }
    raise();
    activateWindow();
}

void Form::Hide()
{
    hide();
}

void Form::Close()
{
    FormClose();
    if (application::mainForm() == this)
        application::Terminate();
    else
        hide();
}

void Form::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    Show();
    if (isVisible()) {
        QEventLoop loop;
        connect(this, &Form::hidden, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    setWindowModality(Qt::NonModal);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window system asks to close: the program's own protocol decides what happens.
    event->ignore();
    Close();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (m_escapeHandler && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded(m_escapeHandler);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT hidden();
}

} // namespace platform
