#pragma once

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QWidget>

class QMenuBar;
class QMenu;
class QAction;

namespace platform {

// A top-level window of the program with the window protocol its windows share:
//   Show       make visible and bring to the front; centred on the screen the first time only
//   Hide       make invisible
//   Close      run the close handler, then end the program for the main window or hide the window
//   ShowModal  show, disable the other windows until hidden, then return
// Closing a window by its close box, system menu or keystroke runs Close. Windows are created once
// and never destroyed while the program runs, so each keeps its state between visits.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class Border { Fixed, Sizeable, Dialog };

    // clientSize is the area below the menu bar in which the controls are placed.
    Form(const QString& instanceName, const QString& caption, QSize clientSize, Border border,
         const QColor& background);

    QWidget* client() const { return m_client; }
    QMenuBar* menuBar();
    QAction* addMenuCommand(const QString& caption, const QString& objectName); // directly on the menu bar
    QMenu* addMenu(const QString& caption, const QString& objectName);

    void Show();
    void Hide();
    void Close();
    void ShowModal();

    bool hasBeenShown() const { return m_shownBefore; }

    // Builds the window's controls unless they are built already. A window builds them when it is
    // first shown: the program creates all its windows at start, and most of them may never be
    // opened in a session. Once built, the controls live as long as the window.
    void ensureControls();

Q_SIGNALS:
    void hidden();

protected:
    // Creates the window's controls; runs once, before the window is first shown.
    virtual void createControls() {}

    // The close handler; runs on every close of the window, before it is hidden.
    virtual void FormClose() {}

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void centreOnScreen();
    void fixSizeToContents();
    void fitToClientSize();

    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    Border m_border;
    QSize m_clientSize;
    bool m_shownBefore = false;
    bool m_controlsCreated = false;
};

// The colours of a window drawn on the given background, none of them from the desktop's theme.
QPalette designedPalette(const QColor& background);

// The program as a whole: its main window and the end of its message loop.
namespace application {
void setMainForm(Form* form);
Form* mainForm();
// Ends the message loop; the program exits once the current event has been handled. No close
// handler runs on the way out.
void Terminate();
bool terminated();
void resetForTesting();
} // namespace application

} // namespace platform
