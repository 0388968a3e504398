#pragma once

#include "platform/control_basics.h"

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTabBar>

namespace platform {

// The controls that hold or choose among others: a stack of pages, the tabs that pick one, and a
// captioned group of radio items.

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
    void applyStyleSheet();

    QButtonGroup m_group;
    QList<QAbstractButton*> m_buttons;
    int m_columns;
    int m_captionMargin = 0;
    QColor m_textColour; // the caption's and the items' colour, from the group's palette
    Handler m_onClick;
};

} // namespace platform
