/*
 * Keeps a text readable in its control by drawing it in a smaller font when it is too wide. The
 * controls hand FittedFont two measuring functions, the width needed and the room there is, and
 * fit again when their text or room changes. Font changes come back through changeEvent, which
 * tells FittedFont the designed font. A label puts all fitting off until its first show; a result
 * field fits from its first text or resize.
 */
#include "platform/labels.h"

#include "platform/control_basics.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

void FittedFont::fontChanged()
{
    // The setFont calls in fit come back here through changeEvent; without this check a shrunken
    // font would become the designed one, and the text could not grow back.
    if (!m_fitting) {
        m_designedFont = m_control->font();
        m_designedFontKnown = true;
    }
}

void FittedFont::fit(const std::function<int()>& needed, const std::function<int()>& room)
{
    if (m_fitting)
        return;
    m_fitting = true;
    if (!m_designedFontKnown) {
        m_designedFont = m_control->font();
        m_designedFontKnown = true;
    }
    // Starts from the designed font again, so that a shorter text regains its size.
    if (m_control->font() != m_designedFont)
        m_control->setFont(m_designedFont);
    // Shrinking pixel by pixel: few steps, as only the longest number texts need any.
    QFont smaller = m_control->font();
    // From 9 pixels the font can go to 8 and then 7, where it stops even if the text is still too
    // wide. A font set in points reports a pixel size of -1 and is left as it is.
    while (needed() > room() && smaller.pixelSize() > kSmallestPixels) {
        smaller.setPixelSize(smaller.pixelSize() - 1);
        m_control->setFont(smaller);
    }
    m_fitting = false;
}

ResultField::ResultField(QWidget* parent, const QString& objectName)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    keepDesignedColours(this, QPalette::Text, QPalette::Base);
    connect(this, &QLineEdit::textChanged, this, [this] { m_caption.update(); });
    connect(this, &QLineEdit::textChanged, this, &ResultField::fitToText);
}

void ResultField::fitToText()
{
    // Reads the metrics at each call, so each step is measured in the font just set.
    const auto needed = [this] { return fontMetrics().horizontalAdvance(text()); };
    // The room QLineEdit draws its text in: the contents less the text margins and its own 2 pixels
    // on either side.
    const auto room = [this] {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        return contents.marginsRemoved(textMargins()).width() - 4;
    };
    m_font.fit(needed, room);
}

void ResultField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_font.fontChanged();
    QLineEdit::changeEvent(event);
}

void ResultField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitToText();
}

void ResultField::setAccessibleCaption(const QString& caption, const Label* unit)
{
    m_caption.set(caption, unit);
}

Label::Label(QWidget* parent, const QString& objectName, const QString& text)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    QLabel::setText(text);
}

void Label::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    if (m_shown)
        fitToText();
    m_caption.update();
    // Comes last, so that a label this one follows measures the new text in the font already
    // fitted.
    Q_EMIT textChanged(text);
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (m_shown)
        fitToText();
}

void Label::setRightLimit(int right)
{
    m_rightLimit = right;
    if (m_shown)
        fitToText();
}

void Label::setShrinkToFit(bool shrink)
{
    m_shrinkToFit = shrink;
    if (m_shown)
        fitToText();
}

void Label::setFollower(Label* unit, int gap)
{
    m_follower = unit;
    m_followerGap = gap;
    // Taken once: the unit must stand in its designed place before this call, as fitToText moves
    // it later.
    m_followerX = unit->x();
    connect(unit, &Label::textChanged, this, [this] {
        if (m_shown)
            fitToText();
    });
    if (m_shown)
        fitToText();
}

void Label::setAccessibleCaption(const QString& caption, const Label* unit)
{
    m_caption.set(caption, unit);
}

void Label::fitToText()
{
    if (!m_autoSize && !m_shrinkToFit)
        return;
    const int followerRoom =
        m_follower ? m_follower->fontMetrics().size(0, m_follower->text()).width() + m_followerGap : 0;
    const auto needed = [this] { return fontMetrics().size(0, text()).width(); };
    const auto room = [&] {
        // With a limit of 200, x at 50, a unit 20 wide and a gap of 4, the room is 126. Without a
        // limit the font never shrinks.
        if (m_autoSize)
            return m_rightLimit > 0 ? m_rightLimit - followerRoom - x() : QWIDGETSIZE_MAX;
        return contentsRect().width() - 2 * margin();
    };
    m_font.fit(needed, room);
    if (m_autoSize)
        adjustSize();
    // A unit designed at 100 moves to 114 when the label at 50 is 60 wide with a gap of 4, and
    // returns to 100 when the width drops to 30.
    if (m_follower)
        m_follower->move(std::max(m_followerX, x() + width() + m_followerGap), m_follower->y());
}

bool Label::event(QEvent* event)
{
    // Later shows skip this, as from now on the setters fit at once.
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        fitToText();
    }
    return QLabel::event(event);
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_font.fontChanged();
    QLabel::changeEvent(event);
}

} // namespace platform
