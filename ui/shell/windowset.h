#pragma once

// The window set: the ten windows, created once at start-up, held by id (ui/routes.h); the windows
// added beside the calculator (the readings window and the efficiency chart), made when first asked
// for; and the start-up of the program. The ten windows reach each other only through the routes;
// the calculator and the added windows by their signals, which only the window set connects
// (windowset.cpp), so that no window includes another.

#include "ui/routes.h"

#include <array>
#include <memory>

class QApplication;
class QObject;

namespace platform {
class Form;
}

namespace ui {

class TStartUpForm;
class TCalculator;
class TAboutBox;
class TProductForm;
class TSpecificationForm;
class TRequestForm;
class TTheoryForm;
class TReadingsForm;
class TEfficiencyChartForm;
class TEmissionsForm;

// The windows added beside a calculator: the readings window, the efficiency chart and the
// emissions, each made
// when the calculator first asks for it and connected to it by their signals. They go with it.
class AddedWindows {
public:
    explicit AddedWindows(TCalculator& calculator);
    ~AddedWindows();
    AddedWindows(const AddedWindows&) = delete;
    AddedWindows& operator=(const AddedWindows&) = delete;

    // The windows, null until first asked for.
    TReadingsForm* readings() const { return m_readings.get(); }
    TEfficiencyChartForm* chart() const { return m_chart.get(); }
    TEmissionsForm* emissions() const { return m_emissions.get(); }

private:
    TReadingsForm& readingsWindow();
    TEfficiencyChartForm& chartWindow();
    TEmissionsForm& emissionsWindow();

    TCalculator& m_calculator;
    std::unique_ptr<TReadingsForm> m_readings;
    std::unique_ptr<TEfficiencyChartForm> m_chart;
    std::unique_ptr<TEmissionsForm> m_emissions;
    // The context of the connections, so that none outlives this.
    std::unique_ptr<QObject> m_context;
};

// The ten windows of the program, created once, in the order of their ids.
struct WindowSet {
    platform::Form* form(WindowId id) const { return byId[static_cast<size_t>(id)]; }
    std::array<platform::Form*, kWindowCount> byId{};

    // The same windows by their classes, for code that needs a window's own members, such as tests.
    TStartUpForm* StartUpForm = nullptr;
    TCalculator* Calculator = nullptr;
    TAboutBox* AboutBox = nullptr;
    TSpecificationForm* StavoForm = nullptr;
    TProductForm* ProductForm = nullptr;
    TSpecificationForm* QZRRUMAForm = nullptr;
    TSpecificationForm* QZRTALNOForm = nullptr;
    TSpecificationForm* SeriesMirelForm = nullptr;
    TRequestForm* RequestForm = nullptr;
    TTheoryForm* TheoryForm = nullptr;

    // The windows added beside the calculator.
    std::unique_ptr<AddedWindows> added;
};

// Creates the ten windows, invisible, connects the calculator to the windows added beside it, and
// makes the start window the main window; no added window is made and no store opened yet. The set
// lives until the returned owner is destroyed. Only one set exists at a time.
class WindowSetOwner {
public:
    WindowSetOwner();
    ~WindowSetOwner();
    WindowSetOwner(const WindowSetOwner&) = delete;
    WindowSetOwner& operator=(const WindowSetOwner&) = delete;
    WindowSet& windows();

private:
    std::unique_ptr<WindowSet> m_set;
};

// The current window set, where the routes find their targets. Null while no set exists (a window
// created on its own in a test).
WindowSet* windows();

// Start-up as the program runs it: fonts and locale, the window set, the start window shown,
// the message loop until Terminate. Returns the exit code.
int runProgram(QApplication& app);

} // namespace ui
