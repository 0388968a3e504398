#include "platform/edit_controls.h"

#include "platform/accessibility.h"
#include "platform/errorbox.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

#include <limits>
#include <utility>

namespace platform {

namespace {

// Drops the mouse click that moved the focus out of a field whose exit check failed. The focus
// moves while Qt delivers the mouse press, before the pressed control sees it; the press and its
// release are taken away here so the control never goes down and never clicks.
class ClickSuppressor : public QObject {
public:
    static ClickSuppressor& instance()
    {
        static ClickSuppressor* suppressor = [] {
            auto* s = new ClickSuppressor(qApp);
            qApp->installEventFilter(s);
            return s;
        }();
        return *suppressor;
    }

    void dropPendingPress(QWidget* window)
    {
        m_window = window;
        m_dropPress = true;
        m_dropRelease = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || (!m_dropPress && !m_dropRelease))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool inWindow = m_window && widget->window() == m_window;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_dropPress && inWindow) {
                m_dropPress = false;
                m_dropRelease = true;
                return true;
            }
            // Any other press starts afresh: its release belongs to it.
            m_dropPress = false;
            m_dropRelease = false;
            return false;
        case QEvent::MouseButtonRelease:
            if (m_dropRelease && inWindow) {
                m_dropRelease = false;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;
    QPointer<QWidget> m_window;
    bool m_dropPress = false;
    bool m_dropRelease = false;
};

void runExitCheck(QWidget* control, Qt::FocusReason reason, const Handler& handler)
{
    if (!handler || !isUserFocusMove(reason))
        return;
    const QWidget* next = QApplication::focusWidget();
    if (next && next->window() != control->window())
        return;
    if (reason == Qt::MouseFocusReason)
        ClickSuppressor::instance(); // installed before a failing check needs it
    const bool ok = guarded(handler);
    if (!ok && reason == Qt::MouseFocusReason)
        ClickSuppressor::instance().dropPendingPress(control->window());
}

// A menu or another window takes the focus only for a while; the user comes back to type on.
bool isPassingFocusMove(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

bool isUserFocusMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

EditField::EditField(QWidget* parent, const QString& objectName, const QString& text)
    : QLineEdit(text, parent)
{
    setObjectName(objectName);
    // A field takes whatever is typed or pasted; the line edit would cut it at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    keepDesignedColours(this, QPalette::Text, QPalette::Base);
    // Text set from code lands with the cursor after it; without the focus its start shows. Typed
    // text keeps its cursor where the typing is, whichever window is active.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_typing && !hasFocus())
            showStart();
    });
}

void EditField::keyPressEvent(QKeyEvent* event)
{
    const bool wasTyping = std::exchange(m_typing, true);
    QLineEdit::keyPressEvent(event);
    m_typing = wasTyping;
}

void EditField::inputMethodEvent(QInputMethodEvent* event)
{
    const bool wasTyping = std::exchange(m_typing, true);
    QLineEdit::inputMethodEvent(event);
    m_typing = wasTyping;
}

void EditField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const std::optional<Caret> caret = std::exchange(m_caretWhileAway, std::nullopt);
    if (!caret || !isPassingFocusMove(event->reason()))
        return;
    if (caret->selectionStart < 0) {
        setCursorPosition(caret->cursor);
    } else if (caret->cursor == caret->selectionStart) {
        // Selected leftwards: the cursor stands at the selection's start.
        setSelection(caret->selectionStart + caret->selectionLength, -caret->selectionLength);
    } else {
        setSelection(caret->selectionStart, caret->selectionLength);
    }
}

void EditField::focusOutEvent(QFocusEvent* event)
{
    if (isPassingFocusMove(event->reason()))
        m_caretWhileAway = Caret{cursorPosition(), selectionStart(), int(selectedText().size())};
    QLineEdit::focusOutEvent(event);
    showStart();
    runExitCheck(this, event->reason(), m_onExit);
}

void EditField::showStart()
{
    // A long text scrolled to its end would show, and print, only its last characters: a company
    // name as "...-du-Rouvray", a nine-digit rating without its first digit.
    setCursorPosition(0);
}

Selector::Selector(QWidget* parent, const QString& objectName, const QStringList& items)
    : QComboBox(parent)
{
    installAccessibleFactory();
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion would put text into the field that the user did not type
    keepDesignedColours(this, QPalette::Text, QPalette::Base);
    addItems(items);
    setItemIndex(-1);
    connect(this, &QComboBox::activated, this, &Selector::userChoseItem);
    connect(lineEdit(), &QLineEdit::textEdited, this, &Selector::userEditedText);
}

void Selector::setItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    m_itemIndex = index >= 0 && index < count() ? index : -1;
    setCurrentIndex(m_itemIndex);
    if (m_itemIndex < 0)
        setEditText(QString());
}

void Selector::setItems(const QStringList& items)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setItemIndex(-1);
}

void Selector::setAccessibleCaption(const QString& caption)
{
    setAccessibleName(caption);
    lineEdit()->setAccessibleName(caption);
    // The name reads with the value: a change of value is a change of name.
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    });
}

void Selector::userChoseItem(int index)
{
    m_itemIndex = index;
    // The popup may leave the typed text in place when the same item is chosen again.
    if (index >= 0 && lineEdit()->text() != itemText(index))
        lineEdit()->setText(itemText(index));
    guarded(m_onChange);
}

void Selector::userEditedText(const QString& text)
{
    m_itemIndex = findText(text, Qt::MatchFixedString);
    guarded(m_onChange);
}

void Selector::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    runExitCheck(this, event->reason(), m_onExit);
}

} // namespace platform
