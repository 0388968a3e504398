// The chart's drawing: where its ink goes (inside the plot, text whole and apart) for awkward data
// at several pixel ratios and on a dark background, a mark's label beside it, and the drawing on a
// PDF page as vector text and lines.
#include "platform/chart.h"
#include "tests/platform/chart_test_support.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/ui_fixture.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace platform;
using namespace chart_tests;

namespace {

// ---- Drawings of awkward data ---------------------------------------------------------------

struct DataCase {
    const char* name;
    ChartData data;
};

// Each case starts from a fresh efficiencyChart() and changes its own copy. The indexes used below
// need that chart to have at least two series, with six points or more in the first and nine or
// more in the second.
std::vector<DataCase> awkwardCharts()
{
    std::vector<DataCase> cases;
    cases.push_back({"efficiency curves with marks", efficiencyChart()});
    ChartData flat = efficiencyChart();
    // All y values are equal, so this curve alone gives a y range of zero height. The last series
    // and the marks are dropped so that they add no other values.
    flat.series[0].points = {{0, 80}, {5, 80}, {10, 80}};
    flat.series.pop_back();
    flat.marks.clear();
    cases.push_back({"a flat curve", flat});
    ChartData one = efficiencyChart();
    // A single point has no second end for a line and spans no width or height, yet the drawing
    // test still expects visible ink from it.
    one.series = {{QStringLiteral("Kept reading"), {{4, 69.8}}, LineStyle::Solid, MarkerShape::Circle, false, 0, {}}};
    one.marks.clear();
    cases.push_back({"one point", one});
    ChartData negative = efficiencyChart();
    negative.series[1].points = {{0, -40}, {5, -12}, {10, 20}};
    cases.push_back({"negative efficiencies", negative});
    ChartData huge = efficiencyChart();
    huge.series[0].points.emplace_back(12, 1e30);
    cases.push_back({"a point at 1e30", huge});
    ChartData nan = efficiencyChart();
    // The bad values sit in different places: a y in the first series, then in the second a y
    // followed directly by an infinite x.
    nan.series[0].points[5] = QPointF(kNaN, 80);
    nan.series[1].points[7] = QPointF(3, kNaN);
    nan.series[1].points[8] = QPointF(std::numeric_limits<double>::infinity(), 3);
    // This mark has no position at all, so its label must not appear among the drawn texts.
    nan.marks.push_back({QPointF(kNaN, kNaN), QStringLiteral("nowhere"), MarkerShape::Circle, 0});
    cases.push_back({"values that are not finite", nan});
    ChartData ranged = efficiencyChart();
    // The set range is meant to be narrower than the data, so curves have to be cut at the plot's
    // edge and marks outside it may go unlabelled.
    ranged.x.low = 1;
    ranged.x.high = 8;
    ranged.y.low = 78;
    ranged.y.high = 84;
    cases.push_back({"curves leaving a set range", ranged});
    ChartData dotted = efficiencyChart();
    dotted.series[0].line = LineStyle::Dotted;
    // Without a line, the markers at the points are all that can show this series.
    dotted.series[1].line = LineStyle::None;
    dotted.series[1].markEveryPoint = true;
    cases.push_back({"dotted and points only", dotted});
    return cases;
}

TEST(ChartDrawing, series_ink_stays_in_the_plot_and_text_is_whole_and_apart_at_each_pixel_ratio)
{
    // Has to be made from the same background as the images below, since faultsOf judges their
    // pixels against these colours.
    const ChartPalette palette = chartPaletteFor(Qt::white);
    for (const DataCase& c : awkwardCharts()) {
        // The ratio 1.5 gives logical positions that fall between device pixels; at that ratio the
        // 480 by 320 chart becomes an image of 720 by 480.
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            for (const QSize size : {QSize(480, 320), QSize(640, 420)}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio) + ", " +
                             std::to_string(size.width()));
                ChartLayout layout;
                const QImage image = chartImage(c.data, size, ratio, Qt::white, &layout);
                EXPECT_EQ(image.size(), (QSizeF(size) * ratio).toSize());
                int inked = 0;
                // Checks the pixels against the layout that the same drawing reported, and also
                // hands back how much series ink it found.
                const QStringList faults = faultsOf(image, layout, palette, QApplication::font(), &inked);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                // A plot left empty could have no faults to report, so a minimum of ink is asked
                // for as well.
                EXPECT_GT(inked, 20) << "nothing of the series drawn in the plot";
                EXPECT_TRUE(layout.texts.contains(c.data.title));
                EXPECT_TRUE(layout.texts.contains(c.data.x.caption));
                EXPECT_TRUE(layout.texts.contains(c.data.y.caption));
                for (const ChartSeries& s : c.data.series)
                    EXPECT_TRUE(layout.texts.contains(s.name)) << s.name.toStdString();
                // The outermost ticks serve as the limits of the plot. Comparisons with NaN are
                // false, so a mark without a position counts as not shown and the loop below skips
                // it.
                auto shown = [&](const QPointF& p) {
                    return p.x() >= layout.xTicks.values.front() && p.x() <= layout.xTicks.values.back() &&
                           p.y() >= layout.yTicks.values.front() && p.y() <= layout.yTicks.values.back();
                };
                for (const ChartMark& m : c.data.marks) {
                    if (shown(m.at)) {
                        EXPECT_TRUE(layout.texts.contains(m.label)) << m.label.toStdString();
                    }
                }
                EXPECT_FALSE(layout.texts.contains(QStringLiteral("nowhere")));
                EXPECT_GE(layout.xTicks.values.size(), 2u);
                EXPECT_GE(layout.yTicks.values.size(), 2u);
            }
        }
    }
}

TEST(ChartDrawing, a_mark_label_lies_inside_the_plot_beside_its_mark_even_at_the_plots_corner)
{
    ChartData data = efficiencyChart();
    // Both marks sit at the ends of the x range set below, so a label placed on the outer side of
    // its mark would run out of the plot.
    data.marks = {{QPointF(14, 86), QStringLiteral("Top right corner"), MarkerShape::Circle, 2},
                  {QPointF(0.2, 71.9), QStringLiteral("Bottom left corner"), MarkerShape::Square, 3}};
    data.x.low = 0.2;
    data.x.high = 14;
    ChartLayout layout;
    // Only the layout matters here, so the returned image is dropped.
    chartImage(data, QSize(480, 320), 1, Qt::white, &layout);
    for (const QString& label : {QStringLiteral("Top right corner"), QStringLiteral("Bottom left corner")}) {
        const qsizetype i = layout.texts.indexOf(label);
        // indexOf gives -1 for a missing text, which must not be used as an index below. The same
        // index serves both lists, since textRects runs parallel to texts.
        ASSERT_GE(i, 0) << label.toStdString();
        EXPECT_TRUE(layout.plot.contains(layout.textRects[i])) << label.toStdString();
    }
}

TEST(ChartDrawing, the_same_drawing_on_a_dark_background_uses_its_palette)
{
    const QColor dark(0x20, 0x20, 0x20);
    ChartLayout layout;
    const QImage image = chartImage(efficiencyChart(), QSize(480, 320), 1, dark, &layout);
    // A pixel next to the image's corner, away from the chart's ink, must have exactly the
    // background colour.
    EXPECT_EQ(image.pixelColor(1, 1), dark);
    int inked = 0;
    // The palette is derived from the same dark colour as the image; the one for white would have
    // the check look for other colours.
    const QStringList faults = faultsOf(image, layout, chartPaletteFor(dark), QApplication::font(), &inked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(inked, 20);
}

// ---- PDF ------------------------------------------------------------------------------------

class ChartPdfTest : public testing_support::WindowTest {};

// Draws the chart on a page, then reads the file back with pdftotext and pdfimages, so both tools
// must be installed. The layout returned by the drawing tells which tick texts to look for.
TEST_F(ChartPdfTest, a_pdf_drawn_by_the_chart_is_vector_text_and_lines_with_its_title_and_ticks)
{
    const QString pdf = tempDir.filePath(QStringLiteral("chart.pdf"));
    ChartLayout layout;
    {
        // The inner block ends the painter first and the writer after it, which completes the file
        // before the tools open it. The layout is declared outside because it is needed
        // afterwards.
        QPdfWriter writer(pdf);
        // Set before the painter starts, because the scale below and the font's size on the page
        // both follow from it: 9 points at 300 dots per inch are 37.5 units.
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        // Units per millimetre: 300 / 25.4 is about 11.8, so the chart's 160 mm are about 1890
        // units wide.
        const qreal mm = writer.resolution() / 25.4;
        layout = drawChart(painter, QRectF(10 * mm, 10 * mm, 160 * mm, 100 * mm), efficiencyChart(),
                           chartPaletteFor(Qt::white));
    }
    const QString text = testing_support::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(efficiencyChart().title)) << text.toStdString();
    ASSERT_GE(layout.yTicks.values.size(), 2u);
    // The expected text is formatted again from the tick's value and step, under the same default
    // locale as during the drawing.
    for (double v : layout.xTicks.values)
        EXPECT_TRUE(text.contains(defaultTickText(v, layout.xTicks.step))) << v;
    for (double v : layout.yTicks.values)
        EXPECT_TRUE(text.contains(defaultTickText(v, layout.yTicks.step))) << v;
    const QStringList images = testing_support::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The listing of pdfimages begins with a heading and a ruled line, so exactly two lines mean
    // that the page holds no picture; each picture would add a line.
    EXPECT_EQ(images.size(), 2) << "a picture in the page, not lines: " << images.join(QLatin1Char('\n')).toStdString();
}

} // namespace
