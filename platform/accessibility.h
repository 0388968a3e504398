#pragma once

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class Label;

// What a screen reader is told of our controls beyond what Qt tells it.

// Installs, once for the program, the factory that gives a screen reader our own view of the
// controls that need one: a selector reads as its caption and its value, a window as a frame, and
// a control hidden from screen readers not at all. A control that needs it calls this when it is
// created; later calls do nothing.
void installAccessibleFactory();

// Hides a control from screen readers: a copy drawn for its looks alone, such as a title's shadow,
// which a screen reader would otherwise read a second time. Call it before the control is shown.
void hideFromScreenReaders(QWidget* control);

// A window of the program that is not a Form (one laid out by Qt's layouts) read as the frame it
// is, as the Forms are, not as a filler.
void readAsFrame(QWidget* window);

// The name a screen reader reads for a window: its caption and its subject, "Korvex - Veltrix:
// Calculator", with the caption's blanks as a reader says them (no doubled or trailing ones).
QString windowAccessibleName(const QString& caption, const QString& subject);

// The name a screen reader reads for a value beside its caption: "caption, value unit"; the caption
// alone while there is no value.
QString captionWithValue(const QString& caption, const QString& value, const QString& unit = {});

// The accessible name of a control that shows a value beside its caption (and the unit label after
// it): "caption, text unit", renamed on every change of the text or of the unit, so that each
// change reaches the screen reader as a change of that name. Until a caption is given the control
// keeps whatever name it has.
class AccessibleCaption {
public:
    // `value` reads the control's text.
    AccessibleCaption(QWidget* control, std::function<QString()> value);
    ~AccessibleCaption();
    AccessibleCaption(const AccessibleCaption&) = delete;
    AccessibleCaption& operator=(const AccessibleCaption&) = delete;

    // The caption, and the unit label whose changes the name follows (none when null).
    void set(const QString& caption, const Label* unit);
    // The control calls this on each change of its text.
    void update() const;

private:
    QWidget* m_control;
    std::function<QString()> m_value;
    QString m_caption;
    const Label* m_unit = nullptr;
    QMetaObject::Connection m_unitChanged;
};

} // namespace platform
