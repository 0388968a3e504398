#pragma once

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QSize>
#include <QWidget>

#include <functional>

class QMenuBar;
class QMenu;
class QAction;
class QScrollArea;
class QTimer;

namespace platform {

class Memo;

// A top-level window of the program with the window protocol its windows share:
//   Show       make visible and bring to the front; centred on the screen the first time only,
//              frame included
//   Hide       make invisible
//   Close      run the close handler, then end the program for the main window or hide the window
//   ShowModal  show, disable the other windows until hidden, then return
// Closing a window by its close box, system menu or keystroke runs Close. Windows are created once
// and never destroyed while the program runs, so each keeps its state between visits.
// A window that would not fit the screen's free area (a small screen, a large scale factor) is
// made as large as that area allows and its client area scrolls, so that every control stays
// within reach; the client area keeps its designed size. A fixed window too high by little gives
// the height from a box of its own that scrolls its lines instead (shown shorter, the controls
// below it moved up), so that the user never has that box's scroll bar inside the window's. Where
// no box can give the height (a memo on a page of a notebook, among controls that need the
// page's height), each memo in view shows all its lines while the window scrolls up and down,
// the controls below it moved down, and the window's scroll bar reaches every line.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class Border { Fixed, Sizeable, Dialog };

    // clientSize is the area below the menu bar in which the controls are placed.
    Form(const QString& instanceName, const QString& caption, QSize clientSize, Border border,
         const QColor& background);

    // What the window is about, for a screen reader: the window reads as its caption and this
    // subject ("Korvex - Veltrix: Calculator"), while the visible caption stays as it is.
    void setAccessibleSubject(const QString& subject);

    QWidget* client() const { return m_client; }
    // As designed, less any height a box of it gave for the window to fit the screen; memos shown
    // whole make the client area taller than this.
    QSize designedClientSize() const { return m_clientSize; }
    QMenuBar* menuBar();
    QAction* addMenuCommand(const QString& caption, const QString& objectName); // directly on the menu bar
    QMenu* addMenu(const QString& caption, const QString& objectName);

    void Show();
    void Hide();
    void Close();
    void ShowModal();

    bool hasBeenShown() const { return m_shownBefore; }
    // Whether the client area sits in a scroll area because the window did not fit the screen.
    bool scrollsClientArea() const { return m_scrollArea != nullptr; }
    // The scroll area around the client area, or null while the window fits the screen.
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // Builds the window's controls unless they are built already. A window builds them when it is
    // first shown: the program creates all its windows at start, and most of them may never be
    // opened in a session. Once built, the controls live as long as the window.
    void ensureControls();

    // What Escape does in this window, as Cancel does in a dialog: a window's way back or out. A
    // window without one leaves Escape to its controls. Runs under the error box, as a handler does.
    void setEscapeHandler(std::function<void()> handler) { m_escapeHandler = std::move(handler); }

Q_SIGNALS:
    void hidden();

protected:
    // Creates the window's controls; runs once, before the window is first shown.
    virtual void createControls() {}

    // The close handler; runs on every close of the window, before it is hidden.
    virtual void FormClose() {}

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void centreOnScreen();
    void fixSizeToContents();
    void fitToClientSize();
    void fitToScreen();
    // Shortens the tallest box in the client area that scrolls its own lines by `overflow`
    // pixels, moving the controls below it up with its bottom edge, when it keeps a few lines and
    // every control stays in the shorter client area; false, changing nothing, otherwise.
    bool shortenScrollingBox(int overflow);
    void scrollClientArea();
    // While the client area scrolls up and down, gives each memo in view the height of all its
    // lines, moving the controls below it and its containers down; the memos out of view (on
    // other pages of a notebook) and their controls keep their designed places.
    void showMemosWhole();
    void followCaret(Memo* memo);
    void placeOnceFramed();
    QSize designedSize() const;

    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QTimer* m_frameWatch = nullptr;
    int m_frameChecks = 0;
    Border m_border;
    QSize m_clientSize;
    bool m_boxShortened = false; // a box gave height for the window to fit the screen
    bool m_memosWhole = false;   // the client area scrolls up and down, and its memos show all their lines
    // The designed places of the controls that memos shown whole moved or grew, and the scroll bar
    // policies of those memos, to go back to when another page comes into view.
    QHash<QWidget*, QRect> m_designedPlaces;
    QHash<Memo*, Qt::ScrollBarPolicy> m_designedScrollBars;
    bool m_shownBefore = false;
    bool m_controlsCreated = false;
    std::function<void()> m_escapeHandler;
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
