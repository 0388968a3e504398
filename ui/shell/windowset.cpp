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

namespace ui {

namespace {

WindowSet* g_current = nullptr;

// Creates a window as the one of that id, and keeps it under its class too.
template <typename Window, typename... Arguments>
void create(WindowSet& set, WindowId id, Window* WindowSet::*typed, const Arguments&... arguments)
{
    auto* window = new Window(arguments...);
    Q_ASSERT(window->objectName().toStdString() == windowName(id));
    set.*typed = window;
    set.byId[static_cast<size_t>(id)] = window;
}

// In the order of the ids: the first window created is the main window.
void createWindows(WindowSet& set)
{
    using enum WindowId;
    const auto& sheets = specificationWindows();
    create(set, StartUpForm, &WindowSet::StartUpForm);
    create(set, Calculator, &WindowSet::Calculator);
    create(set, AboutBox, &WindowSet::AboutBox);
    create(set, StavoForm, &WindowSet::StavoForm, sheets[0]);
    create(set, ProductForm, &WindowSet::ProductForm);
    create(set, QZRRUMAForm, &WindowSet::QZRRUMAForm, sheets[1]);
    create(set, QZRTALNOForm, &WindowSet::QZRTALNOForm, sheets[2]);
    create(set, SeriesMirelForm, &WindowSet::SeriesMirelForm, sheets[3]);
    create(set, RequestForm, &WindowSet::RequestForm);
    create(set, TheoryForm, &WindowSet::TheoryForm);
}

} // namespace

WindowSetOwner::WindowSetOwner()
    : m_set(std::make_unique<WindowSet>())
{
    Q_ASSERT(!g_current);
    createWindows(*m_set);
    platform::application::setMainForm(m_set->form(WindowId::StartUpForm));
    g_current = m_set.get();
}

WindowSetOwner::~WindowSetOwner()
{
    g_current = nullptr;
    // The main window goes last, as the application object would end it.
    for (auto it = m_set->byId.rbegin(); it != m_set->byId.rend(); ++it)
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
    owner.windows().form(WindowId::StartUpForm)->Show();
    return app.exec();
}

} // namespace ui
