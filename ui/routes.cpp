#include "ui/routes.h"

#include "ui/shell/windowset.h"

#include "platform/form.h"

#include <QString>

#include <array>
#include <stdexcept>

namespace ui {

namespace {

using enum WindowId;
using enum Move;

constexpr std::array<std::string_view, kWindowCount> kNames = {
    "StartUpForm", "Calculator",   "AboutBox",        "StavoForm",   "ProductForm",
    "QZRRUMAForm", "QZRTALNOForm", "SeriesMirelForm", "RequestForm", "TheoryForm",
};

// One row per route: the window, the handler that follows it, what it does, and where it leads.
constexpr Route kRoutes[] = {
    {StartUpForm, "SpeedButton1Click", ShowInstead, Calculator},
    {StartUpForm, "BitBtn3Click", ShowInstead, ProductForm},
    {StartUpForm, "BitBtn4Click", ShowInstead, RequestForm},
    {StartUpForm, "BitBtn5Click", ShowInstead, TheoryForm},
    {StartUpForm, "SpeedButton3Click", Terminate},

    {Calculator, "MainMenu2Click", Close},
    {Calculator, "Exit1Click", Terminate},
    {Calculator, "About1Click", ShowModal, AboutBox},
    {Calculator, "FormClose", ReturnTo, StartUpForm},

    {ProductForm, "BitBtn1Click", ShowInstead, StavoForm},
    {ProductForm, "BitBtn2Click", ShowInstead, QZRRUMAForm},
    {ProductForm, "BitBtn3Click", ShowInstead, QZRTALNOForm},
    {ProductForm, "BitBtn4Click", ShowInstead, SeriesMirelForm},
    {ProductForm, "BitBtn5Click", Close},
    {ProductForm, "Exit1Click", Terminate},
    {ProductForm, "About1Click", ShowModal, AboutBox},
    {ProductForm, "FormClose", ReturnTo, StartUpForm},

    {StavoForm, "BitBtn1Click", ShowThenClose, ProductForm},
    {StavoForm, "FormClose", ReturnTo, ProductForm},
    {QZRRUMAForm, "BitBtn1Click", ShowThenClose, ProductForm},
    {QZRRUMAForm, "FormClose", ReturnTo, ProductForm},
    {QZRTALNOForm, "BitBtn1Click", ShowThenClose, ProductForm},
    {QZRTALNOForm, "FormClose", ReturnTo, ProductForm},
    {SeriesMirelForm, "BitBtn1Click", ShowThenClose, ProductForm},
    {SeriesMirelForm, "FormClose", ReturnTo, ProductForm},

    {RequestForm, "BitBtn1Click", ShowInstead, StartUpForm},
    {RequestForm, "FormClose", ReturnTo, StartUpForm},

    {TheoryForm, "BitBtn1Click", ShowInstead, StartUpForm},
    {TheoryForm, "FormClose", ReturnTo, StartUpForm},
};

const Route& routeOf(WindowId from, std::string_view trigger)
{
    for (const Route& route : kRoutes)
        if (route.from == from && route.trigger == trigger)
            return route;
    throw std::logic_error("no route for " + std::string(windowName(from)) + " " + std::string(trigger));
}

// The route's target in the current window set; null while there is no set.
platform::Form* targetOf(const Route& route)
{
    WindowSet* set = windows();
    return set && route.to ? set->form(*route.to) : nullptr;
}

} // namespace

std::string_view windowName(WindowId id)
{
    return kNames[static_cast<size_t>(id)];
}

std::optional<WindowId> windowNamed(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<WindowId>(i);
    return std::nullopt;
}

std::span<const Route> routes()
{
    return kRoutes;
}

void follow(platform::Form* window, std::string_view trigger)
{
    const QByteArray name = window->objectName().toUtf8();
    const std::optional<WindowId> from = windowNamed(std::string_view(name.constData(), name.size()));
    if (!from)
        throw std::logic_error("not a window of the set: " + name.toStdString());
    const Route& route = routeOf(*from, trigger);
    platform::Form* target = targetOf(route);
    switch (route.move) {
    case ShowInstead:
        if (target) {
            target->Show();
            window->Hide();
        }
        return;
    case ShowThenClose:
        if (target)
            target->Show();
        window->Close();
        return;
    case Close:
        window->Close();
        return;
    case ShowModal:
        if (target)
            target->ShowModal();
        return;
    case Terminate:
        platform::application::Terminate();
        return;
    case ReturnTo:
        if (target)
            target->Show();
        return;
    }
}

} // namespace ui
