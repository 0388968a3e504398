/*
 * Turns a table of rows into the controls, pages and menus of a window and hands them back by
 * name. A first pass goes through the rows in order: it checks a row, creates its object under its
 * parent, styles it, places it where its kind takes a place, and attaches its handlers. A second
 * pass links rows that refer to one another, and the Tab order is set last. A parent row therefore
 * has to stand above its children, while a unit or a buddy may stand below the row that names it.
 * Mistakes found in the table are thrown as std::logic_error with the row's name.
 */
#include "platform/rows.h"

#include "platform/errorbox.h"
#include "platform/form.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>

namespace platform {

namespace {

// Because this never returns, the functions that end in it need no return value after the call.
[[noreturn]] void refuse(const Row& row, const char* what)
{
    throw std::logic_error("row " + row.name.toStdString() + ": " + what);
}

// These kinds make menus and actions, which stay out of the client area's list and so out of its
// Tab order.
bool isMenuKind(Kind kind)
{
    return kind == Kind::Menu || kind == Kind::MenuCommand || kind == Kind::MenuSeparator;
}

// The kinds whose background is the palette's Base colour; styled() gives the others the Window
// colour.
bool isTextEntry(Kind kind)
{
    return kind == Kind::EditField || kind == Kind::Selector || kind == Kind::ResultField || kind == Kind::Memo;
}

// Styles a control as soon as it is made, before it is placed or filled.
template <typename Control> Control* styled(Control* control, const Row& row)
{
    const Style& style = row.style;
    // A font on which nothing was set has a resolve mask of 0; the control then keeps the font it
    // inherits from its parent.
    if (style.font.resolveMask() != 0)
        control->setFont(style.font);
    if (style.text.isValid())
        setTextColor(control, style.text);
    if (style.background.isValid()) {
        QPalette palette = control->palette();
        if (isTextEntry(row.kind)) {
            palette.setColor(QPalette::Base, style.background);
        } else {
            // A child widget does not paint its Window colour by itself, so without the automatic
            // fill the parent would show through.
            palette.setColor(QPalette::Window, style.background);
            control->setAutoFillBackground(true);
        }
        control->setPalette(palette);
    }
    return control;
}

// Refuses the handlers a kind does not have, so that a handler in a table is never silently dropped.
void checkHandlers(const Row& row)
{
    // For example, an edit field takes onExit only, a selector onChange and onExit, and a label
    // with any of the three is refused.
    const bool clicks = row.kind == Kind::Button || row.kind == Kind::RadioGroup || row.kind == Kind::TabSet ||
                        row.kind == Kind::MenuCommand;
    const bool changes = row.kind == Kind::Selector;
    const bool exits = row.kind == Kind::EditField || row.kind == Kind::Selector;
    if ((row.onClick && !clicks) || (row.onChange && !changes) || (row.onExit && !exits))
        refuse(row, "its kind has no such event");
}

} // namespace

// Serves one table: build() moves the collected controls out at the end, so a builder is not used
// twice.
class RowBuilder {
public:
    RowBuilder(QWidget* area, Form* window)
        : m_area(area)
        , m_window(window)
    {
    }

    Controls build(std::span<const Row> rows)
    {
        // All objects must exist before any are linked, hence two loops. When a row is refused
        // midway, the controls already made stay with their Qt parents, since nothing here deletes
        // them.
        for (const Row& row : rows)
            add(row);
        for (const Row& row : rows)
            connectToOthers(row);
        setTabOrder();
        return std::move(m_controls);
    }

private:
    void add(const Row& row)
    {
        if (row.name.isEmpty())
            refuse(row, "a row needs a name");
        if (m_controls.m_byName.contains(row.name))
            refuse(row, "two rows have this name");
        checkHandlers(row);
        QObject* created = create(row);
        // Click focus lacks the Tab bit that setTabOrder() looks for on controls other than radio
        // groups, so this has to happen before that step. A click can still give the control the
        // focus.
        if (auto* control = qobject_cast<QWidget*>(created); control && !row.tabStop)
            control->setFocusPolicy(Qt::ClickFocus);
        m_controls.m_byName.insert(row.name, created);
        // The kind decides here and not the cast, because a QMenu is a QWidget too.
        if (!isMenuKind(row.kind))
            m_inClientArea << qobject_cast<QWidget*>(created);
        // Runs during the first pass: rows further down do not exist yet, and this row has no
        // links to others so far.
        row.into(created);
    }

    QObject* create(const Row& row)
    {
        switch (row.kind) {
        case Kind::Label:
            return label(row);
        case Kind::EditField: {
            auto* field = styled(new EditField(parentWidget(row), row.name, row.text), row);
            placeAt(field, row);
            if (row.onExit)
                field->onExit(row.onExit);
            return field;
        }
        case Kind::Selector: {
            auto* selector = styled(new Selector(parentWidget(row), row.name, row.items), row);
            placeAt(selector, row);
            // The first choice is made before the handlers are attached, so building the table
            // cannot call them. A negative index leaves the selector as it was constructed.
            if (row.selected >= 0)
                selector->setItemIndex(row.selected);
            if (row.onChange)
                selector->onChange(row.onChange);
            if (row.onExit)
                selector->onExit(row.onExit);
            return selector;
        }
        case Kind::ResultField: {
            auto* field = styled(new ResultField(parentWidget(row), row.name), row);
            placeAt(field, row);
            if (row.align)
                field->setAlignment(row.align);
            return field;
        }
        case Kind::Button:
            return button(row);
        case Kind::RadioGroup:
            return radioGroup(row);
        case Kind::Memo:
            return memo(row);
        case Kind::Picture: {
            auto* picture = styled(new Picture(parentWidget(row), row.name, row.text), row);
            placeAt(picture, row);
            return picture;
        }
        case Kind::Image: {
            auto* image = styled(new QLabel(parentWidget(row)), row);
            image->setObjectName(row.name);
            image->setPixmap(QPixmap(row.text));
            // Stretches the picture to the label's rectangle, whatever its proportions.
            image->setScaledContents(true);
            placeAt(image, row);
            return image;
        }
        case Kind::Panel: {
            auto* panel = styled(new QFrame(parentWidget(row)), row);
            panel->setObjectName(row.name);
            panel->setFrameStyle(row.frameStyle);
            panel->setLineWidth(1);
            placeAt(panel, row);
            return panel;
        }
        case Kind::Notebook: {
            auto* notebook = styled(new Notebook(parentWidget(row), row.name), row);
            placeAt(notebook, row);
            return notebook;
        }
        case Kind::Page: {
            // A page is made by its notebook and not placed here, so the row's rectangle is not
            // used.
            auto* notebook = qobject_cast<Notebook*>(parentWidget(row));
            if (!notebook)
                refuse(row, "a page's parent must be a notebook");
            return styled(notebook->addPage(row.name), row);
        }
        case Kind::TabSet: {
            auto* tabs = styled(new TabSet(parentWidget(row), row.name, row.items), row);
            placeAt(tabs, row);
            if (row.onClick)
                tabs->onClick(row.onClick);
            return tabs;
        }
        case Kind::Menu:
            return windowOf(row).addMenu(row.text, row.name);
        case Kind::MenuCommand:
            return menuCommand(row);
        case Kind::MenuSeparator: {
            QAction* separator = menuOf(row)->addSeparator();
            separator->setObjectName(row.name);
            return separator;
        }
        }
        // Reached only by a value outside the enumerators above. The switch has no default, which
        // lets the compiler warn when a new kind lacks a case.
        refuse(row, "unknown kind");
    }

    Label* label(const Row& row)
    {
        auto* label = styled(new Label(parentWidget(row), row.name, row.text), row);
        if (row.align)
            label->setAlignment(row.align);
        label->setWordWrap(row.wordWrap);
        // A size counts as empty when either side is zero or less: a place of 10, 20, 80, 0 moves
        // the label to 10, 20 and lets the text set its size, so the 80 is ignored.
        if (row.place.size().isEmpty()) {
            label->move(row.place.topLeft());
            label->setAutoSize(true);
        } else {
            placeAt(label, row);
        }
        if (row.shrinkToFit)
            label->setShrinkToFit(true);
        if (row.rightLimit > 0)
            label->setRightLimit(row.rightLimit);
        // A click gives it the focus for the keyboard's selection; the Tab key still passes it by.
        if (row.selectable)
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    }

    Button* button(const Row& row)
    {
        auto* button = styled(new Button(parentWidget(row), row.name, row.text), row);
        if (!row.icon.isNull())
            button->setIcon(row.icon);
        button->setDefault(row.defaultButton);
        placeAt(button, row);
        if (row.onClick)
            button->onClick(row.onClick);
        return button;
    }

    RadioGroup* radioGroup(const Row& row)
    {
        QWidget* parent = parentWidget(row);
        // The group receives its items' font in the constructor, which runs before styled() can
        // set one, so the row's font or else the parent's is worked out first.
        const QFont itemFont = row.style.font.resolveMask() != 0 ? row.style.font : parent->font();
        auto* group = styled(new RadioGroup(parent, row.name, row.text, row.items, row.columns, itemFont), row);
        placeAt(group, row);
        if (row.selected >= 0)
            group->setItemIndex(row.selected);
        if (row.onClick)
            group->onClick(row.onClick);
        return group;
    }

    Memo* memo(const Row& row)
    {
        auto* memo = styled(new Memo(parentWidget(row), row.name, row.text), row);
        memo->setLineWrapMode(row.wrapLines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(row.horizontalScroll);
        memo->setVerticalScrollBarPolicy(row.verticalScroll);
        placeAt(memo, row);
        return memo;
    }

    QAction* menuCommand(const Row& row)
    {
        // A command without a parent goes directly on the window; with one, it goes into the menu
        // of an earlier row.
        QAction* command =
            row.parent.isEmpty() ? windowOf(row).addMenuCommand(row.text, row.name) : menuOf(row)->addAction(row.text);
        command->setObjectName(row.name);
        // The handler is copied into the connection because the row may be gone by the time the
        // user chooses the command. With the command as context, the connection ends when the
        // command is deleted.
        if (row.onClick)
            QObject::connect(command, &QAction::triggered, command, [handler = row.onClick] { guarded(handler); });
        return command;
    }

    // What links a row to other rows: its unit, its buddy, and the screen-reader name that reads them.
    void connectToOthers(const Row& row)
    {
        QObject* created = m_controls.m_byName.value(row.name);
        Label* unit = row.unit.isEmpty() ? nullptr : m_controls.get<Label>(row.unit);
        if (auto* label = qobject_cast<Label*>(created)) {
            if (unit)
                label->setFollower(unit, row.unitGap);
            if (!row.buddy.isEmpty())
                label->setBuddy(m_controls.get<QWidget>(row.buddy));
            // A given name wins over the text. Otherwise a label with the text " km" is read as
            // "km", and one without outer blanks is left as it is.
            if (!row.accessibleName.isEmpty())
                label->setAccessibleCaption(row.accessibleName, unit);
            else if (row.text != row.text.trimmed())
                label->setAccessibleName(row.text.trimmed()); // the blank that spaces it is not read
        } else if (auto* field = qobject_cast<ResultField*>(created)) {
            if (!row.accessibleName.isEmpty())
                field->setAccessibleCaption(row.accessibleName, unit);
        } else if (auto* selector = qobject_cast<Selector*>(created)) {
            if (!row.accessibleName.isEmpty())
                selector->setAccessibleCaption(row.accessibleName);
        } else if (unit || !row.buddy.isEmpty()) {
            // Tested before the general branch below, so that a button with a unit, say, is
            // refused instead of losing it unnoticed.
            refuse(row, "only labels and result fields have units, only labels have buddies");
        } else if (auto* control = qobject_cast<QWidget*>(created)) {
            if (!row.accessibleName.isEmpty())
                control->setAccessibleName(row.accessibleName);
            else if (row.kind == Kind::Button)
                control->setAccessibleName(row.text);
        } else if (!row.accessibleName.isEmpty()) {
            refuse(row, "a menu is read by its caption");
        }
    }

    // The Tab key visits the controls in the order of their rows; a radio group's items one by one.
    void setTabOrder()
    {
        // A reference into the result, so the list of stops leaves build() together with the
        // controls.
        QList<QWidget*>& stops = m_controls.m_tabStops;
        for (QWidget* control : m_inClientArea) {
            // The group itself is not a stop; its direct radio buttons are, whatever the group's
            // own focus policy.
            if (auto* group = qobject_cast<RadioGroup*>(control)) {
                for (QRadioButton* item : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    stops << item;
            } else if (control->focusPolicy() & Qt::TabFocus) {
                stops << control;
            }
        }
        // Each call puts the second control right after the first, so the pairs must run from
        // front to back: A, B, C gives A-B, then B-C. With fewer than two stops nothing is called.
        for (qsizetype i = 1; i < stops.size(); ++i)
            QWidget::setTabOrder(stops[i - 1], stops[i]);
    }

    QWidget* parentWidget(const Row& row)
    {
        if (row.parent.isEmpty())
            return m_area;
        // Rows of this table are searched first, then the controls already in the area, at any
        // depth, by object name. A table can thus add to controls that were there before it.
        if (auto* parent = qobject_cast<QWidget*>(m_controls.m_byName.value(row.parent)))
            return parent;
        if (auto* parent = m_area->findChild<QWidget*>(row.parent))
            return parent;
        refuse(row, "its parent is neither an earlier row nor a control of the window");
    }

    QMenu* menuOf(const Row& row)
    {
        // Only this table's rows are searched, not the menus a window may already have. An empty
        // parent is refused as well, since no row has an empty name.
        if (auto* menu = qobject_cast<QMenu*>(m_controls.m_byName.value(row.parent)))
            return menu;
        refuse(row, "its parent must be an earlier menu row");
    }

    Form& windowOf(const Row& row)
    {
        if (!m_window)
            refuse(row, "menus need a window: build the table on the window");
        return *m_window;
    }

    static void placeAt(QWidget* control, const Row& row)
    {
        place(control, row.place.x(), row.place.y(), row.place.width(), row.place.height());
    }

    QWidget* m_area;
    // Null when the table is built on a plain widget.
    Form* m_window;
    Controls m_controls;
    QList<QWidget*> m_inClientArea; // in the order of their rows
};

// Without a window any menu row is refused: a menu needs the window, and commands and separators
// need the window or an earlier menu.
Controls build(QWidget* area, std::span<const Row> rows)
{
    return RowBuilder(area, nullptr).build(rows);
}

Controls build(QWidget* area, std::initializer_list<Row> rows)
{
    // The list's array lives until the caller's full expression ends, so the span is valid for the
    // whole build but must not be kept beyond it.
    return build(area, std::span<const Row>(rows.begin(), rows.size()));
}

// Controls go into the window's client area, menus onto the window itself.
Controls build(Form& window, std::span<const Row> rows)
{
    return RowBuilder(window.client(), &window).build(rows);
}

Controls build(Form& window, std::initializer_list<Row> rows)
{
    return build(window, std::span<const Row>(rows.begin(), rows.size()));
}

} // namespace platform
