#include "platform/controls.h"

#include "platform/errorbox.h"
#include "platform/form.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>

#include <limits>

#include <numeric>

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

QAccessibleInterface* selectorAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Selector::staticMetaObject.className()))
        if (auto* selector = qobject_cast<Selector*>(object))
            return new SelectorAccessible(selector);
    return nullptr;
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
    // A field takes whatever is typed or pasted; the line edit would cut it at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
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
    connect(this, &QLineEdit::textChanged, this, &ResultField::updateAccessibleName);
    connect(this, &QLineEdit::textChanged, this, &ResultField::fitToText);
}

void ResultField::fitToText()
{
    if (m_fitting)
        return;
    m_fitting = true;
    if (!m_designedFontKnown) {
        m_designedFont = font();
        m_designedFontKnown = true;
    }
    if (font() != m_designedFont)
        setFont(m_designedFont);
    // The room QLineEdit draws its text in: the contents less the text margins and its own 2 pixels
    // on either side.
    const auto room = [this] {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        return contents.marginsRemoved(textMargins()).width() - 4;
    };
    QFont smaller = font();
    while (fontMetrics().horizontalAdvance(text()) > room() && smaller.pixelSize() > Label::kSmallestFontPixels) {
        smaller.setPixelSize(smaller.pixelSize() - 1);
        setFont(smaller);
    }
    m_fitting = false;
}

void ResultField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_designedFont = font();
        m_designedFontKnown = true;
    }
    QLineEdit::changeEvent(event);
}

void ResultField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitToText();
}

void ResultField::setAccessibleCaption(const QString& caption, const Label* unit)
{
    m_caption = caption;
    if (m_unit)
        disconnect(m_unit, &Label::textChanged, this, &ResultField::updateAccessibleName);
    m_unit = unit;
    if (m_unit)
        connect(m_unit, &Label::textChanged, this, &ResultField::updateAccessibleName);
    updateAccessibleName();
}

void ResultField::updateAccessibleName()
{
    if (!m_caption.isEmpty())
        setAccessibleName(captionWithValue(m_caption, text(), m_unit ? m_unit->text() : QString()));
}

Selector::Selector(QWidget* parent, const QString& objectName, const QStringList& items)
    : QComboBox(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&selectorAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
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
    updateAccessibleName();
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
    m_caption = caption;
    if (m_unit)
        disconnect(m_unit, &Label::textChanged, this, &Label::updateAccessibleName);
    m_unit = unit;
    if (m_unit)
        connect(m_unit, &Label::textChanged, this, &Label::updateAccessibleName);
    updateAccessibleName();
}

void Label::updateAccessibleName()
{
    if (!m_caption.isEmpty())
        setAccessibleName(captionWithValue(m_caption, text(), m_unit ? m_unit->text() : QString()));
}

void Label::fitToText()
{
    if (!m_autoSize && !m_shrinkToFit)
        return;
    m_fitting = true;
    if (!m_designedFontKnown) {
        m_designedFont = font();
        m_designedFontKnown = true;
    }
    if (font() != m_designedFont)
        setFont(m_designedFont);
    const int followerRoom =
        m_follower ? m_follower->fontMetrics().size(0, m_follower->text()).width() + m_followerGap : 0;
    const auto room = [&] {
        if (m_autoSize)
            return m_rightLimit > 0 ? m_rightLimit - followerRoom - x() : QWIDGETSIZE_MAX;
        return contentsRect().width() - 2 * margin();
    };
    const auto needed = [this] { return fontMetrics().size(0, text()).width(); };
    // Shrinking pixel by pixel: few steps, as only the longest number texts need any.
    QFont smaller = font();
    while (needed() > room() && smaller.pixelSize() > kSmallestFontPixels) {
        smaller.setPixelSize(smaller.pixelSize() - 1);
        setFont(smaller);
    }
    if (m_autoSize)
        adjustSize();
    if (m_follower)
        m_follower->move(std::max(m_followerX, x() + width() + m_followerGap), m_follower->y());
    m_fitting = false;
}

bool Label::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        fitToText();
    }
    return QLabel::event(event);
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_designedFont = font();
        m_designedFontKnown = true;
    }
    QLabel::changeEvent(event);
}

QString captionWithValue(const QString& caption, const QString& value, const QString& unit)
{
    if (value.trimmed().isEmpty())
        return caption;
    return caption + QStringLiteral(", ") + (value + QLatin1Char(' ') + unit).trimmed();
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
    // height, so that groups side by side line up. A disabled group is greyed as a whole: caption,
    // frame and items.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #808080; margin-top: %1px; }"
                                 "QGroupBox:disabled { border-color: #c0c0c0; color: #808080; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                                 " background-color: palette(window); }"
                                 "QRadioButton { spacing: 3px; }"
                                 "QRadioButton:disabled { color: #808080; }")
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

void RadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // The caption's room is laid out in whole pixels, and a caption whose width has a fraction
    // would lose its last pixel column: the caption font keeps to whole-pixel widths.
    if (event->type() == QEvent::FontChange && font().hintingPreference() != QFont::PreferFullHinting) {
        QFont whole = font();
        whole.setHintingPreference(QFont::PreferFullHinting);
        setFont(whole);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    layoutItems();
}

void RadioGroup::layoutItems()
{
    // Items fill the first column top to bottom before the next, each centred on its row; the
    // caption line is above the first row. Columns share the width equally while every item fits
    // its column; otherwise each column gets the width of its widest item and the rest is shared
    // out, so that no item runs into the next column.
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    const int rows = (count + m_columns - 1) / m_columns;
    const int top = fontMetrics().height();
    const int left = 6;
    const int room = width() - left - 2;
    QList<int> needed(m_columns, 0);
    for (int i = 0; i < count; ++i)
        needed[i / rows] = std::max(needed[i / rows], m_buttons[i]->sizeHint().width());
    const int equal = room / m_columns;
    const int total = std::accumulate(needed.begin(), needed.end(), 0);
    const bool equalFits = std::all_of(needed.begin(), needed.end(), [equal](int need) { return need <= equal; });
    QList<int> columnLeft(m_columns + 1, left);
    for (int column = 0; column < m_columns; ++column) {
        const int columnWidth = equalFits || total > room ? equal : needed[column] + (room - total) / m_columns;
        columnLeft[column + 1] = columnLeft[column] + columnWidth;
    }
    const int rowHeight = std::max(1, (height() - top - 2) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const int buttonHeight = m_buttons[i]->sizeHint().height();
        m_buttons[i]->setGeometry(columnLeft[column], top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                  columnLeft[column + 1] - columnLeft[column], buttonHeight);
    }
}

} // namespace platform
