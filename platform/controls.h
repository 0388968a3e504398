#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include <functional>

namespace platform {

class Label;

// Places a control in its parent at a designed position and size (pixels at 96 dpi).
void place(QWidget* control, int x, int y, int width, int height);
// Sets the text colour of a control.
void setTextColor(QWidget* control, const QColor& color);

// A handler bound to a control event: errors it throws are shown in the error box.
using Handler = std::function<void()>;

// A single-line edit field. Its exit event runs when the user moves the focus to another control of
// the same window (Tab, Shift+Tab or a click), before the click that moved it; not when the window
// is hidden or deactivated, a drop-down opens or a menu is used. Setting the text from code runs
// nothing. If the exit check fails, the error is shown and the click that moved the focus is
// dropped, so no button is left pressed and no flow runs on top of the failed check.
class EditField : public QLineEdit {
    Q_OBJECT
public:
    explicit EditField(QWidget* parent, const QString& objectName, const QString& text = {});
    void onExit(Handler handler) { m_onExit = std::move(handler); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    Handler m_onExit;
};

// A read-only result field: no border, skipped by Tab, yet it can be clicked into to select and copy.
// A figure too long for the field is drawn in a smaller font rather than cut, down to the same floor
// as a label's.
class ResultField : public QLineEdit {
    Q_OBJECT
public:
    explicit ResultField(QWidget* parent, const QString& objectName);

    // The caption it stands beside (and the unit label after it): a screen reader reads the field as
    // "caption, text unit", and hears each change of its text.
    void setAccessibleCaption(const QString& caption, const Label* unit = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAccessibleName();
    void fitToText();

    QString m_caption;
    const Label* m_unit = nullptr;
    bool m_fitting = false;
    bool m_designedFontKnown = false;
    QFont m_designedFont;
};

// An editable drop-down selector. Its change event runs when the user picks an item or edits the
// text, never when code sets it. Typed text selects the item it names (ignoring case) or, when it
// names none, leaves no item selected (index -1); typed text is never added as an item.
class Selector : public QComboBox {
    Q_OBJECT
public:
    Selector(QWidget* parent, const QString& objectName, const QStringList& items);

    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index); // from code: runs no handler

    void onChange(Handler handler) { m_onChange = std::move(handler); }
    void onExit(Handler handler) { m_onExit = std::move(handler); }

    // The caption a screen reader reads for the selector (with its value: "caption, value") and for
    // its text part.
    void setAccessibleCaption(const QString& caption);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void userChoseItem(int index);
    void userEditedText(const QString& text);

    int m_itemIndex = -1;
    Handler m_onChange;
    Handler m_onExit;
};

// A label that shows its text as plain text, never as markup. Set its text through this class, not
// through QLabel: the label then follows its text as described below.
//
// With auto size it follows its text: every change of text resizes it from its top-left corner, as
// does its first show. Until that first show nothing is measured: measuring text loads fonts, which
// a window that is created at start-up but not yet shown does not need.
//
// A label that may not grow past a right edge (an auto-size label with a right limit, or a label of
// fixed size that shrinks to fit) draws a text too long for that room in a smaller font rather than
// cutting it, down to a floor.
//
// A label that shows a value can be given the caption it stands beside (and the unit label after
// it): a screen reader then reads it as "caption, text unit", and each change of its text reaches
// the screen reader as a change of that name.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& objectName, const QString& text);

    void setText(const QString& text);
    void setAutoSize(bool autoSize);
    // The rightmost x, in the parent's coordinates, that an auto-size label may reach.
    void setRightLimit(int right);
    // A fixed-size label whose text is too wide for it shrinks its font to fit.
    void setShrinkToFit(bool shrink);
    // A unit label after this one: it keeps its own place unless this label's text reaches it, and
    // then stands `gap` pixels after the text; the right limit leaves room for it.
    void setFollower(Label* unit, int gap);
    void setAccessibleCaption(const QString& caption, const Label* unit = nullptr);

    // The smallest font the label shrinks to, in pixels.
    static constexpr int kSmallestFontPixels = 7;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
    void updateAccessibleName();

    bool m_autoSize = false;
    bool m_shrinkToFit = false;
    bool m_shown = false;
    bool m_fitting = false;
    int m_rightLimit = 0;
    bool m_designedFontKnown = false;
    QFont m_designedFont;
    QString m_caption;
    const Label* m_unit = nullptr;
    Label* m_follower = nullptr;
    int m_followerGap = 0;
    int m_followerX = 0;
};

// The name a screen reader reads for a value beside its caption: "caption, value unit"; the caption
// alone while there is no value.
QString captionWithValue(const QString& caption, const QString& value, const QString& unit = {});

// A picture stretched to fill the control, read from the program's content when it is first shown
// or asked for, rather than when it is created.
class Picture : public QLabel {
    Q_OBJECT
public:
    Picture(QWidget* parent, const QString& objectName, const QString& resourcePath);
    QPixmap picture(); // loads it if the window has not been shown yet

protected:
    bool event(QEvent* event) override;

private:
    QString m_resourcePath;
};

// A push button. Space and Return press it when it has the focus, as desktop users expect.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& objectName, const QString& caption);
    void onClick(Handler handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A read-only multi-line text that the user can scroll, select and copy.
// Tab stops are at multiples of eight average character widths of its font. The text is laid out
// when the memo is first shown or its lines are asked for, not when it is created.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    Memo(QWidget* parent, const QString& objectName, const QString& text);
    QStringList lines();

protected:
    bool event(QEvent* event) override;

private:
    void ensureText();

    QString m_pendingText;
    bool m_textSet = false;
};

// A stack of named pages of which one is visible.
class Notebook : public QStackedWidget {
    Q_OBJECT
public:
    Notebook(QWidget* parent, const QString& objectName);
    QWidget* addPage(const QString& name);
    void setActivePage(const QString& name);
    QString activePage() const;
};

// A row of tabs with keyboard accelerators. Its click handler runs after the user changed the
// selected tab and may set another; setting the tab from code runs no handler.
class TabSet : public QTabBar {
    Q_OBJECT
public:
    TabSet(QWidget* parent, const QString& objectName, const QStringList& tabs);
    void setTabIndex(int index); // from code: runs no handler
    void onClick(Handler handler) { m_onClick = std::move(handler); }

private:
    Handler m_onClick;
    bool m_settingFromCode = false;
};

// A captioned group of radio items, filled column by column, at most one selected. Disabling it
// greys it and keeps the selection. Its click handler runs on the user's selection only.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& objectName, const QString& caption, const QStringList& items,
               int columns, const QFont& itemFont);
    int itemIndex() const;
    void setItemIndex(int index); // from code: runs no handler
    QStringList items() const;
    void onClick(Handler handler) { m_onClick = std::move(handler); }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutItems();

    QButtonGroup m_group;
    QList<QAbstractButton*> m_buttons;
    int m_columns;
    Handler m_onClick;
};

// Draws a ring around the control that has the keyboard focus, in black and white so that it shows on
// any background, from the first call on, for every window. It follows the focus moved by the
// keyboard or by the program and stays away while the user works with the mouse.
void showKeyboardFocus();

// Whether a focus change by this reason counts as the user leaving a control for another one.
bool isUserFocusMove(Qt::FocusReason reason);

} // namespace platform
