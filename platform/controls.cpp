#include "platform/controls.h"

#include "platform/errorbox.h"
#include "platform/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>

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
                QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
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
        m_ring->setGeometry(control->geometry().adjusted(-m, -m, m, m).intersected(parent->rect()));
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

bool isUserFocusMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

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

EditField::EditField(QWidget* parent, const QString& objectName, const QString& text)
    : QLineEdit(text, parent)
{
    setObjectName(objectName);
}

void EditField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    runExitCheck(this, event->reason(), m_onExit);
}

ResultField::ResultField(QWidget* parent, const QString& objectName)
    : QLineEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
}

Selector::Selector(QWidget* parent, const QString& objectName, const QStringList& items)
    : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion would put text into the field that the user did not type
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

void Selector::setAccessibleCaption(const QString& caption)
{
    setAccessibleName(caption);
    lineEdit()->setAccessibleName(caption);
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

Label::Label(QWidget* parent, const QString& objectName, const QString& text)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool Label::event(QEvent* event)
{
    if (event->type() == QEvent::Show && m_autoSize) {
        m_autoSize = false;
        adjustSize();
    }
    return QLabel::event(event);
}

Picture::Picture(QWidget* parent, const QString& objectName, const QString& resourcePath)
    : QLabel(parent)
    , m_resourcePath(resourcePath)
{
    setObjectName(objectName);
    setScaledContents(true);
}

QPixmap Picture::picture()
{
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

Button::Button(QWidget* parent, const QString& objectName, const QString& caption)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setAutoDefault(false);
}

void Button::onClick(Handler handler)
{
    connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
}

void Button::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Memo::Memo(QWidget* parent, const QString& objectName, const QString& text)
    : QPlainTextEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    if (event->type() == QEvent::Show)
        ensureText();
    else if (event->type() == QEvent::FontChange && m_textSet)
        setTabStopDistance(8 * fontMetrics().averageCharWidth());
    return QPlainTextEdit::event(event);
}

QStringList Memo::lines()
{
    ensureText();
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

Notebook::Notebook(QWidget* parent, const QString& objectName)
    : QStackedWidget(parent)
{
    setObjectName(objectName);
}

QWidget* Notebook::addPage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    addWidget(page);
    return page;
}

void Notebook::setActivePage(const QString& name)
{
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == name)
            setCurrentIndex(i);
}

QString Notebook::activePage() const
{
    return currentWidget() ? currentWidget()->objectName() : QString();
}

TabSet::TabSet(QWidget* parent, const QString& objectName, const QStringList& tabs)
    : QTabBar(parent)
{
    setObjectName(objectName);
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    for (const QString& tab : tabs)
        addTab(tab);
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!m_settingFromCode)
            guarded(m_onClick);
    });
}

void TabSet::setTabIndex(int index)
{
    m_settingFromCode = true;
    setCurrentIndex(index);
    m_settingFromCode = false;
}

RadioGroup::RadioGroup(QWidget* parent, const QString& objectName, const QString& caption, const QStringList& items,
                       int columns, const QFont& itemFont)
    : QGroupBox(caption, parent)
    , m_columns(std::max(1, columns))
{
    setObjectName(objectName);
    // The caption sits on the frame's top line, and a group without one keeps its frame at the same
    // height, so that groups side by side line up.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #808080; margin-top: %1px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                                 " background-color: palette(window); }"
                                 "QRadioButton { spacing: 3px; }")
                      .arg(fontMetrics().height() / 2));
    // A style sheet stops the window's colours from reaching the group and its items: they are
    // handed on explicitly, or the items' text would take the desktop theme's colour.
    if (parent)
        setPalette(designedPalette(parent->palette().color(QPalette::Window)));
    m_group.setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setPalette(palette());
        button->setFont(itemFont);
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName).arg(i));
        m_group.addButton(button, i);
        m_buttons << button;
    }
    connect(&m_group, &QButtonGroup::idClicked, this, [this] { guarded(m_onClick); });
}

int RadioGroup::itemIndex() const
{
    return m_group.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    const QSignalBlocker blocker(&m_group);
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
    } else if (QAbstractButton* checked = m_group.checkedButton()) {
        m_group.setExclusive(false);
        checked->setChecked(false);
        m_group.setExclusive(true);
    }
}

QStringList RadioGroup::items() const
{
    QStringList result;
    for (const QAbstractButton* button : m_buttons)
        result << button->text();
    return result;
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    layoutItems();
}

void RadioGroup::layoutItems()
{
    // Items fill the first column top to bottom before the next, in equal rows and columns, each
    // centred on its row; the caption line is above the first row.
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    const int rows = (count + m_columns - 1) / m_columns;
    const int top = fontMetrics().height();
    const int left = 6;
    const int columnWidth = (width() - left - 2) / m_columns;
    const int rowHeight = std::max(1, (height() - top - 2) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const int buttonHeight = m_buttons[i]->sizeHint().height();
        m_buttons[i]->setGeometry(left + column * columnWidth, top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                  columnWidth, buttonHeight);
    }
}

} // namespace platform
