// The chart drawing: round ticks, where the ink of a drawing goes (inside the plot, text whole and
// apart) for awkward data at several pixel ratios, the SVG and PDF forms, the palette's contrast,
// and the chart on the screen with its hover, click, keys and context menu.
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/saving.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <string>

using namespace platform;

namespace {

// Feeds chart data to the drawing, export and table functions and to a live ChartView, then checks
// the results from outside: tick values, pixels, parsed files, signals and clipboard.
// efficiencyChart() is the common data; awkwardCharts() bends copies of it into hard cases, and
// the view's fixture adds a missing point to it. A drawing reports a ChartLayout beside its
// picture, and faultsOf() holds the pixels and text boxes against that layout and the palette
// expected. The view tests paint the window first, because they find points on the screen through
// the view's layout.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Round ticks ----------------------------------------------------------------------------

struct TickCase {
    const char* name;
    // The ends may be equal or in the wrong order; the table below has cases of both.
    double low;
    double high;
    // Compared with ==, without a tolerance, so each expected value must be the very double that
    // its literal stands for.
    double step;  // expected
    double first; // expected
    double last;  // expected
};

// The step as mantissa and exponent, when it is 1, 2 or 5 times a power of ten.
bool roundStep(double step, int& mantissa, int& exponent)
{
    // log10() of a power of ten can come out a hair below the whole number, and floor() would then
    // give an exponent one too low. The small addition prevents that and is far too small to lift
    // any other 1, 2 or 5 step. For 20000 the logarithm is about 4.3, so the exponent is 4 and the
    // mantissa found below is 2.
    exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    for (int m : {1, 2, 5}) {
        // Going through text gives the double nearest to the decimal, so == is fair. A product
        // with a computed power of ten could differ in the last bit.
        if (QStringLiteral("%1e%2").arg(m).arg(exponent).toDouble() == step) {
            mantissa = m;
            return true;
        }
    }
    // On failure the mantissa is left as it was, so callers must look at the result before using
    // it.
    return false;
}

TEST(RoundTicks, steps_of_one_two_or_five_cover_the_range_in_exact_multiples)
{
    // With at most 8 ticks, 0.2 to 14 takes step 2: 0, 2 and so on to 14 are exactly 8, while step
    // 1 would need 15. For 149 to 538, step 50 would need 10 ticks from 100 to 550, so 100 is
    // chosen with 6 ticks. A single value still gets a range around it: 69.8 lies within 66 to 74.
    const TickCase cases[] = {
        {"oxygen 0.2-14 %", 0.2, 14, 2, 0, 14},
        {"flue gas 149-538 degrees C", 149, 538, 100, 100, 600},
        {"flue gas 300-1000 degrees F", 300, 1000, 100, 300, 1000},
        {"one value 69.8", 69.8, 69.8, 2, 66, 74},
        {"negative savings", -66709, 12000, 20000, -80000, 20000},
        {"tenths", 0.1, 0.7, 0.1, 0.1, 0.7},
        {"tiny", 1e-9, 3e-9, 5e-10, 1e-9, 3e-9},
        {"huge", 0, 6e22, 1e22, 0, 6e22},
        {"reversed", 14, 0.2, 2, 0, 14},
        {"zero alone", 0, 0, 0.5, -1, 1},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticks ticks = roundTicks(c.low, c.high, 8);
        EXPECT_EQ(ticks.step, c.step);
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.size(), 8u);
        EXPECT_EQ(ticks.values.front(), c.first);
        EXPECT_EQ(ticks.values.back(), c.last);
        int mantissa = 0;
        int exponent = 0;
        // Fatal, because the decimals below are built from the mantissa and exponent found here.
        ASSERT_TRUE(roundStep(ticks.step, mantissa, exponent)) << ticks.step;
        // Every tick is the double nearest to its decimal k * m e n: read from its text, not computed.
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            // k counts steps from zero, and rounding removes the error of the division. In
            // "tenths" the first tick is k = 1 and the third is k = 3, read from "3e-1" as 0.3;
            // multiplying 3 * 0.1 would give 0.30000000000000004 and fail the comparison. In
            // "tiny" the first k is 2, and 2 * 5 gives "10e-10", which is 1e-9.
            const long long k = std::llround(ticks.values.front() / ticks.step) + static_cast<long long>(i);
            const double decimal = QStringLiteral("%1e%2").arg(k * mantissa).arg(exponent).toDouble();
            EXPECT_EQ(ticks.values[i], decimal) << "tick " << i;
        }
    }
}

TEST(RoundTicks, fewer_ticks_when_fewer_are_asked_and_a_range_without_finite_ends_still_has_ticks)
{
    // Two is the hardest limit: step 500 would need 0, 500 and 1000, so the step has to grow to
    // 1000 for two ticks to cover both ends.
    for (int maxTicks : {2, 3, 4, 5, 6}) {
        const Ticks ticks = roundTicks(149, 538, maxTicks);
        EXPECT_LE(ticks.values.size(), static_cast<std::size_t>(maxTicks)) << maxTicks;
        EXPECT_LE(ticks.values.front(), 149);
        EXPECT_GE(ticks.values.back(), 538);
    }
    // The last pair is finite at both ends, but its width of 2e308 is beyond the largest double
    // and overflows to infinity. A step taken from that width without care would not be finite
    // either.
    for (const auto& [low, high] :
         {std::pair{kNaN, kNaN}, std::pair{kNaN, 5.0}, std::pair{-std::numeric_limits<double>::infinity(), 3.0},
          std::pair{-1e308, 1e308}}) {
        const Ticks ticks = roundTicks(low, high);
        ASSERT_GE(ticks.values.size(), 2u);
        for (double v : ticks.values)
            EXPECT_TRUE(std::isfinite(v)) << low << ' ' << high;
    }
}

TEST(RoundTicks, the_default_tick_text_has_the_decimals_of_the_step)
{
    // The expected texts have a decimal point and grouping commas, so the default locale is pinned
    // rather than taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // This is what 3 * 0.1 gives in doubles. The step 0.1 has one decimal, which rounds the stray
    // digits away.
    EXPECT_EQ(defaultTickText(0.30000000000000004, 0.1), QStringLiteral("0.3"));
    EXPECT_EQ(defaultTickText(14, 2), QStringLiteral("14"));
    EXPECT_EQ(defaultTickText(-80000, 20000), QStringLiteral("-80,000"));
    EXPECT_EQ(defaultTickText(0.25, 0.05), QStringLiteral("0.25"));
    // Negative zero compares equal to zero but would print with a minus sign if formatted
    // directly.
    EXPECT_EQ(defaultTickText(-0.0, 1), QStringLiteral("0"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(defaultTickText(1.5, 0.5), QStringLiteral("1,5"));
    // The default locale belongs to the whole process, and later tests expect texts such as
    // "7.10". The checks above are not fatal, so this is reached even when one of them fails.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- Palette --------------------------------------------------------------------------------

double channel(double c)
{
    // The sRGB curve: channel values must be made linear before they are weighted and added, or
    // the contrast ratio would be wrong for mid tones.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor& c)
{
    // Green counts most and blue least, so a pure blue has luminance 0.0722 and is dark beside a
    // pure green at 0.7152.
    return 0.2126 * channel(c.red() / 255.0) + 0.7152 * channel(c.green() / 255.0) + 0.0722 * channel(c.blue() / 255.0);
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // For a ratio of 4.5, a colour on white may have a luminance of at most 1.05 / 4.5 - 0.05 =
    // 0.183, and on black it needs at least 4.5 * 0.05 - 0.05 = 0.175. Few colours satisfy both,
    // so the palette has to follow the background.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ChartPalette, text_grid_and_series_keep_four_and_a_half_to_one_on_light_and_dark)
{
    // The last background is a dark blue, so its three channels differ, unlike those of the greys,
    // white and black before it.
    for (const QColor& background : {QColor(Qt::white), QColor(0x20, 0x20, 0x20), QColor(0xf0, 0xf0, 0xf0),
                                     QColor(Qt::black), QColor(0x2b, 0x3a, 0x55)}) {
        SCOPED_TRACE(background.name().toStdString());
        const ChartPalette palette = chartPaletteFor(background);
        EXPECT_EQ(palette.background, background);
        EXPECT_GE(contrast(palette.text, background), 4.5) << palette.text.name().toStdString();
        EXPECT_GE(contrast(palette.grid, background), 4.5) << palette.grid.name().toStdString();
        // Other tests index this list with a series' colourIndex, so it must not be shorter than
        // the colours that the test data uses.
        ASSERT_GE(palette.series.size(), 4u);
        for (std::size_t i = 0; i < palette.series.size(); ++i) {
            EXPECT_GE(contrast(palette.series[i], background), 4.5) << palette.series[i].name().toStdString();
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(palette.series[i], palette.series[j]);
        }
    }
}

// ---- Drawings of awkward data ---------------------------------------------------------------

ChartData efficiencyChart()
{
    ChartData data;
    data.title = QStringLiteral("Efficiency against flue gas oxygen");
    data.description = QStringLiteral("The combustion efficiency falls as the oxygen rises.");
    data.x.caption = QStringLiteral("Flue gas oxygen (% wet)");
    data.y.caption = QStringLiteral("Efficiency (%)");
    ChartSeries at300{QStringLiteral("300 \u00b0F"), {}, LineStyle::Solid, MarkerShape::Circle, false, 0, {}};
    ChartSeries at500{QStringLiteral("500 \u00b0F"), {}, LineStyle::Dashed, MarkerShape::Square, false, 1, {}};
    // Gives 21 points from 0.2 to 0.2 + 20 * 0.69 = 14. The first curve falls from 85.91 to 79.7
    // and the second from 80.86 to 71.2. Tests further down rely on these numbers: on the count in
    // the table dialog, and on point 10 of the second curve, (7.1, 76.03), in the tooltip.
    for (int i = 0; i <= 20; ++i) {
        const double o2 = 0.2 + i * 0.69;
        at300.points.emplace_back(o2, 86 - 0.45 * o2);
        at500.points.emplace_back(o2, 81 - 0.7 * o2);
    }
    data.series = {at300, at500};
    // Both marks lie on or almost on the first curve, which is 84.65 at 3 and 85.1 at 2, so their
    // labels must find room close to a line.
    data.marks = {{QPointF(3, 84.6), QStringLiteral("84.6 %"), MarkerShape::Diamond, 2},
                  {QPointF(2, 85.1), QStringLiteral("Desired 85.1 %"), MarkerShape::Triangle, 3}};
    return data;
}

struct DataCase {
    const char* name;
    ChartData data;
};

// Each case starts from its own fresh copy of the base chart, so a change to one does not reach
// the others. The names appear in the failure trace.
std::vector<DataCase> awkwardCharts()
{
    std::vector<DataCase> cases;
    cases.push_back({"efficiency curves with marks", efficiencyChart()});
    ChartData flat = efficiencyChart();
    flat.series[0].points = {{0, 80}, {5, 80}, {10, 80}};
    // The second curve and the marks have other heights; they go, so that the lowest and highest y
    // are both 80 and the axis has no height of its own to start from.
    flat.series.pop_back();
    flat.marks.clear();
    cases.push_back({"a flat curve", flat});
    ChartData one = efficiencyChart();
    // A line through a single point has no length, yet the drawing test asks for more than 20
    // coloured pixels, so the point itself must be made visible.
    one.series = {{QStringLiteral("Kept reading"), {{4, 69.8}}, LineStyle::Solid, MarkerShape::Circle, false, 0, {}}};
    one.marks.clear();
    cases.push_back({"one point", one});
    ChartData negative = efficiencyChart();
    negative.series[1].points = {{0, -40}, {5, -12}, {10, 20}};
    cases.push_back({"negative efficiencies", negative});
    ChartData huge = efficiencyChart();
    // Added after the point at 14, so x also runs backwards here. The scale must reach 1e30, which
    // presses the rest of the data against one end of the axis.
    huge.series[0].points.emplace_back(12, 1e30);
    cases.push_back({"a point at 1e30", huge});
    ChartData nan = efficiencyChart();
    // Covers a bad x, a bad y and an infinite x, all in the middle of a curve with good points on
    // both sides, and a mark with no position whose label must not appear.
    nan.series[0].points[5] = QPointF(kNaN, 80);
    nan.series[1].points[7] = QPointF(3, kNaN);
    nan.series[1].points[8] = QPointF(std::numeric_limits<double>::infinity(), 3);
    nan.marks.push_back({QPointF(kNaN, kNaN), QStringLiteral("nowhere"), MarkerShape::Circle, 0});
    cases.push_back({"values that are not finite", nan});
    ChartData ranged = efficiencyChart();
    // The set range cuts both curves: the first is at 85.55 where x is 1, above 84, and the second
    // at 75.4 where x is 8, below 78. Ink that is not clipped would show up outside the plot.
    ranged.x.low = 1;
    ranged.x.high = 8;
    ranged.y.low = 78;
    ranged.y.high = 84;
    cases.push_back({"curves leaving a set range", ranged});
    ChartData dotted = efficiencyChart();
    dotted.series[0].line = LineStyle::Dotted;
    // Without a line, the markers are the only ink this series has.
    dotted.series[1].line = LineStyle::None;
    dotted.series[1].markEveryPoint = true;
    cases.push_back({"dotted and points only", dotted});
    return cases;
}

// Each channel is compared by itself, so a pixel matches only when red, green and blue are all
// within the tolerance.
bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Faults in a drawing: series ink outside the plot and the legend's samples, text outside the
// picture, texts that overlap, texts shorter than their words. Empty when none; `inked` counts the
// series pixels inside the plot.
QStringList faultsOf(const QImage& picture, const ChartLayout& layout, const ChartPalette& palette, const QFont& font,
                     int* inked = nullptr)
{
    QStringList faults;
    // The layout is in logical units and the image in device pixels. Everything is brought to
    // logical units before it is compared: 720 x 480 pixels at ratio 1.5 are bounds of 480 x 320.
    const qreal ratio = picture.devicePixelRatio();
    const QRectF bounds(QPointF(0, 0), QSizeF(picture.size()) / ratio);
    const qreal slack = 1.0; // antialiasing may tint the pixel beside an edge
    int inside = 0;
    int outside = 0;
    QString firstOutside;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Any colour of the palette counts, also one that the data does not use. Edge pixels
            // blended well away from the pure colour miss the tolerance of 12 and are not counted
            // as ink.
            const bool series = std::any_of(palette.series.begin(), palette.series.end(),
                                            [&](const QColor& c) { return near(pixel, c, 12); });
            if (!series)
                continue;
            // The half takes the centre of the pixel, not its corner: at ratio 1.5, column 719
            // lies at 719.5 / 1.5 = 479.67.
            const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
            auto within = [&](const QRectF& r) { return r.adjusted(-slack, -slack, slack, slack).contains(at); };
            if (within(layout.plot)) {
                ++inside;
            } else if (std::none_of(layout.legendRects.begin(), layout.legendRects.end(), within)) {
                // Only the first stray pixel is named, so that one misplaced line makes one
                // message and not thousands.
                if (outside++ == 0)
                    firstOutside = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
            }
        }
    }
    if (outside > 0)
        faults << QStringLiteral("%1 series pixels outside the plot, the first at %2").arg(outside).arg(firstOutside);
    if (inked)
        *inked = inside;
    // Measured for the picture as paint device, since the width of a font set in points depends on
    // the device's resolution. The font must be the one the chart was drawn with, or the widths
    // mean nothing.
    const QFontMetricsF fm(font, &picture);
    for (qsizetype i = 0; i < layout.textRects.size(); ++i) {
        const QRectF& r = layout.textRects[i];
        const QString& text = layout.texts[i];
        if (!bounds.contains(r))
            faults << QStringLiteral("\"%1\" leaves the picture").arg(text);
        // Across (on as many lines as it is high) or turned upwards, the text has its room.
        const qreal line = fm.height() * 0.99;
        const qreal advance = fm.horizontalAdvance(text) - 0.01;
        const bool across = r.height() >= line && r.width() * std::floor(r.height() / line) >= advance;
        const bool turned = r.width() >= line && r.height() >= advance;
        if (!across && !turned)
            faults << QStringLiteral("\"%1\" has less room than it needs").arg(text);
        // Looks back at earlier texts only, so a pair is reported once. Boxes that merely share an
        // edge do not intersect.
        for (qsizetype j = 0; j < i; ++j)
            if (r.intersects(layout.textRects[j]))
                faults << QStringLiteral("\"%1\" overlaps \"%2\"").arg(text, layout.texts[j]);
    }
    return faults;
}

// Eight charts, three ratios and two sizes make 48 drawings, each judged by the same checks.
TEST(ChartDrawing, series_ink_stays_in_the_plot_and_text_is_whole_and_apart_at_each_pixel_ratio)
{
    const ChartPalette palette = chartPaletteFor(Qt::white);
    for (const DataCase& c : awkwardCharts()) {
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            for (const QSize size : {QSize(480, 320), QSize(640, 420)}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio) + ", " +
                             std::to_string(size.width()));
                ChartLayout layout;
                const QImage image = chartImage(c.data, size, ratio, Qt::white, &layout);
                // The size passed in is logical and the image is in device pixels: 640 x 420 at
                // ratio 1.5 must be 960 x 630.
                EXPECT_EQ(image.size(), (QSizeF(size) * ratio).toSize());
                int inked = 0;
                const QStringList faults = faultsOf(image, layout, palette, QApplication::font(), &inked);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                // An empty plot has no misplaced ink and so no faults; this count keeps a chart
                // without curves from passing.
                EXPECT_GT(inked, 20) << "nothing of the series drawn in the plot";
                EXPECT_TRUE(layout.texts.contains(c.data.title));
                EXPECT_TRUE(layout.texts.contains(c.data.x.caption));
                EXPECT_TRUE(layout.texts.contains(c.data.y.caption));
                for (const ChartSeries& s : c.data.series)
                    EXPECT_TRUE(layout.texts.contains(s.name)) << s.name.toStdString();
                // The axes end at their outer ticks, so these decide whether a mark can be seen.
                // Comparisons with NaN are false, so a mark without a position is never expected
                // here, and the check for "nowhere" makes sure that it has no label.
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
    // The marks sit at the extremes of the data, and the x range is set to end exactly at them. A
    // label put on the outer side of its mark would leave the plot.
    data.marks = {{QPointF(14, 86), QStringLiteral("Top right corner"), MarkerShape::Circle, 2},
                  {QPointF(0.2, 71.9), QStringLiteral("Bottom left corner"), MarkerShape::Square, 3}};
    data.x.low = 0.2;
    data.x.high = 14;
    ChartLayout layout;
    chartImage(data, QSize(480, 320), 1, Qt::white, &layout);
    for (const QString& label : {QStringLiteral("Top right corner"), QStringLiteral("Bottom left corner")}) {
        // texts and textRects run in parallel, so the index of a label also finds its box. A label
        // that was dropped gives -1, which the fatal check stops before it is used as an index.
        const qsizetype i = layout.texts.indexOf(label);
        ASSERT_GE(i, 0) << label.toStdString();
        EXPECT_TRUE(layout.plot.contains(layout.textRects[i])) << label.toStdString();
    }
}

TEST(ChartDrawing, the_same_drawing_on_a_dark_background_uses_its_palette)
{
    const QColor dark(0x20, 0x20, 0x20);
    ChartLayout layout;
    const QImage image = chartImage(efficiencyChart(), QSize(480, 320), 1, dark, &layout);
    // A pixel in the outer margin, where nothing is drawn, shows the bare background.
    EXPECT_EQ(image.pixelColor(1, 1), dark);
    int inked = 0;
    // The ink is looked for in the colours made for the dark background, so curves in other
    // colours would leave the count too low.
    const QStringList faults = faultsOf(image, layout, chartPaletteFor(dark), QApplication::font(), &inked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(inked, 20);
}

// ---- SVG and PDF ----------------------------------------------------------------------------

TEST(ChartDrawing, the_svg_is_xml_with_a_path_in_each_series_colour_and_the_title)
{
    const ChartData data = efficiencyChart();
    const QByteArray svg = chartSvg(data, QSize(480, 320));
    const ChartPalette palette = chartPaletteFor(Qt::white);
    QXmlStreamReader xml(svg);
    QStringList strokes{QString()}; // the stroke of each open element, inherited from its group
    QStringList pathStrokes;
    QString text;
    bool svgRoot = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString stroke = xml.attributes().value(QStringLiteral("stroke")).toString();
            // A path often has no stroke of its own but sits in a group that has one. Pushing the
            // parent's value when the attribute is missing gives the path its real colour, and
            // pushing for every element keeps the stack in step with the nesting.
            strokes << (stroke.isEmpty() ? strokes.back() : stroke);
            if (xml.name() == QStringLiteral("svg"))
                svgRoot = true;
            if (xml.name() == QStringLiteral("path") || xml.name() == QStringLiteral("polyline"))
                pathStrokes << strokes.back().toLower();
            if (xml.name() == QStringLiteral("text")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char('\n');
                // Reading the text has consumed the closing tag, so the branch for end elements
                // will not remove this entry.
                strokes.removeLast(); // its end is read
            }
        } else if (xml.isEndElement()) {
            strokes.removeLast();
        }
    }
    // Broken XML ends the loop just as a complete document does; only this tells them apart.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(svgRoot);
    for (const ChartSeries& s : data.series) {
        // QColor::name() gives "#rrggbb", the form in which the stroke attribute is expected.
        const QString colour = palette.series[static_cast<std::size_t>(s.colourIndex)].name().toLower();
        EXPECT_TRUE(pathStrokes.contains(colour)) << s.name.toStdString() << " has no path in " << colour.toStdString();
    }
    EXPECT_TRUE(text.contains(data.title)) << text.toStdString();
    EXPECT_TRUE(text.contains(data.x.caption));
}

// Built on the window fixture for its temporary folder, although no window is opened.
class ChartPdfTest : public testing_support::WindowTest {};

TEST_F(ChartPdfTest, a_pdf_drawn_by_the_chart_is_vector_text_and_lines_with_its_title_and_ticks)
{
    const QString pdf = tempDir.filePath(QStringLiteral("chart.pdf"));
    ChartLayout layout;
    {
        // The inner block ends the drawing: the painter is destroyed first, then the writer, which
        // completes the file. The tools below read it from disk and would otherwise find it
        // unfinished.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        // Device units in a millimetre: 300 / 25.4 is about 11.8, so the margin of 10 mm is about
        // 118 units.
        const qreal mm = writer.resolution() / 25.4;
        layout = drawChart(painter, QRectF(10 * mm, 10 * mm, 160 * mm, 100 * mm), efficiencyChart(),
                           chartPaletteFor(Qt::white));
    }
    const QString text = testing_support::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(efficiencyChart().title)) << text.toStdString();
    ASSERT_GE(layout.yTicks.values.size(), 2u);
    // The expected texts are built from the ticks that the drawing reported, so this compares the
    // page with the layout and needs no fixed list of numbers.
    for (double v : layout.xTicks.values)
        EXPECT_TRUE(text.contains(defaultTickText(v, layout.xTicks.step))) << v;
    for (double v : layout.yTicks.values)
        EXPECT_TRUE(text.contains(defaultTickText(v, layout.yTicks.step))) << v;
    const QStringList images = testing_support::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdfimages prints two heading lines even when there is nothing to list, so exactly two lines
    // mean that the page holds no bitmap.
    EXPECT_EQ(images.size(), 2) << "a picture in the page, not lines: " << images.join(QLatin1Char('\n')).toStdString();
}

TEST(ChartTable, a_row_per_finite_point_and_mark_in_the_axes_forms)
{
    ChartData data = efficiencyChart();
    // The middle point has no x and must vanish without leaving an empty row, so the point at 2
    // moves up to row 1.
    data.series[0].points = {{1, 80.25}, {kNaN, 3}, {2, 79.5}};
    data.series[1].points = {{3, 70}};
    data.x.tickText = [](double value, double) { return QStringLiteral("x=%1").arg(value); };
    const ChartTable table = chartTable(data);
    EXPECT_EQ(table.header, (QStringList{QStringLiteral("Series"), data.x.caption, data.y.caption}));
    // Two points, one point and two marks. Fatal, because the rows are indexed below.
    ASSERT_EQ(table.rows.size(), 5);
    EXPECT_EQ(table.rows[0][0], QStringLiteral("300 \u00b0F"));
    EXPECT_EQ(table.rows[0][1], QStringLiteral("x=1"));
    // The cell is parsed, not compared as text, so this checks the value and not its decimals.
    EXPECT_EQ(table.rows[0][2].toDouble(), 80.25);
    EXPECT_EQ(table.rows[1][1], QStringLiteral("x=2"));
    EXPECT_EQ(table.rows[2][0], QStringLiteral("500 \u00b0F"));
    EXPECT_EQ(table.rows[3][0], QStringLiteral("84.6 %"));
    EXPECT_EQ(table.rows[4][0], QStringLiteral("Desired 85.1 %"));
}

// ---- On the screen --------------------------------------------------------------------------

class ChartViewTest : public testing_support::WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture must be ready before any window is made, and TearDown() ends it last in
        // turn.
        WindowTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("ChartWindow"));
        window->resize(500, 340);
        // The window is the parent and deletes the view; the pointer kept here does not own it.
        view = new ChartView(window.get(), QStringLiteral("EfficiencyChart"));
        view->setGeometry(10, 10, 480, 320);
        ChartData data = efficiencyChart();
        // The text holds markup on purpose, so the tooltip test can tell whether it is shown as
        // written.
        data.series[0].pointText = [](int index) { return QStringLiteral("<b>Point</b> %1").arg(index); };
        // Leaves a gap right after the first point, for the arrow keys to pass over and the table
        // to leave out.
        data.series[0].points[1] = QPointF(kNaN, kNaN);
        view->setData(data);
        // A fatal failure here skips the body of the test, but TearDown() still runs.
        ASSERT_TRUE(platform_tests::showActive(window.get()));
        // repaint() paints at once instead of queueing the work, so the tests start from a view
        // that has been drawn and a layout that fits it.
        view->repaint();
    }
    void TearDown() override
    {
        // The tooltip is a window of its own and could otherwise stay visible into the next test.
        QToolTip::hideText();
        window.reset();
        // The hook set by a test captures that test's local variables by reference, so it must not
        // outlive the test.
        platform::setDialogForTesting({});
        WindowTest::TearDown();
    }
    // Turns a data point into a pixel of the view by the layout of the current drawing. Ask only
    // for finite points: the one made NaN in SetUp() has no place on the screen.
    QPoint positionOf(int series, int index) const
    {
        return view->layout()
            .position(view->data().series[static_cast<std::size_t>(series)].points[static_cast<std::size_t>(index)])
            .toPoint();
    }

    std::unique_ptr<QWidget> window;
    ChartView* view = nullptr;
};

TEST_F(ChartViewTest, draws_in_the_windows_base_colour_with_its_ink_in_the_plot_and_reads_as_its_title)
{
    const QImage picture = view->grab().toImage();
    // Worked out again from the widget's own palette, not taken from the view, so the comparison
    // with chartPalette() means something.
    const ChartPalette palette = chartPaletteFor(view->palette().color(QPalette::Base));
    EXPECT_EQ(view->chartPalette().background, palette.background);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 3), palette.background);
    int inked = 0;
    // A widget draws in its own font, so the texts are measured with that and not with the
    // application's.
    const QStringList faults = faultsOf(picture, view->layout(), palette, view->font(), &inked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(inked, 20);
    const QRectF widget(QPointF(0, 0), QSizeF(view->size()));
    for (const QRectF& r : view->layout().textRects)
        EXPECT_TRUE(widget.contains(r));

    EXPECT_EQ(view->accessibleName(), view->data().title);
    // Asks through Qt's accessibility layer, the way a screen reader does, and not through the
    // widget's properties alone.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), view->data().title);
    EXPECT_EQ(accessible->text(QAccessible::Description), view->data().description);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
}

TEST_F(ChartViewTest, hover_names_the_nearest_point_as_plain_text_and_a_click_chooses_it)
{
    auto hover = [&](const QPoint& at) {
        // Sending the event directly handles it before sendEvent() returns, so there is no waiting
        // for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        // A tooltip event left unaccepted shows none (the last one fades out).
        return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The series' own text, whatever it holds, shown as it is, not as markup.
    const QString own = hover(positionOf(0, 4) + QPoint(2, 1));
    // QToolTip would read the series' text as rich text, so it has to arrive escaped. The pointer
    // is a few pixels off the point, which shows that being near is enough.
    EXPECT_TRUE(own.contains(QStringLiteral("&lt;b&gt;Point&lt;/b&gt; 4"))) << own.toStdString();
    // The default: "x, y" in the axes' forms.
    const QPointF p = view->data().series[1].points[10];
    const QString expected = axisText(view->data().x, view->layout().xTicks, p.x()) + QStringLiteral(", ") +
                             axisText(view->data().y, view->layout().yTicks, p.y());
    // Pins the text itself, because the expected string comes from the same axisText() that the
    // view may use: x is 0.2 + 10 * 0.69 = 7.1 and y is 81 - 0.7 * 7.1 = 76.03.
    EXPECT_EQ(expected, QStringLiteral("7.10, 76.03"));
    EXPECT_TRUE(hover(positionOf(1, 10)).contains(expected));
    // Far from every point: no tooltip.
    const QPoint empty(qRound(view->layout().plot.center().x()), qRound(view->layout().plot.top()) + 3);
    EXPECT_EQ(hover(empty), QString());

    QSignalSpy chosen(view, &ChartView::pointChosen);
    QTest::mouseClick(view, Qt::LeftButton, {}, positionOf(1, 3) + QPoint(1, -2));
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the series first and the index of the point second.
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(chosen[0][1].toInt(), 3);
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    EXPECT_EQ(chosen.size(), 1) << "a click on no point chose one";
}

TEST_F(ChartViewTest, left_and_right_step_through_the_first_series_passing_over_a_missing_value)
{
    view->setFocus();
    QSignalSpy chosen(view, &ChartView::pointChosen);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right); // index 1 is not finite
    QTest::keyClick(view, Qt::Key_Left);
    ASSERT_EQ(chosen.size(), 3);
    // With nothing chosen yet, Right takes point 0. The next Right skips the gap at 1 and lands on
    // 2, and Left skips it again on the way back to 0.
    EXPECT_EQ((QList<int>{chosen[0][1].toInt(), chosen[1][1].toInt(), chosen[2][1].toInt()}), (QList<int>{0, 2, 0}));
    for (const QList<QVariant>& signal : chosen)
        EXPECT_EQ(signal[0].toInt(), 0);
    // At the end of the row the key neither wraps around nor repeats the signal, and the choice
    // stays as it was.
    QTest::keyClick(view, Qt::Key_Left); // already at the first
    EXPECT_EQ(chosen.size(), 3);
    ASSERT_TRUE(view->chosen());
    EXPECT_EQ(view->chosen()->index, 0);
    // A screen reader hears which point was chosen.
    EXPECT_TRUE(view->accessibleDescription().endsWith(
        QStringLiteral("Chosen: %1.").arg(view->pointDescription(*view->chosen()))))
        << view->accessibleDescription().toStdString();
}

TEST_F(ChartViewTest, the_context_menu_offers_saving_copying_and_the_table)
{
    QStringList offered;
    QTimer closer;
    closer.setInterval(10);
    // An open menu can hold up sendEvent() until it closes, so a timer started beforehand has to
    // read the entries and close it. Closing in the same call keeps the entries from being
    // collected twice.
    QObject::connect(&closer, &QTimer::timeout, view, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                offered << a->text();
            menu->close();
        }
    });
    closer.start();
    // A way out if the popup is something other than a QMenu: it is closed after three seconds and
    // the test fails on its list, not by hanging.
    QTimer::singleShot(3000, view, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint at = view->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Save as PNG\u2026"), QStringLiteral("Save as SVG\u2026"),
                                    QStringLiteral("Copy"), QStringLiteral("Show as Table")}));
}

TEST_F(ChartViewTest, show_as_table_lists_the_rows_of_the_chart_table_in_a_named_dialog)
{
    const ChartTable expected = chartTable(view->data());
    QList<QStringList> rows;
    QStringList header;
    QString dialogName;
    QString tableName;
    // Stands in for showing the dialog to a user: it gets the finished dialog, copies what the
    // test needs while the dialog exists, and returns a result code. It must be set before
    // showAsTable() is called.
    platform::setDialogForTesting([&](QDialog& dialog) {
        dialogName = dialog.accessibleName();
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ChartTable"));
        // The names and rows stay empty then, so the checks after the call report the missing
        // table.
        if (!table)
            return 0;
        tableName = table->accessibleName();
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << table->item(r, c)->text();
            rows << row;
        }
        return 0;
    });
    view->showAsTable();
    EXPECT_FALSE(dialogName.isEmpty());
    EXPECT_EQ(tableName, view->data().title);
    EXPECT_EQ(header, expected.header);
    EXPECT_EQ(rows, expected.rows);
    // The first series has 21 points less the one made NaN in SetUp(), the second has all 21, and
    // there are two marks.
    EXPECT_EQ(rows.size(), 20 + 21 + 2); // a missing value is no row
}

TEST_F(ChartViewTest, save_as_png_and_svg_write_the_chosen_files_and_copy_puts_picture_and_table_on_the_clipboard)
{
    QStringList offeredTypes;
    QString chosen;
    // The hook answers in place of the file dialog. It captures the path by reference, so each new
    // value given to it steers the next save.
    platform::setSaveDialogForTesting([&](const QString& start, const QStringList& types) {
        offeredTypes << types;
        EXPECT_TRUE(start.endsWith(view->data().title + QStringLiteral(".png")) ||
                    start.endsWith(view->data().title + QStringLiteral(".svg")))
            << start.toStdString();
        return std::optional<SaveChoice>(SaveChoice{chosen, 0});
    });
    chosen = tempDir.filePath(QStringLiteral("chart")); // no suffix: the type's is added
    view->saveAsPng();
    const QImage png(tempDir.filePath(QStringLiteral("chart.png")));
    ASSERT_FALSE(png.isNull()) << errors.join(QLatin1Char('\n')).toStdString();
    // The picture is saved in device pixels, so on a screen with ratio 2 it is twice the view's
    // size each way.
    EXPECT_EQ(png.size(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());

    chosen = tempDir.filePath(QStringLiteral("chart.svg"));
    view->saveAsSvg();
    QFile svg(chosen);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError());
    // Must hold before the failing save below, so that the single error counted there can only
    // come from it.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A file that cannot be written is said in the error box.
    chosen = tempDir.filePath(QStringLiteral("no such folder/chart.svg"));
    // The folder does not exist, so the file cannot be opened for writing.
    view->saveAsSvg();
    EXPECT_EQ(errors.size(), 1);

    view->copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    const QStringList lines = copied->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const ChartTable table = chartTable(view->data());
    // The text form is one heading line and then one line for each row. Fatal, because a different
    // count would make the comparison of the last lines pointless.
    ASSERT_EQ(lines.size(), table.rows.size() + 1);
    // Cells are separated by tabs, which spreadsheets take as columns when the text is pasted.
    EXPECT_EQ(lines.front(), table.header.join(QLatin1Char('\t')));
    EXPECT_EQ(lines.back(), table.rows.back().join(QLatin1Char('\t')));
}

} // namespace
