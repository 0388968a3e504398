#pragma once

#include "platform/accessibility.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace platform {

// The controls that show a figure or a text to read: labels and result fields. Both draw a text too
// long for their room in a smaller font rather than cut it, and both read to a screen reader as
// their caption and their value.

// The font a control draws its text in: the font it was designed with or, while the text is too
// long for its room, a smaller one, pixel by pixel down to a floor. A font set on the control from
// outside becomes its designed font.
class FittedFont {
public:
    // The smallest font a text shrinks to, in pixels.
    static constexpr int kSmallestPixels = 7;

    explicit FittedFont(QWidget* control)
        : m_control(control)
    {
    }

    // The control calls this on each font change it is told of; changes made while fitting are not
    // the designer's.
    void fontChanged();
    // Draws the text in the designed font, or in the largest smaller one in which the width it
    // needs is within its room (both in pixels, measured in the control's current font), but never
    // below the floor.
    void fit(const std::function<int()>& needed, const std::function<int()>& room);

private:
    QWidget* m_control;
    bool m_fitting = false;
    bool m_designedFontKnown = false;
    QFont m_designedFont;
};

// A read-only result field: no border, skipped by Tab, yet it can be clicked into to select and copy.
// A figure too long for the field is drawn in a smaller font rather than cut, down to the same floor
// as a label's.
class ResultField : public QLineEdit {
    Q_OBJECT
public:
    explicit ResultField(QWidget* parent, const QString& objectName);

    // The caption it stands beside (and the unit label after it): a screen reader reads the field as
    // "caption, text unit", and hears each change of its text.
    void setAccessibleCaption(const QString& caption, const Label* unit = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitToText();

    AccessibleCaption m_caption{this, [this] { return text(); }};
    FittedFont m_font{this};
};

// A label that shows its text as plain text, never as markup. Set its text through this class, not
// through QLabel: the label then follows its text as described below.
//
// With auto size it follows its text: every change of text resizes it from its top-left corner, as
// does its first show. Until that first show nothing is measured: measuring text loads fonts, which
// a window that is created at start-up but not yet shown does not need.
//
// A label that may not grow past a right edge (an auto-size label with a right limit, or a label of
// fixed size that shrinks to fit) draws a text too long for that room in a smaller font rather than
// cutting it, down to a floor.
//
// A label that shows a value can be given the caption it stands beside (and the unit label after
// it): a screen reader then reads it as "caption, text unit", and each change of its text reaches
// the screen reader as a change of that name.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& objectName, const QString& text);

    void setText(const QString& text);
    void setAutoSize(bool autoSize);
    // The rightmost x, in the parent's coordinates, that an auto-size label may reach.
    void setRightLimit(int right);
    // A fixed-size label whose text is too wide for it shrinks its font to fit.
    void setShrinkToFit(bool shrink);
    // A unit label after this one: it keeps its own place unless this label's text reaches it, and
    // then stands `gap` pixels after the text; the right limit leaves room for it.
    void setFollower(Label* unit, int gap);
    void setAccessibleCaption(const QString& caption, const Label* unit = nullptr);

    // The smallest font the label shrinks to, in pixels.
    static constexpr int kSmallestFontPixels = FittedFont::kSmallestPixels;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    bool m_autoSize = false;
    bool m_shrinkToFit = false;
    bool m_shown = false;
    int m_rightLimit = 0;
    FittedFont m_font{this};
    AccessibleCaption m_caption{this, [this] { return text(); }};
    Label* m_follower = nullptr;
    int m_followerGap = 0;
    int m_followerX = 0;
};

} // namespace platform
