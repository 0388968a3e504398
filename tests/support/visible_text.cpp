/*
 * Finds texts that a window cuts off by comparing the size of each text in its control's font with
 * the room the control leaves for it, taken from the style or from the widget's own margins.
 * clippedTexts hands a widget tree to a Checker, which chooses a check by control type and
 * collects one line per finding. A text that fits its control is in most checks also followed up
 * through the parent widgets. The functions at the end tell which characters of a line edit are
 * scrolled into view, using the same text rectangle as the line edit check.
 */
#include "tests/support/visible_text.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace testing_support {

namespace {

// The styles' own option setup is protected; these give the check the options a control paints with.
struct ButtonOptions : QPushButton {
    using QPushButton::initStyleOption;
};
// A using-declaration changes the access but adds no new function, so
// &RadioOptions::initStyleOption is still a pointer to a QRadioButton member. It can be applied to
// a plain QRadioButton, and no object of these structs is ever made.
struct RadioOptions : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct CheckOptions : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct GroupOptions : QGroupBox {
    using QGroupBox::initStyleOption;
};
struct LineEditOptions : QLineEdit {
    using QLineEdit::initStyleOption;
};
struct ComboOptions : QComboBox {
    using QComboBox::initStyleOption;
};
struct TabOptions : QTabBar {
    using QTabBar::initStyleOption;
};
struct MenuOptions : QMenu {
    using QMenu::initStyleOption;
};
struct MenuBarOptions : QMenuBar {
    using QMenuBar::initStyleOption;
};

// QLineEdit keeps this much room between its contents rect and the text on each side.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kLineEditVerticalMargin = 1;

// A control without a name borrows its parent's: a nameless QLineEdit inside "Amount" in the
// window "Main" reads "QLineEdit Amount/QLineEdit in Main".
QString describe(const QWidget* control)
{
    QString name = control->objectName();
    if (name.isEmpty() && control->parentWidget())
        name = control->parentWidget()->objectName() + QStringLiteral("/") +
               QString::fromLatin1(control->metaObject()->className());
    return QStringLiteral("%1 %2 in %3")
        .arg(QString::fromLatin1(control->metaObject()->className()), name, control->window()->objectName());
}

class Checker {
public:
    Checker(QWidget* root, const ClipCheckOptions& options)
        : m_root(root)
        , m_options(options)
    {
    }

    // findChildren goes down through all levels but leaves out the root itself, which is why the
    // root is checked separately.
    QStringList run()
    {
        check(m_root);
        for (QWidget* control : m_root->findChildren<QWidget*>())
            check(control);
        return m_found;
    }

private:
    // The first matching type decides the check; controls of other types are passed over.
    // isVisible is also false under a hidden parent, so the root must be on screen for anything to
    // be found, and the pages behind the current tab are not looked at.
    void check(QWidget* control)
    {
        if (!control->isVisible())
            return;
        if (auto* label = qobject_cast<QLabel*>(control))
            checkLabel(label);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            checkCombo(combo);
        else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (!qobject_cast<QComboBox*>(edit->parentWidget())) // checked as the combo box's edit part
                checkLineEdit(edit, edit);
        } else if (auto* radio = qobject_cast<QRadioButton*>(control))
            checkIndicatorButton(radio, QStyle::SE_RadioButtonContents, optionsOf(radio));
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            checkIndicatorButton(box, QStyle::SE_CheckBoxContents, optionsOf(box));
        else if (auto* button = qobject_cast<QPushButton*>(control))
            checkPushButton(button);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            checkGroupBox(group);
        else if (auto* tabs = qobject_cast<QTabBar*>(control))
            checkTabBar(tabs);
        else if (auto* menuBar = qobject_cast<QMenuBar*>(control))
            checkMenuBar(menuBar);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            checkMemo(memo);
    }

    void report(const QWidget* control, const QString& text, QSizeF needed, QSize room, const QString& what = {})
    {
        // The needed size has a decimal because the lines of a memo have fractional widths.
        m_found << QStringLiteral("%1%2: \"%3\" needs %4 x %5 px, has %6 x %7")
                       .arg(describe(control), what.isEmpty() ? QString() : QStringLiteral(" ") + what, text)
                       .arg(needed.width(), 0, 'f', 1)
                       .arg(needed.height(), 0, 'f', 1)
                       .arg(room.width())
                       .arg(room.height());
    }

    // Text that fits its control may still run past the edge of a widget that contains it, and be
    // cut there. Scroll areas show their contents by scrolling, so the climb stops at one.
    void checkContainers(const QWidget* control, const QRect& textRect, const QString& text)
    {
        QRect rect = textRect;
        const QWidget* widget = control;
        // The window's own rectangle is still compared, as the parent in the last round.
        while (widget && widget != widget->window()) {
            const QWidget* parent = widget->parentWidget();
            // The parent of a scrolled page is the viewport, whose parent is the scroll area. A
            // text on the page is thus compared with the page, and the climb ends before the
            // viewport.
            if (!parent || qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
                return;
            // Moves the rectangle from the widget's coordinates to its parent's. A text at x 4, 60
            // px wide, in a label at x 100 spans 104 to 163 and runs past a parent 150 px wide.
            rect.translate(widget->pos());
            if (!parent->rect().contains(rect)) {
                m_found << QStringLiteral("%1: \"%2\" runs past the edge of %3 (%4,%5 %6 x %7 in %8 x %9)")
                               .arg(describe(control), text, parent->objectName())
                               .arg(rect.x())
                               .arg(rect.y())
                               .arg(rect.width())
                               .arg(rect.height())
                               .arg(parent->width())
                               .arg(parent->height());
                // The innermost container that cuts the text is enough; the outer ones would
                // repeat the finding.
                return;
            }
            widget = parent;
        }
    }

    // Checks a text of this size placed in `room` with `alignment`, then its containers.
    void checkPlaced(const QWidget* control, const QString& text, QSize needed, const QRect& room,
                     Qt::Alignment alignment, const QString& what = {})
    {
        // A text exactly as large as its room fits.
        if (needed.width() > room.width() || needed.height() > room.height()) {
            report(control, text, needed, room.size(), what);
            return;
        }
        const QRect placed = QStyle::alignedRect(control->layoutDirection(), alignment, needed, room);
        checkContainers(control, placed, text);
    }

    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return;
        const QFontMetrics metrics = label->fontMetrics();
        QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // The result is marked as absolute, so alignedRect in checkPlaced does not mirror it a
        // second time in a right-to-left layout.
        const Qt::Alignment alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        int indent = label->indent();
        // A negative indent means that none was set, and a framed label then uses half the width
        // of an x. With an x of 7 px and no margin that is 3 px; with a margin of 4 it is -1 and
        // no indent applies.
        if (indent < 0 && label->frameWidth() > 0)
            indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
        if (indent > 0) {
            if (alignment & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (alignment & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (alignment & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (alignment & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        // With a buddy, "&Name" is drawn as "Name" with an underline, so the ampersand takes no
        // room; without one it is drawn and measured.
        const int mnemonic = label->buddy() ? Qt::TextShowMnemonic : 0;
        QSize needed;
        if (label->wordWrap()) {
            // Wrapped at the room's width: a word longer than a line shows as a wider rectangle.
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                     int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap | mnemonic, label->text());
            // Too many lines show up here as a height larger than the room.
            needed = wrapped.size();
        } else {
            needed = metrics.size(mnemonic, label->text());
        }
        checkPlaced(label, label->text(), needed, room, alignment);
    }

    // Measures edit but reports under the name of named, which is the combo box when edit is its
    // edit part. The container check starts from edit, because the rectangle is in its
    // coordinates.
    void checkLineEdit(QLineEdit* edit, QWidget* named)
    {
        if (edit->displayText().isEmpty())
            return;
        // A read-only field is checked whatever the option says, since its text comes from the
        // program.
        if (m_options.skipEditableFields && !edit->isReadOnly())
            return;
        QStyleOptionFrame option;
        (edit->*(&LineEditOptions::initStyleOption))(&option);
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        room = room.marginsRemoved(edit->textMargins());
        // A contents rectangle of 100 x 20 px without text margins leaves 96 x 18 for the text.
        room.adjust(kLineEditHorizontalMargin, kLineEditVerticalMargin, -kLineEditHorizontalMargin,
                    -kLineEditVerticalMargin);
        const QFontMetrics metrics = edit->fontMetrics();
        const QSize needed(metrics.horizontalAdvance(edit->displayText()), metrics.height());
        if (needed.width() > room.width() || needed.height() > room.height()) {
            report(named, edit->displayText(), needed, room.size());
            return;
        }
        const QRect placed = QStyle::alignedRect(edit->layoutDirection(), edit->alignment(), needed, room);
        checkContainers(edit, placed, edit->displayText());
    }

    // Measures the current text alone, not the other entries of the list. An editable combo box
    // shows its text in a line edit, so that check takes over.
    void checkCombo(QComboBox* combo)
    {
        if (QLineEdit* edit = combo->lineEdit()) {
            if (edit->isVisible())
                checkLineEdit(edit, combo);
            return;
        }
        if (combo->currentText().isEmpty())
            return;
        QStyleOptionComboBox option;
        (combo->*(&ComboOptions::initStyleOption))(&option);
        QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // An icon takes its width and a gap of 4 px from the text: 16 px wide, it moves the left
        // edge by 20.
        if (!option.currentIcon.isNull())
            room.setLeft(room.left() + option.iconSize.width() + 4);
        // No mnemonic flag here: an ampersand in an entry counts as a character.
        const QSize needed = combo->fontMetrics().size(0, combo->currentText());
        checkPlaced(combo, combo->currentText(), needed, room, Qt::AlignLeft | Qt::AlignVCenter);
    }

    void checkPushButton(QPushButton* button)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        (button->*(&ButtonOptions::initStyleOption))(&option);
        QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (!option.icon.isNull())
            room.setLeft(room.left() + option.iconSize.width() + 4);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        checkPlaced(button, button->text(), needed, room, Qt::AlignCenter);
    }

    // Chosen at compile time from the pointer's declared type. The else branch takes a QCheckBox,
    // so any type other than these two does not compile.
    template <typename Button> static QStyleOptionButton optionsOf(Button* button)
    {
        QStyleOptionButton option;
        if constexpr (std::is_same_v<Button, QRadioButton>)
            (button->*(&RadioOptions::initStyleOption))(&option);
        else
            (button->*(&CheckOptions::initStyleOption))(&option);
        return option;
    }

    // The contents rectangle leaves out the circle or box that the style draws beside the text.
    void checkIndicatorButton(QAbstractButton* button, QStyle::SubElement contents, const QStyleOptionButton& option)
    {
        if (button->text().isEmpty())
            return;
        QRect room = button->style()->subElementRect(contents, &option, button);
        if (!option.icon.isNull())
            room.setLeft(room.left() + option.iconSize.width() + 4);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        checkPlaced(button, button->text(), needed, room, Qt::AlignLeft | Qt::AlignVCenter);
    }

    void checkGroupBox(QGroupBox* group)
    {
        if (group->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        (group->*(&GroupOptions::initStyleOption))(&option);
        const QRect caption =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QSize needed = group->fontMetrics().size(Qt::TextShowMnemonic, group->title());
        // A caption can have room for its text and still stick out of the group box, so both are
        // tested. The room reported is the part of the caption inside the box.
        if (needed.width() > caption.width() || !group->rect().contains(caption)) {
            report(group, group->title(), needed, caption.intersected(group->rect()).size(), QStringLiteral("caption"));
            return;
        }
        checkContainers(group, caption, group->title());
    }

    void checkTabBar(QTabBar* tabs)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            QStyleOptionTab option;
            (tabs->*(&TabOptions::initStyleOption))(&option, i);
            const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
            const QSize needed = tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(i));
            const QString what = QStringLiteral("tab %1").arg(i);
            // Tabs that do not fit the bar reach past its edge, where their text rectangle alone
            // would look large enough. A tab from x 150, 80 px wide, in a bar of 200 px is
            // reported with 50 px of room.
            if (!tabs->rect().contains(tabs->tabRect(i))) {
                report(tabs, tabs->tabText(i), needed, tabs->tabRect(i).intersected(tabs->rect()).size(), what);
                continue;
            }
            checkPlaced(tabs, tabs->tabText(i), needed, room, Qt::AlignCenter, what);
        }
    }

    void checkMenuBar(QMenuBar* menuBar)
    {
        const QFontMetrics metrics = menuBar->fontMetrics();
        for (QAction* action : menuBar->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            QStyleOptionMenuItem option;
            (menuBar->*(&MenuBarOptions::initStyleOption))(&option, action);
            const QSize textSize = metrics.size(Qt::TextShowMnemonic, action->text());
            // The style adds its padding around the text, so the result compares with the whole
            // item and not with a text rectangle.
            const QSize needed = menuBar->style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, textSize, menuBar);
            const QRect item = menuBar->actionGeometry(action);
            if (item.isEmpty() || needed.width() > item.width() || !menuBar->rect().contains(item))
                report(menuBar, action->text(), needed, item.intersected(menuBar->rect()).size(),
                       QStringLiteral("item"));
            // Closed menus are invisible and would be skipped by check, so they are reached
            // through their actions, submenus included.
            if (QMenu* menu = action->menu())
                checkMenu(menu);
        }
    }

    void checkMenu(QMenu* menu)
    {
        const QFontMetrics metrics = menu->fontMetrics();
        for (QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            QString text = action->text();
            int shortcutWidth = 0;
            // An action text may carry its shortcut after a tab: "Open", tab, "Ctrl+O" is measured
            // as two parts. The shortcut must be read before the text is shortened.
            if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
                shortcutWidth = metrics.horizontalAdvance(text.mid(tab + 1));
                text = text.left(tab);
            }
            QStyleOptionMenuItem option;
            (menu->*(&MenuOptions::initStyleOption))(&option, action);
            option.reservedShortcutWidth = shortcutWidth;
            const QSize textSize = metrics.size(Qt::TextShowMnemonic, text);
            QSize needed = menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, textSize, menu);
            // The size above was asked for the text without its shortcut, so that width is added
            // here.
            needed.rwidth() += shortcutWidth;
            // A menu sizes its items to the widest text, unless its width is capped.
            const QRect item = menu->actionGeometry(action);
            // An item 300 px wide at x 4 in a menu limited to 200 px has 196 px of room.
            const int room = std::min(item.width(), menu->maximumWidth() - item.left());
            if (item.isEmpty() || needed.width() > room)
                report(menu, text, needed, QSize(room, item.height()), QStringLiteral("menu item"));
            if (QMenu* submenu = action->menu())
                checkMenu(submenu);
        }
    }

    // Checks widths only, as a memo scrolls down to further lines; editable memos hold the user's
    // own text and are left out.
    void checkMemo(QPlainTextEdit* memo)
    {
        if (!memo->isReadOnly())
            return;
        QTextDocument* document = memo->document();
        const qreal margin = document->documentMargin();
        const int room = memo->viewport()->width();
        int lineNumber = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Counts paragraphs from 1, empty ones included; the wrapped lines of one paragraph
            // share its number.
            ++lineNumber;
            if (block.text().isEmpty())
                continue;
            document->documentLayout()->blockBoundingRect(block); // lays the block out
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                const qreal width = layout->lineAt(i).naturalTextWidth() + 2 * margin;
                // The 0.01 absorbs rounding in the layout: in a room of 200 px a width of 200.004
                // passes, while 200.3 rounds up to 201 and is reported.
                if (std::ceil(width - 0.01) > room)
                    report(memo, block.text(), QSizeF(width, layout->lineAt(i).height()),
                           QSize(room, memo->viewport()->height()), QStringLiteral("line %1").arg(lineNumber));
            }
        }
    }

    QWidget* m_root;
    ClipCheckOptions m_options;
    QStringList m_found;
};

} // namespace

QStringList clippedTexts(QWidget* root)
{
    return clippedTexts(root, ClipCheckOptions{});
}

QStringList clippedTexts(QWidget* root, const ClipCheckOptions& options)
{
    // No window gives the same empty list as a window without clipped texts.
    if (!root)
        return {};
    return Checker(root, options).run();
}

namespace {

// The first and one past the last character a line edit shows: those whose cursor positions lie
// within the room it gives its text.
std::pair<int, int> shownRange(QLineEdit* edit)
{
    // The line edit works out how far its text is scrolled when it paints: paint it as it is now.
    edit->grab();
    QStyleOptionFrame option;
    (edit->*(&LineEditOptions::initStyleOption))(&option);
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    room.adjust(kLineEditHorizontalMargin, kLineEditVerticalMargin, -kLineEditHorizontalMargin,
                -kLineEditVerticalMargin);
    const int y = room.center().y();
    // Cursor positions lie between characters, so the right edge gives the position after the last
    // one shown: five characters in full view give 0 and 5.
    return {edit->cursorPositionAt(QPoint(room.left(), y)), edit->cursorPositionAt(QPoint(room.right(), y))};
}

} // namespace

QString shownPartOf(QLineEdit* edit)
{
    const auto [first, last] = shownRange(edit);
    // A range of 3 to 8 gives the five characters from index 3 on.
    return edit->displayText().mid(first, last - first);
}

// Looks at the line edits below root, not at root itself, which must not be null.
QStringList fieldsNotShowingTheirStart(QWidget* root)
{
    QStringList found;
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        // A field with the focus scrolls to keep its cursor in view, so it may rightly show a
        // later part of its text.
        if (!edit->isVisible() || edit->hasFocus() || edit->displayText().isEmpty())
            continue;
        if (shownRange(edit).first != 0)
            found << QStringLiteral("%1 shows \"%2\" of \"%3\"").arg(describe(edit), shownPartOf(edit), edit->displayText());
    }
    return found;
}

} // namespace testing_support
