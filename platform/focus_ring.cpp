#include "platform/focus_ring.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// The ring around the focused control: a child of the control's parent, above its siblings, that
// draws only its outline and lets every mouse event through.
class FocusRing : public QWidget {
public:
    static constexpr int kMargin = 3;

    explicit FocusRing(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outer);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(outer.adjusted(2, 2, -2, -2));
    }
};

class FocusTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup closing gives the focus back without the user moving it: the ring stays as it was.
            if (reason != Qt::PopupFocusReason)
                m_byKeyboard = reason != Qt::MouseFocusReason;
            follow(ringedControl(static_cast<QWidget*>(watched)));
        } else if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::FocusOut:
                // The focus may be gone for good, or only to a popup or another window; placed again
                // once the event has been handled.
                QMetaObject::invokeMethod(
                    this, [this] { place(); }, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    // The control a user sees as focused: an editable drop-down rather than its text part.
    static QWidget* ringedControl(QWidget* widget)
    {
        QWidget* parent = widget->parentWidget();
        if (parent && !widget->isWindow() && parent->focusProxy() == widget)
            return parent;
        if (parent && qobject_cast<QComboBox*>(parent))
            return parent;
        return widget;
    }

    void follow(QWidget* control)
    {
        if (m_control != control) {
            if (m_control)
                m_control->removeEventFilter(this);
            m_control = control;
            m_control->installEventFilter(this);
        }
        place();
    }

    void place()
    {
        QWidget* control = m_control;
        const bool wanted = control && m_byKeyboard && control->isVisible() && !control->isWindow() &&
                            control->hasFocus() && control->parentWidget() &&
                            (control->window()->windowType() != Qt::Popup);
        if (!wanted) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        QWidget* parent = control->parentWidget();
        if (!m_ring || m_ring->parentWidget() != parent) {
            delete m_ring;
            m_ring = new FocusRing(parent);
        }
        const int m = FocusRing::kMargin;
        QRect room = parent->rect();
        // Inside a captioned group the ring stays below the caption, which it would strike through.
        if (auto* group = qobject_cast<QGroupBox*>(parent); group && !group->title().isEmpty())
            room.setTop(group->fontMetrics().height());
        m_ring->setGeometry(control->geometry().adjusted(-m, -m, m, m).intersected(room));
        m_ring->raise();
        m_ring->show();
    }

    QPointer<QWidget> m_control;
    QPointer<FocusRing> m_ring;
    bool m_byKeyboard = true;
};

} // namespace

void showKeyboardFocus()
{
    static FocusTracker* tracker = [] {
        auto* t = new FocusTracker(qApp);
        qApp->installEventFilter(t);
        return t;
    }();
    Q_UNUSED(tracker);
}

} // namespace platform
