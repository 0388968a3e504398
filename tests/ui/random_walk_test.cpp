// A seeded, bounded random walk over every window: clicks, typed and pasted text, focus moves, tab
// switches, menu commands and closes. The texts are generated from the seed: numbers with the
// separators of several locales, exponents, huge numbers, non-Latin digits and scripts, markup,
// control characters and very long pastes. After every event exactly one window is visible, no
// result shows anything but a number of the current locale in its form, and every error has gone to
// the error box. VELTRIX_WALK_EVENTS and VELTRIX_WALK_SEED change the walk; VELTRIX_WALK_LOCALE
// (a locale name such as de_DE) sets the program's number locale.
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "fuzz/shown_number.h"
#include "platform/form.h"
#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/startup.h"
#include "ui/shell/windowset.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <random>

using namespace testing_support;

namespace {

// Texts of the kinds users type and paste, drawn from the walk's own random source so that a seed
// replays the same walk.
class TextMaker {
public:
    explicit TextMaker(std::mt19937& random)
        : m_random(random)
    {
    }

    QString next()
    {
        switch (pick(14)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: // a reading as the user means it, so that the flows often get through
            return plausible();
        case 6:
        case 7:
            return number();
        case 8: // far beyond any field's range, or beyond the extended range itself
            return pick(2) ? QString(100 + pick(900), QLatin1Char('9'))
                           : QStringLiteral("1e%1").arg(pick(2) ? 308 + pick(5000) : -(40 + pick(5000)));
        case 9:
            return nonLatin();
        case 10:
            return markup();
        case 11:
            return controls();
        case 12: // the words the walk's selectors and fields also see
            return QStringList{QStringLiteral("inf"), QStringLiteral("NaN"),       QStringLiteral("Coal"),
                               QStringLiteral("ppm"), QStringLiteral("Degrees C"), QString()}[pick(6)];
        default: // a very long paste, repeated from a short piece
            return number().repeated(1000 + pick(3000)).left(5000 + pick(25000));
        }
    }

    int pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

private:
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + pick(10));
        return text;
    }

    // A number of one to four digits, with the current locale's decimal separator.
    QString plausible()
    {
        QString text = QString::number(1 + pick(9)) + digits(pick(4));
        if (pick(2))
            text += QLocale().decimalPoint() + digits(1 + pick(2));
        return text;
    }

    // Digits with the decimal and group separators of several locales, a sign and an exponent.
    QString number()
    {
        static const QStringList points = {QStringLiteral("."), QStringLiteral(","), QStringLiteral("\u066B")};
        static const QStringList groups = {QStringLiteral(","),      QStringLiteral("."),      QStringLiteral(" "),
                                           QStringLiteral("\u202F"), QStringLiteral("\u066C"), QStringLiteral("'")};
        QString text = QStringList{QString(), QString(), QStringLiteral("-"), QStringLiteral("+")}[pick(4)];
        text += digits(1 + pick(4));
        if (pick(4) == 0)
            text += groups[pick(static_cast<int>(groups.size()))] + digits(3);
        if (pick(2))
            text += points[pick(static_cast<int>(points.size()))] + digits(pick(4));
        if (pick(5) == 0)
            text += QStringList{QStringLiteral("e"), QStringLiteral("E")}[pick(2)] +
                    QStringList{QString(), QStringLiteral("-"), QStringLiteral("+")}[pick(3)] +
                    QString::number(pick(400));
        if (pick(8) == 0)
            text = QStringLiteral(" ") + text + QStringLiteral("\t");
        return text;
    }

    QString nonLatin()
    {
        QString text;
        const int length = 1 + pick(12);
        const char16_t base = std::array<char16_t, 4>{u'\u0660', u'\u06F0', u'\u0966', u'\uFF10'}[pick(4)];
        for (int i = 0; i < length; ++i) {
            switch (pick(4)) {
            case 0: // Arabic-Indic, extended Arabic-Indic, Devanagari or full-width digits
                text += QChar(base + pick(10));
                break;
            case 1:
                text += QChar(0x4E00 + pick(0x5000)); // CJK
                break;
            case 2:
                text += QChar(0x0627 + pick(26)); // Arabic letters
                break;
            default:
                text += QChar(0x03B1 + pick(24)); // Greek
                break;
            }
        }
        return text;
    }

    QString markup()
    {
        static const QStringList pieces = {QStringLiteral("<b>x</b>"),
                                           QStringLiteral("&amp;"),
                                           QStringLiteral("<br>"),
                                           QStringLiteral("<img src=\"x\">"),
                                           QStringLiteral("</table>"),
                                           QStringLiteral("&lt;i&gt;"),
                                           QStringLiteral("<font color=red>9</font>")};
        QString text;
        for (int i = 1 + pick(3); i > 0; --i)
            text += pieces[pick(static_cast<int>(pieces.size()))] + number();
        return text;
    }

    QString controls()
    {
        QString text = number();
        for (int i = 1 + pick(4); i > 0; --i) {
            const int at = pick(static_cast<int>(text.size()) + 1);
            const int code = pick(3) ? pick(32) : QList<int>{0x7F, 0x85, 0x200B, 0x202E, 0xFEFF}[pick(5)];
            text.insert(at, QChar(static_cast<char16_t>(code)));
        }
        return text;
    }

    std::mt19937& m_random;
};

// Types any text as key presses, one character (not one UTF-16 unit) a key; QTest's own typing
// knows only ASCII. Long texts are pasted instead, as a user would.
void typeText(QWidget* widget, const QString& text)
{
    if (text.size() > 200) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80 && std::isalnum(static_cast<int>(c)))
            QTest::keyClick(widget, static_cast<char>(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// The fields that only the flows write, each holding a number in one of the three forms.
struct ResultField {
    const char* name;
    shown::Form form;
};
constexpr ResultField kResultFields[] = {
    {"Efficiency", shown::Form::Fixed},         {"NewEfficiency", shown::Form::Fixed},
    {"FuelPerYear", shown::Form::Number},       {"NewFuel", shown::Form::Number},
    {"WhatIfConsumption", shown::Form::Number}, {"AnnualFuelCost", shown::Form::Currency},
    {"NewCost", shown::Form::Currency},         {"Savings", shown::Form::Currency},
    {"WhatIfCost", shown::Form::Currency},
};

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
        qEnvironmentVariableIsSet("VELTRIX_WALK_EVENTS") ? qEnvironmentVariableIntValue("VELTRIX_WALK_EVENTS") : 1000;
    const unsigned seed =
        qEnvironmentVariableIsSet("VELTRIX_WALK_SEED") ? qEnvironmentVariableIntValue("VELTRIX_WALK_SEED") : 20261215u;
    if (!qEnvironmentVariableIsEmpty("VELTRIX_WALK_LOCALE"))
        QLocale::setDefault(QLocale(qEnvironmentVariable("VELTRIX_WALK_LOCALE")));
    const QLocale locale;
    printToPdf(); // printing commands go to a file, not to the printer
    std::mt19937 random(seed);
    TextMaker texts(random);
    const auto pick = [&](int count) { return texts.pick(count); };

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
    QSet<QString> resultsShown; // distinct non-empty result texts: the number checks had something to check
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

        switch (pick(11)) {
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
                typeText(focus, texts.next());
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
        case 6:
        case 7: // the Calculate buttons, to give the flows many chances
            if (calculator->isVisible())
                for (const char* button : {"Button1", "Button2", "Button3"})
                    if (pick(2))
                        if (auto* b = calculator->findChild<QAbstractButton*>(QString::fromLatin1(button));
                            b && b->isVisible())
                            QTest::mouseClick(b, Qt::LeftButton);
            break;
        default: { // filling in a field: click into it, replace its text, leave it with Tab
            QList<QLineEdit*> fields;
            for (QWidget* control : usable)
                if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->isReadOnly())
                    fields << edit;
            // Often the field whose text the last error quoted, as a user answers the error box.
            QList<QLineEdit*> named;
            for (QLineEdit* edit : fields)
                if (lastError().startsWith(QLatin1Char('\'') + edit->text() + QLatin1String("' ")))
                    named << edit;
            if (!named.isEmpty() && pick(4) != 0)
                fields = named;
            if (!fields.isEmpty()) {
                QLineEdit* field = fields[pick(static_cast<int>(fields.size()))];
                QTest::mouseClick(field, Qt::LeftButton);
                if (QApplication::focusWidget() == field) { // a failed check of the field left may keep the focus
                    field->selectAll();
                    typeText(field, texts.next());
                    QTest::keyClick(field, Qt::Key_Tab);
                }
            }
            break;
        }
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
        for (const ResultField& field : kResultFields) {
            const QString text = resultText(calculator, field.name);
            EXPECT_FALSE(text.contains(QLatin1String("inf"), Qt::CaseInsensitive))
                << field.name << " after event " << event;
            EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
                << field.name << " after event " << event;
            if (!text.isEmpty())
                resultsShown.insert(text);
            QString why;
            EXPECT_TRUE(text.isEmpty() || shown::read(text, locale, field.form, &why))
                << field.name << " shows \"" << text.toStdString() << "\" in " << locale.name().toStdString() << ": "
                << why.toStdString() << " (after event " << event << ")";
        }
        // Whatever the walk did, every text the program shows is drawn whole (typed text may scroll).
        for (platform::Form* form : visibleForms()) {
            const QStringList cut = clippedTexts(form, ClipCheckOptions{.skipEditableFields = true});
            EXPECT_TRUE(cut.isEmpty()) << "after event " << event << ":\n" << cut.join('\n').toStdString();
        }
        if (HasFailure()) // the first broken invariant says it all; the events after it repeat it
            break;
    }
    QMap<QString, int> kinds;
    for (const QString& message : errors) {
        EXPECT_FALSE(message.isEmpty());
        ++kinds[message.left(60)];
    }
    if (qEnvironmentVariableIsSet("VELTRIX_WALK_VERBOSE"))
        for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
            std::printf("%6d  %s\n", kind.value(), qPrintable(kind.key()));
    std::printf("%d events in %s, %lld errors shown in the error box; events per window:", events,
                qPrintable(locale.name()), static_cast<long long>(errors.size()));
    for (auto visit = visits.begin(); visit != visits.end(); ++visit)
        std::printf(" %s %d", qPrintable(visit.key()), visit.value());
    std::printf("; %lld distinct results shown\n", static_cast<long long>(resultsShown.size()));
    // A walk that never left the start window, or never got a result, would prove nothing.
    EXPECT_GE(resultsShown.size(), 1) << "no result was ever shown: the number checks had nothing to check";
    EXPECT_GE(visits.size(), 5);
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
