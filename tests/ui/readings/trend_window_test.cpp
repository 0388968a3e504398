// A boiler's trend in the real readings window, on a real store file: the chart drawn from the
// store's thinned figures at the chart's own width, the before and after readings marked, a change
// of range asking the store again, a point hovered and clicked leading to its reading in the list,
// and every text whole.
#include "tests/support/sample_readings.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/visible_text.h"

#include "ui/kept_readings.h"
#include "ui/readings/readings.h"
#include "ui/readings/trend.h"

#include "platform/chart.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>


using testing_support::child;

namespace {

class TrendWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ui::setKeptReadingsPathForTesting(tempDir.filePath(QStringLiteral("readings.sqlite")));
        boiler = testing_support::addSampleReadings(ui::keptReadings());
    }

    void TearDown() override
    {
        form.reset();
        ui::setKeptReadingsPathForTesting({});
        WindowTest::TearDown();
    }

    // The readings window on the named boiler, shown and drawn.
    void open(const QString& name = QStringLiteral("Boiler 2"))
    {
        form = std::make_unique<ui::TReadingsForm>();
        form->refresh();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* tree = child<QTreeWidget>(form.get(), "SitesTree");
        tree->setCurrentItem(tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).front());
        settle();
    }

    // Paints, and lets a change of the chart's width ask again.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            chart()->repaint();
            QApplication::processEvents();
        }
    }

    ui::TTrendPane* pane() { return child<ui::TTrendPane>(form.get(), "TrendPane"); }
    platform::ChartView* chart() { return child<platform::ChartView>(form.get(), "TrendChart"); }

    // The chart's line as the store's thinned figures of the pane's range and width give it, drawn
    // independently of the window: each column's low and high, in time order.
    std::vector<QPointF> expectedLine(store::Id boilerId, ui::TrendFigure figure)
    {
        const std::vector<store::TrendColumn> columns =
            ui::keptReadings().trendOf(boilerId, pane()->from(), pane()->to(), pane()->askedColumns());
        std::vector<QPointF> line;
        for (const store::TrendColumn& c : columns) {
            const store::TrendFigure& f = figure == ui::TrendFigure::Efficiency ? c.efficiency
                                          : figure == ui::TrendFigure::Oxygen   ? c.oxygen
                                                                                : c.flueTemperatureF;
            if (!f.low)
                continue;
            std::vector<store::TrendPoint> two{*f.low};
            if (f.high->id != f.low->id)
                two.push_back(*f.high);
            std::sort(two.begin(), two.end(), [](const store::TrendPoint& a, const store::TrendPoint& b) {
                return std::pair(a.takenUnix, a.id) < std::pair(b.takenUnix, b.id);
            });
            for (const store::TrendPoint& p : two)
                line.emplace_back(static_cast<double>(p.takenUnix), p.value);
        }
        return line;
    }

    std::unique_ptr<ui::TReadingsForm> form;
    store::Id boiler = 0;
};

double exactEfficiency(const store::Reading& r)
{
    return static_cast<double>(*model::plainValue(r.find("efficiency")->exact));
}

TEST_F(TrendWindowTest, the_chart_draws_the_stores_figures_of_the_whole_history_with_before_and_after_marked)
{
    open();
    // The whole history first: from the day of the first reading to that of the last.
    EXPECT_EQ(child<QDateEdit>(form.get(), "TrendFrom")->date(), QDate(2026, 10, 2));
    EXPECT_EQ(child<QDateEdit>(form.get(), "TrendTo")->date(), QDate(2026, 12, 15));
    // Asked at the width the plot has on the screen.
    EXPECT_EQ(pane()->askedColumns(), static_cast<int>(chart()->layout().plot.width()));
    EXPECT_GT(pane()->askedColumns(), 300);

    auto* figure = child<QComboBox>(form.get(), "TrendFigure");
    for (ui::TrendFigure f :
         {ui::TrendFigure::Efficiency, ui::TrendFigure::Oxygen, ui::TrendFigure::FlueGasTemperature}) {
        figure->setCurrentIndex(static_cast<int>(f));
        SCOPED_TRACE(figure->currentText().toStdString());
        const platform::ChartData& data = chart()->data();
        ASSERT_EQ(data.series.size(), 1u);
        EXPECT_EQ(data.series.front().points, expectedLine(boiler, f));
        // Four readings, each a column of its own: every one drawn, marked as a point.
        EXPECT_EQ(data.series.front().points.size(), 4u);
        EXPECT_TRUE(data.series.front().markEveryPoint);
        ASSERT_EQ(data.marks.size(), 2u);
        EXPECT_EQ(data.marks[0].label, "before");
        EXPECT_EQ(data.marks[1].label, "after");
    }
    // The readings' own figures, oldest first: the flue gas temperatures typed (degrees F) and the
    // exact efficiencies the calculator kept.
    std::vector<store::Reading> readings = ui::keptReadings().readings(boiler, 10);
    std::reverse(readings.begin(), readings.end());
    const std::vector<QPointF> temperatures = chart()->data().series.front().points;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        EXPECT_EQ(temperatures[i].x(), static_cast<double>(*store::unixTimeOf(readings[i].takenAt)));
        EXPECT_EQ(temperatures[i].y(), (std::vector<double>{610, 605, 600, 540}[i]));
    }
    figure->setCurrentIndex(0);
    const platform::ChartData& efficiency = chart()->data();
    EXPECT_EQ(efficiency.marks[0].at,
              QPointF(static_cast<double>(*store::unixTimeOf(readings[2].takenAt)), exactEfficiency(readings[2])));
    EXPECT_EQ(efficiency.marks[1].at,
              QPointF(static_cast<double>(*store::unixTimeOf(readings[3].takenAt)), exactEfficiency(readings[3])));
    EXPECT_EQ(efficiency.title, "Efficiency of Boiler 2");
    EXPECT_NE(chart()->accessibleDescription().indexOf(QStringLiteral("1 before and 1 after marked")), -1)
        << chart()->accessibleDescription().toStdString();
    // The x axis in dates of the locale's form.
    const QString firstDay = QLocale().toString(QDate(2026, 10, 2), QLocale::ShortFormat);
    EXPECT_FALSE(chart()->layout().texts.filter(QRegularExpression(QStringLiteral("^\\d+/\\d+/\\d+$"))).isEmpty())
        << chart()->layout().texts.join(QStringLiteral(" | ")).toStdString() << " first day " << firstDay.toStdString();
}

// A boiler of thousands of readings is drawn as the store thins them, never more than two points a
// column, and its lowest and highest readings are on the line.
TEST_F(TrendWindowTest, a_boiler_of_many_readings_is_drawn_from_its_columns_lowest_and_highest)
{
    store::Store& s = ui::keptReadings();
    const store::Id site = s.findOrAddSite("Plant");
    const store::Id many = s.findOrAddBoiler(site, "Boiler 9", "Natural Gas");
    const store::Reading sample = s.readings(boiler, 1).front();
    auto import = s.beginImport(many);
    store::Reading r = sample;
    const std::int64_t start = *store::unixTimeOf("2026-11-01T00:00:00Z");
    double lowest = 1e9;
    double highest = -1e9;
    for (int i = 0; i < 6000; ++i) {
        r.takenAt = store::takenAtOf(start + i * 600);
        const double temperature = 400 + (i * 37) % 251 + (i == 4321 ? 300 : 0);
        lowest = std::min(lowest, temperature);
        highest = std::max(highest, temperature);
        for (store::ReadingValue& v : r.values)
            if (v.key == "flueGasTemperature")
                v.shown = v.plain = std::to_string(static_cast<int>(temperature));
        import->add(r);
    }
    import->commit();
    open(QStringLiteral("Boiler 9"));
    child<QComboBox>(form.get(), "TrendFigure")->setCurrentIndex(static_cast<int>(ui::TrendFigure::FlueGasTemperature));
    const std::vector<QPointF>& line = chart()->data().series.front().points;
    EXPECT_EQ(line, expectedLine(many, ui::TrendFigure::FlueGasTemperature));
    EXPECT_LE(line.size(), 2u * static_cast<std::size_t>(pane()->askedColumns()));
    EXPECT_GT(line.size(), static_cast<std::size_t>(pane()->askedColumns()));
    EXPECT_FALSE(chart()->data().series.front().markEveryPoint);
    const auto [low, high] =
        std::minmax_element(line.begin(), line.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_EQ(low->y(), lowest);
    EXPECT_EQ(high->y(), highest);
    // The spike is the reading it came from.
    EXPECT_EQ(high->x(), static_cast<double>(start + 4321 * 600));
    EXPECT_NE(child<QLabel>(form.get(), "TrendSummary")->text().indexOf(QStringLiteral("6,000 readings")), -1);
}

TEST_F(TrendWindowTest, a_change_of_range_asks_the_store_again_and_whole_history_goes_back)
{
    open();
    auto* from = child<QDateEdit>(form.get(), "TrendFrom");
    auto* to = child<QDateEdit>(form.get(), "TrendTo");
    from->setDate(QDate(2026, 12, 1));
    settle();
    EXPECT_EQ(pane()->from(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)).toSecsSinceEpoch());
    const std::vector<QPointF>& december = chart()->data().series.front().points;
    EXPECT_EQ(december, expectedLine(boiler, ui::TrendFigure::Efficiency));
    EXPECT_EQ(december.size(), 2u);
    EXPECT_EQ(chart()->data().marks.size(), 2u);

    to->setDate(QDate(2026, 10, 31));
    from->setDate(QDate(2026, 10, 1));
    settle();
    EXPECT_EQ(chart()->data().series.front().points.size(), 2u);
    EXPECT_TRUE(chart()->data().marks.empty());

    to->setDate(QDate(2026, 9, 1));
    settle();
    EXPECT_TRUE(pane()->trend().empty());
    EXPECT_TRUE(chart()->data().series.front().points.empty());
    EXPECT_EQ(child<QLabel>(form.get(), "TrendSummary")->text(), "The From date is after the To date.");

    QTest::mouseClick(child<QPushButton>(form.get(), "TrendWholeHistory"), Qt::LeftButton);
    settle();
    EXPECT_EQ(chart()->data().series.front().points.size(), 4u);
    EXPECT_EQ(to->date(), QDate(2026, 12, 15));

    // A narrower chart asks for fewer columns.
    const int wide = pane()->askedColumns();
    form->resize(form->width() - 300, form->height());
    QApplication::processEvents();
    settle();
    EXPECT_LT(pane()->askedColumns(), wide);
    EXPECT_EQ(pane()->askedColumns(), static_cast<int>(chart()->layout().plot.width()));
}

TEST_F(TrendWindowTest, a_point_names_its_reading_on_hover_and_a_click_chooses_it_in_the_list)
{
    open();
    const platform::ChartSeries& line = chart()->data().series.front();
    ASSERT_EQ(line.points.size(), 4u);
    // The third point is the "before" reading of 15 December.
    const store::Reading before = ui::keptReadings().reading(pane()->readingOfPoint(2));
    EXPECT_EQ(before.label, "before");
    const QString text = line.pointText(2);
    EXPECT_NE(text.indexOf(QString::fromStdString(before.find("efficiency")->shown + " %")), -1) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("(before)"))) << text.toStdString();

    const QPointF at = chart()->layout().position(line.points[2]);
    QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QApplication::processEvents();
    auto* table = child<QTableView>(form.get(), "ReadingsTable");
    const QModelIndexList chosen = table->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(table->model()->index(chosen.front().row(), 1).data().toString(), "before");
    // The list is newest first: the before reading is the second row.
    EXPECT_EQ(chosen.front().row(), 1);
    EXPECT_TRUE(errors.isEmpty()) << lastError().toStdString();

    // A reading the search hides is said, not silently left unchosen.
    child<QLineEdit>(form.get(), "SearchReadings")->setText(QStringLiteral("after"));
    QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, chart()->layout().position(line.points[0]).toPoint());
    QApplication::processEvents();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_NE(lastError().indexOf(QStringLiteral("the search hides it")), -1) << lastError().toStdString();
}

TEST_F(TrendWindowTest, every_text_of_the_trend_is_drawn_whole_and_its_controls_are_named)
{
    open();
    for (const char* name : {"TrendFigure", "TrendFrom", "TrendTo", "TrendWholeHistory", "TrendChart"})
        EXPECT_FALSE(child<QWidget>(form.get(), name)->accessibleName().isEmpty()) << name;
    const QStringList clipped = testing_support::clippedTexts(form.get());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    // The chart's own texts lie inside it.
    const QRectF area(QPointF(0, 0), QSizeF(chart()->size()));
    for (qsizetype i = 0; i < chart()->layout().textRects.size(); ++i)
        EXPECT_TRUE(area.contains(chart()->layout().textRects[i])) << chart()->layout().texts[i].toStdString();
    EXPECT_FALSE(chart()->layout().texts.isEmpty());
}

} // namespace
