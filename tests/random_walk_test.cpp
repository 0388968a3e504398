// A seeded, bounded random walk over every window: clicks, typed text (very long, non-Latin,
// markup-like, number-like), focus moves, tab switches, menu commands and closes. After every event
// exactly one window is visible, no result shows anything but a number in its form, and every
// error has gone to the error box. VELTRIX_WALK_EVENTS and VELTRIX_WALK_SEED change the walk.
#include "tests/ui_fixture.h"
#include "tests/visible_text.h"

#include "platform/form.h"
#include "ui/calculator/main.h"
#include "ui/shell/about.h"
#include "ui/shell/startup.h"
#include "ui/shell/windowset.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <random>

using namespace testing_support;

namespace {

const QStringList kTexts = {
    QStringLiteral("600"),
    QStringLiteral("-15.2"),
    QStringLiteral("1e308"),
    QStringLiteral("1e-40"),
    QStringLiteral("0"),
    QStringLiteral("inf"),
    QStringLiteral("NaN"),
    QStringLiteral("<b>bold</b> & <i>x</i>"),
    QStringLiteral("Ωμέγα 汉字 عربى"),
    QStringLiteral("1,000"),
    QString(600, QLatin1Char('9')),
    QString(300, QChar(0x6F22)),
};

// Types any text as key presses; QTest's own typing knows only ASCII.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The fields that only the flows write, each holding a number in one of the three forms.
const char* const kResultFields[] = {"Efficiency", "FuelPerYear", "AnnualFuelCost",    "NewEfficiency", "NewFuel",
                                     "NewCost",    "Savings",     "WhatIfConsumption", "WhatIfCost"};
const QRegularExpression kNumberForm(QStringLiteral("^$|^\\(?-?\\$?[0-9,]*(\\.[0-9]+)?(E-?[0-9]+)?\\)?$"));

QString resultText(QWidget* window, const char* name)
{
    if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text();
    if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    return {};
}

class RandomWalk : public WindowTest {};

} // namespace

TEST_F(RandomWalk, every_window_survives_a_seeded_random_walk)
{
    const int events =
        qEnvironmentVariableIsSet("VELTRIX_WALK_EVENTS") ? qEnvironmentVariableIntValue("VELTRIX_WALK_EVENTS") : 600;
    const unsigned seed =
        qEnvironmentVariableIsSet("VELTRIX_WALK_SEED") ? qEnvironmentVariableIntValue("VELTRIX_WALK_SEED") : 20261215u;
    printToPdf(); // printing commands go to a file, not to the printer
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };

    ui::WindowSetOwner owner;
    ui::WindowSet& set = owner.windows();
    set.StartUpForm->Show();
    QWidget* calculator = set.Calculator;

    QList<platform::Form*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<platform::Form*>(widget))
            forms << form;
    const auto visibleForms = [&] {
        QList<platform::Form*> shown;
        for (platform::Form* form : forms)
            if (form->isVisible() && form->objectName() != QLatin1String("AboutBox"))
                shown << form;
        return shown;
    };

    QMap<QString, int> visits;
    for (int event = 0; event < events; ++event) {
        const QList<platform::Form*> shown = visibleForms();
        ASSERT_EQ(shown.size(), 1) << "after event " << event;
        platform::Form* window = shown.first();
        ++visits[window->objectName()];
        QApplication::setActiveWindow(window);
        // The about box is modal: whatever opens it, it is dismissed once the walk's event is done.
        QTimer::singleShot(0, [&set] {
            if (set.AboutBox->isVisible())
                set.AboutBox->Hide();
        });

        const QList<QWidget*> controls = window->findChildren<QWidget*>();
        QList<QWidget*> usable;
        for (QWidget* control : controls)
            if (control->isVisible() && control->isEnabled() &&
                (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                 qobject_cast<QComboBox*>(control) || qobject_cast<QTabBar*>(control)))
                usable << control;

        switch (pick(7)) {
        case 0: // a click somewhere on a control
            if (!usable.isEmpty()) {
                QWidget* target = usable[pick(static_cast<int>(usable.size()))];
                if (auto* tabs = qobject_cast<QTabBar*>(target))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pick(tabs->count())).center());
                else
                    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
            }
            break;
        case 1: // typing
            if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window) {
                if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
                    edit->selectAll();
                typeText(focus, kTexts[pick(static_cast<int>(kTexts.size()))]);
            }
            break;
        case 2: // focus moves
            if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window)
                QTest::keyClick(focus, pick(2) ? Qt::Key_Tab : Qt::Key_Backtab);
            break;
        case 3: // keyboard choice in a drop-down
            if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()))
                QTest::keyClick(combo, pick(2) ? Qt::Key_Down : Qt::Key_Up);
            break;
        case 4: { // a menu command
            QList<QAction*> actions;
            for (QAction* action : window->findChildren<QAction*>())
                if (!action->isSeparator() && !action->menu() && !action->objectName().isEmpty())
                    actions << action;
            if (!actions.isEmpty())
                actions[pick(static_cast<int>(actions.size()))]->trigger();
            break;
        }
        case 5: // closing the window
            if (pick(4) == 0)
                window->close();
            break;
        case 6: // the Calculate buttons, to give the flows many chances
            if (calculator->isVisible())
                for (const char* button : {"Button1", "Button2", "Button3"})
                    if (pick(2))
                        if (auto* b = calculator->findChild<QAbstractButton*>(QString::fromLatin1(button));
                            b && b->isVisible())
                            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
        QCoreApplication::processEvents();

        // Exit ends the program; the walk carries on as a fresh start would.
        if (platform::application::terminated()) {
            platform::application::resetForTesting();
            platform::application::setMainForm(set.StartUpForm);
            for (platform::Form* form : visibleForms())
                form->Hide();
            set.StartUpForm->Show();
        }
        for (const char* field : kResultFields) {
            const QString text = resultText(calculator, field);
            EXPECT_FALSE(text.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << field << " after event " << event;
            EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << field << " after event " << event;
            EXPECT_TRUE(kNumberForm.match(text).hasMatch()) << field << " shows " << text.toStdString();
        }
        // Whatever the walk did, every text the program shows is drawn whole (typed text may scroll).
        for (platform::Form* form : visibleForms()) {
            const QStringList cut = clippedTexts(form, ClipCheckOptions{.skipEditableFields = true});
            EXPECT_TRUE(cut.isEmpty()) << "after event " << event << ":\n" << cut.join('\n').toStdString();
        }
    }
    QMap<QString, int> kinds;
    for (const QString& message : errors) {
        EXPECT_FALSE(message.isEmpty());
        ++kinds[message.left(60)];
    }
    if (qEnvironmentVariableIsSet("VELTRIX_WALK_VERBOSE"))
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
            std::printf("%6d  %s\n", kind.value(), qPrintable(kind.key()));
    std::printf("%d events, %lld errors shown in the error box; events per window:", events,
                static_cast<long long>(errors.size()));
    for (auto visit = visits.begin(); visit != visits.end(); ++visit)
        std::printf(" %s %d", qPrintable(visit.key()), visit.value());
    std::printf("\n");
    // A walk that never left the start window would prove nothing.
    EXPECT_GE(visits.size(), 5);
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
