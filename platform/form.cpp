#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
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

namespace application {
void setMainForm(Form* form) { state().mainForm = form; }
Form* mainForm() { return state().mainForm; }
void Terminate()
{
    state().terminated = true;
    QCoreApplication::exit(0);
}
bool terminated() { return state().terminated; }
void resetForTesting() { state() = ApplicationState{}; }
} // namespace application

Form::Form(const QString& instanceName, const QString& caption, QSize clientSize, Border border,
           const QColor& background)
    : QWidget(nullptr)
    , m_border(border)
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

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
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
        if (m_border == Border::Sizeable)
            resize(width(), height() + m_menuBar->sizeHint().height());
        else
            fixSizeToContents();
    }
    return m_menuBar;
}

QAction* Form::addMenuCommand(const QString& caption, const QString& objectName)
{
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

QMenu* Form::addMenu(const QString& caption, const QString& objectName)
{
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    return menu;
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

void Form::Show()
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        centreOnScreen();
    }
    show();
    raise();
    activateWindow();
}

void Form::Hide() { hide(); }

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
