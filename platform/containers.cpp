#include "platform/containers.h"

#include "platform/errorbox.h"
#include "platform/form.h"

#include <QEvent>
#include <QRadioButton>

#include <algorithm>
#include <numeric>

namespace platform {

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
    m_captionMargin = fontMetrics().height() / 2;
    // A style sheet stops the window's colours from reaching the group and its items: they are
    // handed on explicitly, or the items' text would take the desktop theme's colour.
    if (parent)
        setPalette(designedPalette(parent->palette().color(QPalette::Window)));
    m_textColour = palette().color(QPalette::Active, QPalette::WindowText);
    applyStyleSheet();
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

void RadioGroup::applyStyleSheet()
{
    // The caption sits on the frame's top line, and a group without one keeps its frame at the same
    // height, so that groups side by side line up. A disabled group is greyed as a whole: caption,
    // frame and items. The caption and the items are given their colour here rather than left to the
    // desktop's style: some styles draw a group's caption in their theme's text colour whatever the
    // group's palette says, and a theme's style sheet may colour captions and items too, either of
    // which puts light text on a light window under a dark theme. The caption's background is named
    // too: under an application style sheet "palette(window)" is the theme's window colour.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #808080; margin-top: %1px; color: %2; }"
                                 "QGroupBox:disabled { border-color: #c0c0c0; color: #808080; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px;"
                                 " background-color: %3; color: %2; }"
                                 "QGroupBox::title:disabled { color: #808080; }"
                                 "QRadioButton { spacing: 3px; color: %2; }"
                                 "QRadioButton:disabled { color: #808080; }")
                      .arg(m_captionMargin)
                      .arg(m_textColour.name(), palette().color(QPalette::Window).name()));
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
    // A text colour given to the group later (its row's style) reaches the caption and the items.
    if (event->type() == QEvent::PaletteChange) {
        const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
        if (text != m_textColour || !styleSheet().contains(palette().color(QPalette::Window).name())) {
            m_textColour = text;
            applyStyleSheet();
        }
    }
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
