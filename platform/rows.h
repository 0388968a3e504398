#pragma once

#include "platform/controls.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QRect>

#include <initializer_list>
#include <span>
#include <stdexcept>

class QAction;

namespace platform {

class Form;

// A window's controls as a table: one row per control holds every fact of it (kind, name, place and
// size, caption, font and colour, screen-reader name, handler), and one call builds them all. Rows
// are built in order, so a row may name an earlier one as its parent; the Tab key visits the
// controls in the order of their rows. What a table cannot say is done in code after the build.

enum class Kind {
    Label,         // platform::Label; size 0 x 0 sizes it to its text from (x, y)
    EditField,     // platform::EditField; text is its first text
    Selector,      // platform::Selector of items
    ResultField,   // platform::ResultField
    Button,        // platform::Button; text is its caption
    RadioGroup,    // platform::RadioGroup of items in columns; text is its caption; font is its items' too
    Memo,          // platform::Memo; text is its text
    Picture,       // platform::Picture, loaded when first shown; text is its resource path
    Image,         // a QLabel showing a picture stretched to its size, loaded now; text is its resource path
    Panel,         // a QFrame holding other rows' controls
    Notebook,      // platform::Notebook
    Page,          // a page of the Notebook named as parent; the page's name is the row's name
    TabSet,        // platform::TabSet of items
    Menu,          // a menu on the window's menu bar; text is its caption
    MenuCommand,   // a QAction in the Menu named as parent, or on the menu bar without a parent
    MenuSeparator, // a separator in the Menu named as parent
};

// How a control looks; what is not given (a font that sets nothing, an invalid colour) comes from its
// parent.
struct Style {
    QFont font{};
    QColor text{};
    // A field's or memo's base, or the filled background of any other control.
    QColor background{};
};

// Fills a typed pointer with the control a row creates: `.into = &BitBtn2`.
class Into {
public:
    Into() = default;
    template <typename Control>
    Into(Control** target)
        : m_assign([target](QObject* created) {
            *target = qobject_cast<Control*>(created);
            if (!*target)
                throw std::logic_error("a row's control is not of the type it is stored as: " +
                                       created->objectName().toStdString());
        })
    {
    }
    void operator()(QObject* created) const
    {
        if (m_assign)
            m_assign(created);
    }

private:
    std::function<void(QObject*)> m_assign;
};

// One control. Fields a kind does not use stay at their defaults; handlers a kind does not have are
// refused when the table is built. Write rows with designated initializers, in this field order.
struct Row {
    Kind kind = Kind::Label;
    QString name{};   // the control's object name: tests and screen readers find it by this
    QString parent{}; // an earlier row, or a control already in the window; none: the window's client area
    QRect place{};    // x, y, width, height in pixels at 96 dpi, in the parent
    QString text{};
    QStringList items{};
    Style style{};
    // What a screen reader reads. For a label, result field or selector it is the caption read before
    // the control's value ("caption, value unit"); a button without one is read by its caption.
    QString accessibleName{};

    // Labels
    Qt::Alignment align = {};
    bool wordWrap = false;
    bool shrinkToFit = false; // a fixed-size label draws a text too wide for it in a smaller font
    int rightLimit = 0;       // the rightmost x an auto-size label may reach; 0: none
    QString unit{};           // the unit label after a label or result field: read with it and pushed on by it
    int unitGap = 3;          // the space a label's text keeps before its unit once it reaches it
    QString buddy{};          // the field a label captions
    bool selectable = false;  // its text can be selected with the mouse and keyboard, and copied

    // Selectors and radio groups
    int selected = -1; // the item selected at first; -1: none
    int columns = 1;

    // Buttons
    QIcon icon{};
    bool defaultButton = false; // Enter presses it anywhere in the window

    // Memos
    bool wrapLines = false; // lines wrap at the memo's width; otherwise they keep their length
    Qt::ScrollBarPolicy horizontalScroll = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy verticalScroll = Qt::ScrollBarAlwaysOn;

    // Panels
    int frameStyle = QFrame::Panel | QFrame::Sunken;

    // Any focusable control: false leaves it to the mouse, and the Tab key passes it by.
    bool tabStop = true;

    Handler onClick{};  // buttons, radio groups, tab sets, menu commands: the user's click or choice
    Handler onChange{}; // selectors: the user picked an item or edited the text
    Handler onExit{};   // edit fields and selectors: the user moved the focus on

    Into into{};
};

// The controls a table built, by name.
class Controls {
public:
    // The control of that name; throws when there is none or it is of another type.
    template <typename Control = QWidget> Control* get(const QString& name) const
    {
        auto* control = qobject_cast<Control*>(m_byName.value(name));
        if (!control)
            throw std::logic_error("no control of that type named " + name.toStdString());
        return control;
    }
    bool contains(const QString& name) const { return m_byName.contains(name); }
    // The controls the Tab key visits, in the order of their rows.
    const QList<QWidget*>& tabStops() const { return m_tabStops; }

private:
    friend class RowBuilder;
    QHash<QString, QObject*> m_byName;
    QList<QWidget*> m_tabStops;
};

// Builds the rows in `area` (menus rows are refused: there is no window to hold them).
Controls build(QWidget* area, std::span<const Row> rows);
Controls build(QWidget* area, std::initializer_list<Row> rows);
// Builds the rows in the window's client area and its menu bar.
Controls build(Form& window, std::span<const Row> rows);
Controls build(Form& window, std::initializer_list<Row> rows);

} // namespace platform
