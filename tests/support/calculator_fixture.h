#pragma once

// The calculator window opened on its own and driven as a user drives it: by control name, with
// real mouse, key and focus events. Shared by the calculator's own tests and by the tests that hold
// the command line to the window.

#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/windowset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace testing_support {

class CalculatorFixture : public WindowTest {
protected:
    // Creates the window, with the windows the window set adds beside it, shows it and waits until
    // it has the input focus.
    void openCalculator()
    {
        added.reset();
        calculator = std::make_unique<ui::TCalculator>();
        added = std::make_unique<ui::AddedWindows>(*calculator);
        calculator->Show();
        QApplication::setActiveWindow(calculator.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(calculator.get()));
    }

    void TearDown() override
    {
        added.reset();
        calculator.reset();
        WindowTest::TearDown();
    }

    QWidget* w(const char* name) { return child<QWidget>(calculator.get(), name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(calculator.get(), name); }
    platform::Selector* selector(const char* name) { return child<platform::Selector>(calculator.get(), name); }

    // A label's or a field's text.
    QString text(const char* name)
    {
        if (auto* label = calculator->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        return edit(name)->text();
    }

    // Leaves the control that has the focus with Tab.
    void leave() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    // Clicks into a field, replaces its text by typing, and stays in it.
    void type(const char* name, const QString& typed)
    {
        QLineEdit* field = edit(name);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
    }

    // Types into a field and leaves it with Tab.
    void enter(const char* name, const QString& typed)
    {
        type(name, typed);
        leave();
    }

    void click(const char* name) { QTest::mouseClick(w(name), Qt::LeftButton); }

    // Opens a selector's drop-down list with the mouse and picks an item with the keyboard.
    void choose(const char* name, int index)
    {
        platform::Selector* combo = selector(name);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        if (!combo->view()->isVisible())
            combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_FALSE(view->isVisible());
        ASSERT_EQ(combo->itemIndex(), index);
    }

    // Types into a selector's text part.
    void typeInSelector(const char* name, const QString& typed)
    {
        platform::Selector* combo = selector(name);
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(combo->lineEdit(), typed);
    }

    QString page() { return child<platform::Notebook>(calculator.get(), "Notebook1")->activePage(); }

    void triggerMenu(const char* name)
    {
        auto* action = calculator->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // The four Fuel Cost inputs, typed.
    void enterBoiler(const QString& rating, int ratingUnit, const QString& hours, int period, const QString& firing,
                     const QString& price)
    {
        clickTab(1);
        ASSERT_EQ(page(), "FuelCost");
        enter("BoilerRating", rating);
        choose("RatingUnits", ratingUnit);
        enter("HoursOfOperation", hours);
        choose("OperationUnits", period);
        enter("FiringRate", firing);
        enter("FuelCost", price);
    }

    // The What If page's worked example through the three pages: natural gas, 600 degrees F, 10.00 %
    // oxygen and 200 ppm as the window starts; 500 horsepower, 8000 hours a year, 70 %, 5.00 per
    // 1000 cu. ft.; a desired oxygen of 3.00.
    void calculateWorkedExample()
    {
        click("Button1");
        enterBoiler("500", 0, "8000", 0, "70", "5.00");
        click("Button2");
        clickTab(2);
        type("DesiredOxygen", "3.00");
        click("Button3");
    }

    void clickTab(int index)
    {
        auto* tabs = child<QTabBar>(calculator.get(), "TabSet1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    std::unique_ptr<ui::TCalculator> calculator;
    // The readings and chart windows beside it, as the window set adds them.
    std::unique_ptr<ui::AddedWindows> added;
};

} // namespace testing_support
