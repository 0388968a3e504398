// The window set: the ten windows created at start-up, the routes between them, where a window is
// placed when it shows, and what it keeps between visits.
#include "tests/support/shell_fixture.h"
#include "tests/support/ui_fixture.h"

#include "ui/calculator/calculator.h"
#include "ui/charts/efficiency_chart.h"
#include "ui/kept_readings.h"
#include "ui/readings/readings.h"
#include "ui/shell/request.h"
#include "ui/shell/windowset.h"

#include "platform/controls.h"
#include "platform/form.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <ostream>
#include <string>

using testing_support::child;
using testing_support::Shell;

namespace {

TEST_F(Shell, start_up_creates_ten_hidden_windows_in_order_with_the_start_window_as_main_window)
{
    const QStringList order = {"StartUpForm", "Calculator",   "AboutBox",        "StavoForm",   "ProductForm",
                               "QZRRUMAForm", "QZRTALNOForm", "SeriesMirelForm", "RequestForm", "TheoryForm"};
    QStringList names;
    for (platform::Form* window : forms())
        names << (window ? window->objectName() : QStringLiteral("(missing)"));
    EXPECT_EQ(names, order);
    EXPECT_EQ(platform::application::mainForm(), set->StartUpForm);
    EXPECT_EQ(ui::windows(), set);
    EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("StartUpForm")});
}

TEST_F(Shell, start_up_makes_no_window_beside_the_calculator_and_opens_no_store)
{
    EXPECT_EQ(set->added->readings(), nullptr);
    EXPECT_EQ(set->added->chart(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<ui::TReadingsForm*>(top), nullptr);
        EXPECT_EQ(qobject_cast<ui::TEfficiencyChartForm*>(top), nullptr);
    }
}

TEST_F(Shell, the_calculator_asks_for_its_chart_and_readings_windows_by_signal_and_they_go_with_it)
{
    const QString store = tempDir.filePath(QStringLiteral("readings.sqlite"));
    ui::setKeptReadingsPathForTesting(store);
    set->Calculator->Show();
    set->Calculator->EfficiencyChart1Click();
    ui::TEfficiencyChartForm* chart = set->added->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    set->Calculator->Readings1Click();
    ui::TReadingsForm* readings = set->added->readings();
    ASSERT_NE(readings, nullptr);
    EXPECT_TRUE(readings->isVisible());
    EXPECT_TRUE(QFileInfo::exists(store)); // the readings window opened the store, not start-up
    // Asked for again, each is the one window it was.
    set->Calculator->EfficiencyChart1Click();
    set->Calculator->Readings1Click();
    EXPECT_EQ(set->added->chart(), chart);
    EXPECT_EQ(set->added->readings(), readings);
    set->Calculator->MainMenu2Click();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(readings->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    ui::setKeptReadingsPathForTesting({});
}

TEST(WindowSetLifetime, the_set_is_reachable_only_while_its_owner_lives)
{
    platform::application::resetForTesting();
    {
        ui::WindowSetOwner owner;
        EXPECT_EQ(ui::windows(), &owner.windows());
    }
    EXPECT_EQ(ui::windows(), nullptr);
    EXPECT_EQ(platform::application::mainForm(), nullptr);
}

struct Step {
    const char* window;
    const char* control;
};

struct Route {
    const char* name;
    Step reach[2]; // from the start window; unused steps have no window
    Step action;
    const char* leadsTo; // the one window on screen afterwards; null when the program ends
};

const Route kRoutes[] = {
    {"start_window_efficiency_calculator_shows_the_calculator", {}, {"StartUpForm", "BitBtn2"}, "Calculator"},
    {"start_window_products_button_shows_the_product_list", {}, {"StartUpForm", "BitBtn3"}, "ProductForm"},
    {"start_window_request_for_quote_shows_the_request_form", {}, {"StartUpForm", "BitBtn4"}, "RequestForm"},
    {"start_window_combustion_theory_shows_the_theory_window", {}, {"StartUpForm", "BitBtn5"}, "TheoryForm"},
    {"start_window_exit_ends_the_program", {}, {"StartUpForm", "BitBtn1"}, nullptr},
    {"closing_the_start_window_ends_the_program", {}, {"StartUpForm", "close"}, nullptr},
    {"calculator_main_menu_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_calculator_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "close"},
     "StartUpForm"},
    {"calculator_exit_ends_the_program_without_any_close_handler",
     {{"StartUpForm", "BitBtn2"}},
     {"Calculator", "menu:Exit1"},
     nullptr},
    {"product_list_stavo_button_shows_the_stavo_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn1"},
     "StavoForm"},
    {"product_list_ruma_button_shows_the_ruma_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn2"},
     "QZRRUMAForm"},
    {"product_list_talno_button_shows_the_talno_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn3"},
     "QZRTALNOForm"},
    {"product_list_mirel_button_shows_the_mirel_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn4"},
     "SeriesMirelForm"},
    {"product_list_main_menu_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "BitBtn5"},
     "StartUpForm"},
    {"product_list_main_menu_command_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_product_list_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "close"},
     "StartUpForm"},
    {"product_list_exit_ends_the_program_without_any_close_handler",
     {{"StartUpForm", "BitBtn3"}},
     {"ProductForm", "menu:Exit1"},
     nullptr},
    {"stavo_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn1"}},
     {"StavoForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_stavo_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn1"}},
     {"StavoForm", "close"},
     "ProductForm"},
    {"ruma_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn2"}},
     {"QZRRUMAForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_ruma_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn2"}},
     {"QZRRUMAForm", "close"},
     "ProductForm"},
    {"talno_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn3"}},
     {"QZRTALNOForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_talno_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn3"}},
     {"QZRTALNOForm", "close"},
     "ProductForm"},
    {"mirel_window_return_button_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn4"}},
     {"SeriesMirelForm", "BitBtn1"},
     "ProductForm"},
    {"closing_the_mirel_window_shows_the_product_list",
     {{"StartUpForm", "BitBtn3"}, {"ProductForm", "BitBtn4"}},
     {"SeriesMirelForm", "close"},
     "ProductForm"},
    {"request_form_main_menu_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "BitBtn1"},
     "StartUpForm"},
    {"request_form_main_menu_command_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "menu:MainMenu2"},
     "StartUpForm"},
    {"closing_the_request_form_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn4"}},
     {"RequestForm", "close"},
     "StartUpForm"},
    {"theory_window_return_button_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn5"}},
     {"TheoryForm", "BitBtn1"},
     "StartUpForm"},
    {"closing_the_theory_window_returns_to_the_start_window",
     {{"StartUpForm", "BitBtn5"}},
     {"TheoryForm", "close"},
     "StartUpForm"},
};

void PrintTo(const Route& route, std::ostream* os)
{
    *os << route.name;
}

class RouteTable : public Shell, public ::testing::WithParamInterface<Route> {};

TEST_P(RouteTable, leads_where_it_should_with_one_window_on_screen)
{
    const Route& route = GetParam();
    for (const Step& step : route.reach) {
        if (!step.window)
            break;
        ASSERT_NO_FATAL_FAILURE(perform(step.window, step.control));
        ASSERT_EQ(visibleWindows().size(), 1) << "after " << step.window << " " << step.control;
    }
    ASSERT_NO_FATAL_FAILURE(perform(route.action.window, route.action.control));
    if (route.leadsTo) {
        EXPECT_FALSE(platform::application::terminated());
        EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(route.leadsTo)});
    } else {
        EXPECT_TRUE(platform::application::terminated());
        // No close handler ran on the way out, so no window was shown or hidden.
        EXPECT_EQ(visibleWindows(), QStringList{QString::fromLatin1(route.action.window)});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, RouteTable, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

TEST_F(Shell, a_window_is_centred_on_its_first_show_and_stays_where_the_user_moved_it)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    perform("StartUpForm", "BitBtn3");
    platform::Form* products = set->ProductForm;
    const QRect frame = products->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));

    products->move(13, 17);
    const QPoint moved = products->pos();
    perform("ProductForm", "BitBtn5");
    perform("StartUpForm", "BitBtn3");
    EXPECT_EQ(products->pos(), moved);
}

TEST_F(Shell, a_window_taller_than_the_screen_is_placed_at_the_top_edge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    perform("StartUpForm", "BitBtn4");
    platform::Form* request = set->RequestForm;
    ASSERT_GT(request->designedClientSize().height() + request->menuBar()->height(), screen.height())
        << "the request form fits the test screen (see main)";
    const QRect frame = request->frameGeometry();
    EXPECT_EQ(frame.top(), screen.top());
    EXPECT_EQ(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
}

TEST_F(Shell, windows_keep_what_the_user_left_in_them_between_visits)
{
    perform("StartUpForm", "BitBtn4");
    auto* name = child<platform::EditField>(set->RequestForm, "Edit1");
    auto* probe = child<platform::RadioGroup>(set->RequestForm, "ProbeLength");
    QTest::keyClicks(name, QStringLiteral("Ada Byron"));
    QTest::mouseClick(child<QRadioButton>(set->RequestForm, "ProbeLength_3"), Qt::LeftButton);
    perform("RequestForm", "close");
    perform("StartUpForm", "BitBtn4");
    EXPECT_EQ(name->text(), QStringLiteral("Ada Byron"));
    EXPECT_EQ(probe->itemIndex(), 3);
}

} // namespace
