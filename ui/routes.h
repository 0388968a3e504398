#pragma once

// The windows (ui/): the ten designed windows, each built on platform::Form from a table of rows
// (platform/rows.h) at designed pixel positions, styled by one look module and led to the others by
// one table of routes; and the windows added since beside the calculator, laid out by Qt's layouts.
//   ui/look.h           colours, the window caption, fonts and the styles rows share
//   ui/routes.h         the ten windows by id, and every route between them (this file)
//   ui/kept_readings.h  the store of kept readings the windows share, opened when first used
//   ui/calculator/      TCalculator, the calculator with its Efficiency, Fuel Cost, What If and
//                       Assumptions pages, Save Reading (its own map: calculator.h)
//   ui/shell/           the window set and start-up (windowset.h), which also makes the added
//                       windows and connects them to the calculator; TStartUpForm, TAboutBox,
//                       TProductForm, TSpecificationForm (the four analyzer windows), TRequestForm,
//                       TTheoryForm
//   ui/readings/        TReadingsForm, the kept readings with their trend, and TImportLogDialog
//                       (its own map: readings.h)
//   ui/charts/          TEfficiencyChartForm, the efficiency chart window
//   ui/emissions/       TEmissionsForm, the gases measured and the emissions worked out from them
//   ui/reports/         the documents the windows write: the calculator's report, the
//                       before-and-after report, the assumptions, the efficiency charts' data
// A control's facts stand in its row, in the createControls of its window. A route is one row of
// the table in routes.cpp; a window's handler follows it by name. The calculator and the added
// windows talk by signals that the window set connects. No window folder includes another's
// headers: only windowset.cpp, which creates the windows, includes them.

#include <optional>
#include <span>
#include <string_view>

namespace platform {
class Form;
}

namespace ui {

// The ten windows of the program, in the order they are created; the first is the main window.
enum class WindowId {
    StartUpForm,
    Calculator,
    AboutBox,
    StavoForm,
    ProductForm,
    QZRRUMAForm,
    QZRTALNOForm,
    SeriesMirelForm,
    RequestForm,
    TheoryForm,
};
inline constexpr int kWindowCount = 10;

// A window's instance name, which is also its object name.
std::string_view windowName(WindowId id);
std::optional<WindowId> windowNamed(std::string_view name);

// What following a route does; `from` is the window whose handler follows it.
enum class Move {
    ShowInstead,   // Show(to), then Hide(from), so that a window of the set stays on screen throughout
    ShowThenClose, // Show(to), then Close(from): the close handler's route shows `to` once more
    Close,         // Close(from): its close handler's route says where the user returns to
    ShowModal,     // ShowModal(to): `from` takes no input until `to` is dismissed
    Terminate,     // ends the program at once; no close handler runs on the way out
    ReturnTo,      // a close handler's route: Show(to); the closing window is hidden afterwards
};

struct Route {
    WindowId from;
    std::string_view trigger; // the handler of `from` that follows the route
    Move move;
    std::optional<WindowId> to = std::nullopt; // none for Close and Terminate
};

// Every route of the program. Closing the start window ends the program because it is the main
// window (platform::Form::Close), not by a route.
std::span<const Route> routes();

// Follows the route of `window`'s handler `trigger`; throws when the table has none, as that is a
// fault of the program. A window created on its own, with no window set, has nowhere to go: Close
// and Terminate still happen, the other moves do nothing.
void follow(platform::Form* window, std::string_view trigger);

} // namespace ui
