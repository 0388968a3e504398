#pragma once

#include "platform/control_basics.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace platform {

// The controls the user types into or picks from, and the exit protocol they share: a control's
// exit check runs when the user moves the focus from it to another control of the same window.

// A single-line edit field. Its exit event runs when the user moves the focus to another control of
// the same window (Tab, Shift+Tab or a click), before the click that moved it; not when the window
// is hidden or deactivated, a drop-down opens or a menu is used. Setting the text from code runs
// nothing. If the exit check fails, the error is shown and the click that moved the focus is
// dropped, so no button is left pressed and no flow runs on top of the failed check.
// Without the focus the field shows the start of its text, whether typed or set from code, as it
// prints; a field left for a menu or another window gets its cursor and selection back on return.
class EditField : public QLineEdit {
    Q_OBJECT
public:
    explicit EditField(QWidget* parent, const QString& objectName, const QString& text = {});
    void onExit(Handler handler) { m_onExit = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where the cursor and selection were when a menu or another window took the focus.
    struct Caret {
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    void showStart();

    Handler m_onExit;
    std::optional<Caret> m_caretWhileAway;
    bool m_typing = false; // inside a key press or an input method's text
};

// An editable drop-down selector. Its change event runs when the user picks an item or edits the
// text, never when code sets it. Typed text selects the item it names (ignoring case) or, when it
// names none, leaves no item selected (index -1); typed text is never added as an item.
class Selector : public QComboBox {
    Q_OBJECT
public:
    Selector(QWidget* parent, const QString& objectName, const QStringList& items);

    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index); // from code: runs no handler
    // Other items, from code: runs no handler and leaves no item selected.
    void setItems(const QStringList& items);

    void onChange(Handler handler) { m_onChange = std::move(handler); }
    void onExit(Handler handler) { m_onExit = std::move(handler); }

    // The caption a screen reader reads for the selector (with its value: "caption, value") and for
    // its text part.
    void setAccessibleCaption(const QString& caption);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void userChoseItem(int index);
    void userEditedText(const QString& text);

    int m_itemIndex = -1;
    Handler m_onChange;
    Handler m_onExit;
};

// Whether a focus change by this reason counts as the user leaving a control for another one.
bool isUserFocusMove(Qt::FocusReason reason);

} // namespace platform
