#pragma once

// The windows (ui/): one class per window, each built on platform::Form.
//   ui/calculator/  TCalculator, the calculator with its Efficiency, Fuel Cost, What If and
//                   Assumptions pages
//   ui/shell/       start-up and navigation (this file), TStartUpForm, TAboutBox, TProductForm,
//                   TSpecificationForm (the four analyzer windows), TRequestForm, TTheoryForm
// Windows reach each other through the one WindowSet, created once at start-up.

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

// The ten windows of the program, created once, in this order; the first is the main window.
struct WindowSet {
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

// The current window set; the windows' navigation handlers reach their targets through it.
// Null while no set exists (a window created on its own in a test).
WindowSet* windows();

// The window of the current set that member names, or null while no set exists.
template <typename Window> Window* windowOf(Window* WindowSet::*member)
{
    WindowSet* set = windows();
    return set ? set->*member : nullptr;
}

// A route from one window to another: Show(target), then Hide(self), in that order, so that a window
// of the set stays on screen throughout. Without a target (no set) the route leads nowhere.
void showInstead(platform::Form* self, platform::Form* target);

// Start-up as the program runs it: fonts and locale, the window set, the start window shown,
// the message loop until Terminate. Returns the exit code.
int runProgram(QApplication& app);

} // namespace ui
