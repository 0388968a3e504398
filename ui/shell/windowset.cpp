#include "ui/shell/windowset.h"

#include "ui/calculator/calculator.h"
#include "ui/charts/efficiency_chart.h"
#include "ui/emissions/emissions.h"
#include "ui/readings/readings.h"
#include "ui/shell/about.h"
#include "ui/shell/products.h"
#include "ui/shell/request.h"
#include "ui/shell/specification.h"
#include "ui/shell/startup.h"
#include "ui/shell/theory.h"

#include "content/content.h"
#include "platform/controls.h"
#include "platform/errorbox.h"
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

// What the calculator asks of the windows beside it, and what they follow of it. A store that fails
// is said in the error box, as the calculator's own handlers say it.
AddedWindows::AddedWindows(TCalculator& calculator)
    : m_calculator(calculator)
    , m_context(std::make_unique<QObject>())
{
    QObject* context = m_context.get();
    QObject::connect(&calculator, &TCalculator::readingsWanted, context,
                     [this] { platform::guarded([this] { readingsWindow().showRead(); }); });
    QObject::connect(&calculator, &TCalculator::readingSaved, context, [this] {
        if (m_readings)
            platform::guarded([this] { m_readings->refresh(); });
    });
    QObject::connect(&calculator, &TCalculator::chartWanted, context, [this] {
        TEfficiencyChartForm& chart = chartWindow();
        chart.follow(m_calculator.model());
        chart.show();
        chart.raise();
        chart.activateWindow();
    });
    // The chart follows every calculation of an efficiency while it is on screen.
    QObject::connect(&calculator, &TCalculator::calculated, context, [this] {
        if (m_chart && m_chart->isVisible())
            m_chart->follow(m_calculator.model());
    });
    QObject::connect(&calculator, &TCalculator::emissionsWanted, context, [this] {
        TEmissionsForm& emissions = emissionsWindow();
        emissions.follow(m_calculator.model());
        emissions.show();
        emissions.raise();
        emissions.activateWindow();
    });
    // The emissions follow every step that writes them: each Calculate Efficiency, Clear Form, a
    // change of fuel (the reference oxygen), a kept reading opened.
    QObject::connect(&calculator, &TCalculator::emissionsWritten, context, [this] {
        if (m_emissions)
            m_emissions->follow(m_calculator.model());
    });
    QObject::connect(&calculator, &TCalculator::closing, context, [this] {
        if (m_emissions)
            m_emissions->close();
        if (m_chart)
            m_chart->close();
        if (m_readings)
            m_readings->close();
    });
}

AddedWindows::~AddedWindows() = default;

// A reading opened in the readings window goes into the calculator.
TReadingsForm& AddedWindows::readingsWindow()
{
    if (!m_readings) {
        m_readings = std::make_unique<TReadingsForm>();
        QObject::connect(m_readings.get(), &TReadingsForm::readingOpened, m_context.get(),
                         [this](const OpenedReading& opened) {
                             platform::guarded([this, &opened] { m_calculator.openReading(opened); });
                         });
    }
    return *m_readings;
}

TEmissionsForm& AddedWindows::emissionsWindow()
{
    if (!m_emissions)
        m_emissions = std::make_unique<TEmissionsForm>();
    return *m_emissions;
}

TEfficiencyChartForm& AddedWindows::chartWindow()
{
    if (!m_chart)
        m_chart = std::make_unique<TEfficiencyChartForm>();
    return *m_chart;
}

WindowSetOwner::WindowSetOwner()
    : m_set(std::make_unique<WindowSet>())
{
    Q_ASSERT(!g_current);
    createWindows(*m_set);
    m_set->added = std::make_unique<AddedWindows>(*m_set->Calculator);
    platform::application::setMainForm(m_set->form(WindowId::StartUpForm));
    g_current = m_set.get();
}

WindowSetOwner::~WindowSetOwner()
{
    g_current = nullptr;
    m_set->added.reset();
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
