// The chart beyond the screen: its SVG document, and its table in the axes' text forms.
#include "platform/chart.h"
#include "tests/platform/chart_test_support.h"

#include <QXmlStreamReader>

#include <cmath>

#include <gtest/gtest.h>

using namespace platform;
using namespace chart_tests;

namespace {

// ---- SVG ------------------------------------------------------------------------------------

TEST(ChartDrawing, the_svg_is_xml_with_a_path_in_each_series_colour_and_the_title)
{
    const ChartData data = efficiencyChart();
    const QByteArray svg = chartSvg(data, QSize(480, 320));
    const ChartPalette palette = chartPaletteFor(Qt::white);
    QXmlStreamReader xml(svg);
    // The empty string at the bottom keeps strokes.back() valid for the root element, which has no
    // parent to inherit a stroke from.
    QStringList strokes{QString()}; // the stroke of each open element, inherited from its group
    QStringList pathStrokes;
    QString text;
    bool svgRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString stroke = xml.attributes().value(QStringLiteral("stroke")).toString();
            strokes << (stroke.isEmpty() ? strokes.back() : stroke);
            if (xml.name() == QStringLiteral("svg"))
                svgRoot = true;
            // Either element may carry a curve, so both count. Colours are lowered here and below,
            // so the case of the hex digits does not matter.
            if (xml.name() == QStringLiteral("path") || xml.name() == QStringLiteral("polyline"))
                pathStrokes << strokes.back().toLower();
            if (xml.name() == QStringLiteral("text")) {
                // readElementText() reads on past the closing tag, so the end branch never sees
                // it. Without the pop that follows, each text would leave one stale stroke on the
                // stack.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char('\n');
                strokes.removeLast(); // its end is read
            }
        } else if (xml.isEndElement()) {
            strokes.removeLast();
        }
    }
    // A parse error also makes atEnd() true, so the loop can stop halfway. This must come before
    // the checks of what was collected.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(svgRoot);
    for (const ChartSeries& s : data.series) {
        const QString colour = palette.series[static_cast<std::size_t>(s.colourIndex)].name().toLower();
        EXPECT_TRUE(pathStrokes.contains(colour)) << s.name.toStdString() << " has no path in " << colour.toStdString();
    }
    EXPECT_TRUE(text.contains(data.title)) << text.toStdString();
    EXPECT_TRUE(text.contains(data.x.caption));
}

// ---- Table ----------------------------------------------------------------------------------

TEST(ChartTable, a_row_per_finite_point_and_mark_in_the_axes_forms)
{
    ChartData data = efficiencyChart();
    // The point without a finite x gives no row: two rows remain here, one in the second series,
    // and two marks follow, five in all.
    data.series[0].points = {{1, 80.25}, {kNaN, 3}, {2, 79.5}};
    data.series[1].points = {{3, 70}};
    // The form ignores the step. Its "x=" prefix shows that the cells come from the axis's own
    // function.
    data.x.tickText = [](double value, double) { return QStringLiteral("x=%1").arg(value); };
    const ChartTable table = chartTable(data);
    EXPECT_EQ(table.header, (QStringList{QStringLiteral("Series"), data.x.caption, data.y.caption}));
    ASSERT_EQ(table.rows.size(), 5);
    EXPECT_EQ(table.rows[0][0], QStringLiteral("300 \u00b0F"));
    EXPECT_EQ(table.rows[0][1], QStringLiteral("x=1"));
    // Read back as a number, so the count of decimals in the cell is left open.
    EXPECT_EQ(table.rows[0][2].toDouble(), 80.25);
    EXPECT_EQ(table.rows[1][1], QStringLiteral("x=2"));
    EXPECT_EQ(table.rows[2][0], QStringLiteral("500 \u00b0F"));
    EXPECT_EQ(table.rows[3][0], QStringLiteral("84.6 %"));
    EXPECT_EQ(table.rows[4][0], QStringLiteral("Desired 85.1 %"));
}

} // namespace
