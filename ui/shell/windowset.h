#pragma once

// The window set: the ten windows, created once at start-up, held by id (ui/routes.h); and the
// start-up of the program. The windows reach each other only through the routes.

#include "ui/routes.h"

#include <array>
#include <memory>

class QApplication;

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
};

// Creates the ten windows, invisible, and makes the start window the main window. The set lives
// until the returned owner is destroyed. Only one set exists at a time.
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
