#pragma once

// The fixture of the shell's window tests: the ten windows created as at start-up.
#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"
#include "ui/shell/windowset.h"

#include "platform/form.h"

#include <QAccessible>
#include <QAction>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace testing_support {

// The ten windows created as at start-up, with the start window shown.
class Shell : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = std::make_unique<ui::WindowSetOwner>();
        set = &owner->windows();
        set->StartUpForm->Show();
    }
    void TearDown() override
    {
        owner.reset();
        platform::application::resetForTesting();
        WindowTest::TearDown();
    }

    QList<platform::Form*> forms() const
    {
        return {set->StartUpForm, set->Calculator,   set->AboutBox,        set->StavoForm,   set->ProductForm,
                set->QZRRUMAForm, set->QZRTALNOForm, set->SeriesMirelForm, set->RequestForm, set->TheoryForm};
    }
    platform::Form* form(const QString& name) const
    {
        for (platform::Form* window : forms())
            if (window->objectName() == name)
                return window;
        ADD_FAILURE() << "no window " << name.toStdString();
        return nullptr;
    }
    QStringList visibleWindows() const
    {
        QStringList names;
        for (platform::Form* window : forms())
            if (window->isVisible())
                names << window->objectName();
        return names;
    }

    // A user action in a window: a button click, a menu command ("menu:Name") or a close by the
    // window system ("close").
    void perform(const char* window, const char* control)
    {
        platform::Form* target = form(QString::fromLatin1(window));
        ASSERT_TRUE(target && target->isVisible()) << window << " is not on screen";
        const QString what = QString::fromLatin1(control);
        if (what == QLatin1String("close")) {
            target->close();
        } else if (what.startsWith(QLatin1String("menu:"))) {
            auto* command = target->findChild<QAction*>(what.mid(5));
            ASSERT_NE(command, nullptr) << "no menu command " << control;
            command->trigger();
        } else {
            auto* button = target->findChild<QPushButton*>(what);
            ASSERT_NE(button, nullptr) << "no button " << control;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    std::unique_ptr<ui::WindowSetOwner> owner;
    ui::WindowSet* set = nullptr;
};

// The name a screen reader reads for a control.
inline QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace testing_support
