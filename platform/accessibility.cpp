#include "platform/accessibility.h"

#include "platform/edit_controls.h"
#include "platform/form.h"
#include "platform/labels.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace platform {

namespace {

// What a screen reader sees of a selector. Qt names a drop-down on this platform by its current
// text alone ("Degrees F"); ours reads as its caption and its value ("Temperature unit, Degrees F"),
// and can still be opened.
class SelectorAccessible : public QAccessibleWidget {
public:
    explicit SelectorAccessible(Selector* selector)
        : QAccessibleWidget(selector, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* selector = static_cast<const Selector*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return captionWithValue(selector->accessibleName(), selector->currentText());
        case QAccessible::Value:
            return selector->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        state.expanded = static_cast<const Selector*>(widget())->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            static_cast<Selector*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A control a screen reader passes by: not showing, and without a name or text to read.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* control)
        : QAccessibleWidget(control, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text) const override { return {}; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

const char* const kHiddenFromScreenReaders = "hiddenFromScreenReaders";
const char* const kReadAsFrame = "readAsFrame";

QAccessibleInterface* programAccessible(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && object->property(kHiddenFromScreenReaders).toBool())
        return new HiddenAccessible(static_cast<QWidget*>(object));
    // Qt reads a window of ours as a filler; a screen reader looks for frames.
    if (className == QLatin1String(Form::staticMetaObject.className()) ||
        (object && object->isWidgetType() && object->property(kReadAsFrame).toBool()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(Selector::staticMetaObject.className()))
        if (auto* selector = qobject_cast<Selector*>(object))
            return new SelectorAccessible(selector);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&programAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void hideFromScreenReaders(QWidget* control)
{
    installAccessibleFactory();
    control->setProperty(kHiddenFromScreenReaders, true);
    // A view of the control may already be cached (made when its text was set, or asked for while
    // it was built): forget it, so that the next one asked for is the hidden one.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face && !dynamic_cast<HiddenAccessible*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

void readAsFrame(QWidget* window)
{
    installAccessibleFactory();
    window->setProperty(kReadAsFrame, true);
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window))
        if (face->role() != QAccessible::Window)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

QString windowAccessibleName(const QString& caption, const QString& subject)
{
    return caption.simplified() + QStringLiteral(": ") + subject.simplified();
}

QString captionWithValue(const QString& caption, const QString& value, const QString& unit)
{
    if (value.trimmed().isEmpty())
        return caption;
    return caption + QStringLiteral(", ") + (value + QLatin1Char(' ') + unit).trimmed();
}

AccessibleCaption::AccessibleCaption(QWidget* control, std::function<QString()> value)
    : m_control(control)
    , m_value(std::move(value))
{
}

AccessibleCaption::~AccessibleCaption()
{
    QObject::disconnect(m_unitChanged);
}

void AccessibleCaption::set(const QString& caption, const Label* unit)
{
    m_caption = caption;
    QObject::disconnect(m_unitChanged);
    m_unit = unit;
    if (m_unit)
        m_unitChanged = QObject::connect(m_unit, &Label::textChanged, m_control, [this] { update(); });
    update();
}

void AccessibleCaption::update() const
{
    if (!m_caption.isEmpty())
        m_control->setAccessibleName(captionWithValue(m_caption, m_value(), m_unit ? m_unit->text() : QString()));
}

} // namespace platform
