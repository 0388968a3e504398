#include "platform/control_basics.h"

#include "platform/form.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>

namespace platform {

void place(QWidget* control, int x, int y, int width, int height)
{
    control->setGeometry(x, y, width, height);
}

void setTextColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    control->setPalette(palette);
}

namespace {

// The arrows are drawn as triangles of border, so that no picture is needed.
QString scrollBarStyleSheet(int extent)
{
    const int arrow = std::max(3, extent / 4);
    return QStringLiteral(
               "QScrollBar { background: #e8e8e8; border: 1px solid #808080; }"
               "QScrollBar:vertical { width: %1px; margin: %2px 0 %2px 0; }"
               "QScrollBar:horizontal { height: %1px; margin: 0 %2px 0 %2px; }"
               "QScrollBar::handle { background: #606060; }"
               "QScrollBar::handle:vertical { min-height: 20px; }"
               "QScrollBar::handle:horizontal { min-width: 20px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { background: #d4d4d4; border: 1px solid #808080;"
               " subcontrol-origin: margin; }"
               "QScrollBar::add-line:vertical { height: %3px; subcontrol-position: bottom; }"
               "QScrollBar::sub-line:vertical { height: %3px; subcontrol-position: top; }"
               "QScrollBar::add-line:horizontal { width: %3px; subcontrol-position: right; }"
               "QScrollBar::sub-line:horizontal { width: %3px; subcontrol-position: left; }"
               "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow"
               " { width: 0; height: 0; border: %4px solid transparent; }"
               "QScrollBar::up-arrow { border-bottom-color: #000000; border-top-width: 0; }"
               "QScrollBar::down-arrow { border-top-color: #000000; border-bottom-width: 0; }"
               "QScrollBar::left-arrow { border-right-color: #000000; border-left-width: 0; }"
               "QScrollBar::right-arrow { border-left-color: #000000; border-right-width: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(extent - 2) // the frame's two pixels make up the style's width
        .arg(extent)
        .arg(extent - 2)
        .arg(arrow);
}

// Gives the control a style sheet of its palette's colours whenever its palette changes, the row's
// colours set after it was made among them. The control's own sheet comes before the
// application's; the palette the sheets then give it has the same colours, so it settles at once.
class DesignedColours : public QObject {
public:
    DesignedColours(QWidget* control, QPalette::ColorRole text, QPalette::ColorRole background)
        : QObject(control)
        , m_control(control)
        , m_text(text)
        , m_background(background)
    {
        // Under an application style sheet a control no longer takes its window's palette, but the
        // application's: the designed colours are handed on explicitly, as the window has them.
        if (!qApp->styleSheet().isEmpty())
            control->setPalette(designedPalette(control->window()->palette().color(QPalette::Window)));
        control->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        if (qApp->styleSheet().isEmpty())
            return;
        const QPalette& palette = m_control->palette();
        const QString sheet = QStringLiteral("* { color: %1; background-color: %2; } *:disabled { color: %3; }")
                                  .arg(palette.color(QPalette::Active, m_text).name(),
                                       palette.color(QPalette::Active, m_background).name(),
                                       palette.color(QPalette::Disabled, m_text).name());
        if (m_control->styleSheet() != sheet)
            m_control->setStyleSheet(sheet);
    }

    QWidget* m_control;
    QPalette::ColorRole m_text;
    QPalette::ColorRole m_background;
};

} // namespace

void keepDesignedColours(QWidget* control, QPalette::ColorRole text, QPalette::ColorRole background)
{
    new DesignedColours(control, text, background);
}

void drawScrollBarsInFixedColours(QAbstractScrollArea* box)
{
    for (QScrollBar* bar : {box->verticalScrollBar(), box->horizontalScrollBar()}) {
        const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        bar->setStyleSheet(scrollBarStyleSheet(extent));
    }
}

} // namespace platform
