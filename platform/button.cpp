/*
 * Turns clicks into handler calls run through guarded, and makes an unmodified Return or Enter
 * click the focused button.
 */
#include "platform/button.h"

#include "platform/errorbox.h"

#include <QKeyEvent>

namespace platform {

Button::Button(QWidget* parent, const QString& objectName, const QString& caption)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setAutoDefault(false);
    keepDesignedColours(this, QPalette::ButtonText, QPalette::Button);
}

void Button::onClick(Handler handler)
{
    connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
}

void Button::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so without this mask it would count as
    // modified and not click.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A held key clicks once: its repeats go to the base class.
    if (enter && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace platform
