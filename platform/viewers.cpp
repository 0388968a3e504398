/*
 * Defers the costly part of two read-only widgets, loading a pixmap and laying out text, until it
 * is needed. Both override event() to do that work on a Show event and then pass the event to the
 * Qt base class. The getters run the same step first, so they also give real content for a widget
 * that was never shown.
 */
#include "platform/viewers.h"

#include "platform/control_basics.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

namespace platform {

Picture::Picture(QWidget* parent, const QString& objectName, const QString& resourcePath)
    : QLabel(parent)
    , m_resourcePath(resourcePath)
{
    setObjectName(objectName);
    setScaledContents(true);
}

QPixmap Picture::picture()
{
    // A non-empty path means the picture is still to be loaded; clearing it makes later calls
    // return the pixmap already set.
    if (!m_resourcePath.isEmpty()) {
        setPixmap(QPixmap(m_resourcePath));
        m_resourcePath.clear();
    }
    return pixmap();
}

bool Picture::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        picture();
    return QLabel::event(event);
}

Memo::Memo(QWidget* parent, const QString& objectName, const QString& text)
    : QPlainTextEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    drawScrollBarsInFixedColours(this);
    m_pendingText = text;
}

void Memo::ensureText()
{
    if (m_textSet)
        return;
    m_textSet = true;
    setTabStopDistance(8 * fontMetrics().averageCharWidth());
    setPlainText(m_pendingText);
    m_pendingText.clear();
}

bool Memo::event(QEvent* event)
{
    // A font change before the text is set needs no action, as ensureText() measures the font in
    // force then.
    if (event->type() == QEvent::Show)
        ensureText();
    else if (event->type() == QEvent::FontChange && m_textSet)
        setTabStopDistance(8 * fontMetrics().averageCharWidth());
    return QPlainTextEdit::event(event);
}

void Memo::setText(const QString& text)
{
    if (m_textSet)
        setPlainText(text);
    else
        m_pendingText = text;
}

QStringList Memo::lines()
{
    // An empty text still gives one empty line, since a QTextDocument has at least one block.
    ensureText();
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

int Memo::wholeTextHeight()
{
    ensureText();
    // Laying out every block also gives the widest line, which decides the horizontal bar.
    qreal lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += blockBoundingRect(block).height();
    const int frame = 2 * frameWidth();
    const qreal widest = document()->documentLayout()->documentSize().width();
    const bool horizontalBar = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                               (horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded && widest > width() - frame);
    // Ten lines of 15 pixels, a margin of 4 and a frame width of 1 give 150 + 8 + 2 = 160, plus
    // the bar if there is one.
    return qCeil(lines + 2 * document()->documentMargin()) + frame +
           (horizontalBar ? horizontalScrollBar()->sizeHint().height() : 0);
}

} // namespace platform
