#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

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
    if (m_border != Border::Sizeable)
        fixSizeToContents();
    else if (!m_shownBefore)
        resize(m_clientSize.width(), m_clientSize.height() + (m_menuBar ? m_menuBar->sizeHint().height() : 0));
}

void Form::fixSizeToContents()
{
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    setFixedSize(m_client->width(), m_client->height() + menuHeight);
}

void Form::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    // Integer division, and never above or left of the screen.
    move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
         area.y() + std::max(0, (area.height() - outer.height()) / 2));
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
        centreOnScreen();
        m_shownBefore = true;
    }
    show();
    // The size of the window's frame is known once it is on the screen; the window is centred
    // with its frame.
    if (first)
        centreOnScreen();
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

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT hidden();
}

} // namespace platform
