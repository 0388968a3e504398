#include "ui/shell/windowset.h"

#include "ui/calculator/calculator.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"

#include "content/content.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <array>

namespace ui {

namespace {

WindowSet* g_current = nullptr;

// The windows, in the order they are created; the first is the main window.
using Maker = void (*)(WindowSet&);
constexpr Maker kCreationOrder[] = {
    [](WindowSet& set) { set.StartUpForm = new TStartUpForm; },
    [](WindowSet& set) { set.Calculator = new TCalculator; },
    [](WindowSet& set) { set.AboutBox = new TAboutBox; },
    [](WindowSet& set) { set.StavoForm = new TSpecificationForm(specificationWindows()[0]); },
    [](WindowSet& set) { set.ProductForm = new TProductForm; },
    [](WindowSet& set) { set.QZRRUMAForm = new TSpecificationForm(specificationWindows()[1]); },
    [](WindowSet& set) { set.QZRTALNOForm = new TSpecificationForm(specificationWindows()[2]); },
    [](WindowSet& set) { set.SeriesMirelForm = new TSpecificationForm(specificationWindows()[3]); },
    [](WindowSet& set) { set.RequestForm = new TRequestForm; },
    [](WindowSet& set) { set.TheoryForm = new TTheoryForm; },
};

std::array<platform::Form*, 10> formsOf(const WindowSet& set)
{
    return {set.StartUpForm, set.Calculator,   set.AboutBox,        set.StavoForm,   set.ProductForm,
            set.QZRRUMAForm, set.QZRTALNOForm, set.SeriesMirelForm, set.RequestForm, set.TheoryForm};
}

} // namespace

WindowSetOwner::WindowSetOwner()
    : m_set(std::make_unique<WindowSet>())
{
    Q_ASSERT(!g_current);
    for (const Maker make : kCreationOrder)
        make(*m_set);
    platform::application::setMainForm(m_set->StartUpForm);
    g_current = m_set.get();
}

WindowSetOwner::~WindowSetOwner()
{
    g_current = nullptr;
    // The main window goes last, as the application object would end it.
    auto forms = formsOf(*m_set);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
}

WindowSet& WindowSetOwner::windows()
{
    return *m_set;
}

WindowSet* windows()
{
    return g_current;
}

void showInstead(platform::Form* self, platform::Form* target)
{
    if (!target)
        return;
    target->Show();
    self->Hide();
}

int runProgram(QApplication& app)
{
    QApplication::setWindowIcon(QIcon(content::picture(QStringLiteral("icon.ico"))));
    // A system without a configured locale reports the C locale, whose numbers and currency have no
    // separators or symbol; the program's number texts are then written and read as in US English.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the program's own protocol ends it: Terminate, or closing the start window.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::showKeyboardFocus();

    WindowSetOwner owner;
    owner.windows().StartUpForm->Show();
    return app.exec();
}

} // namespace ui
