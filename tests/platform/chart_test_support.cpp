/*
 * Builds one sample chart and checks a finished picture of a chart against the layout that placed
 * it. The check makes two passes: it first scans the pixels for series colours and sorts them by
 * the layout's rectangles, then it measures each text against its own rectangle, the picture and
 * the earlier texts. Both passes append to one list, so an empty list means neither found a fault.
 */
#include "tests/platform/chart_test_support.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace platform;

namespace chart_tests {

namespace {

// Compares channel by channel, limits included, and ignores alpha. With a tolerance of 12, a red
// of 100 accepts 88 to 112.
bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

ChartData efficiencyChart()
{
    ChartData data;
    data.title = QStringLiteral("Efficiency against flue gas oxygen");
    data.description = QStringLiteral("The combustion efficiency falls as the oxygen rises.");
    data.x.caption = QStringLiteral("Flue gas oxygen (% wet)");
    data.y.caption = QStringLiteral("Efficiency (%)");
    ChartSeries at300{QStringLiteral("300 \u00b0F"), {}, LineStyle::Solid, MarkerShape::Circle, false, 0, {}};
    ChartSeries at500{QStringLiteral("500 \u00b0F"), {}, LineStyle::Dashed, MarkerShape::Square, false, 1, {}};
    for (int i = 0; i <= 20; ++i) {
        // Gives 21 points from 0.2 to 14.0. Index 10 is 0.2 + 6.9 = 7.1, where the second curve
        // stands at 81 - 4.97 = 76.03; the tooltip test relies on that pair.
        const double o2 = 0.2 + i * 0.69;
        at300.points.emplace_back(o2, 86 - 0.45 * o2);
        at500.points.emplace_back(o2, 81 - 0.7 * o2);
    }
    data.series = {at300, at500};
    data.marks = {{QPointF(3, 84.6), QStringLiteral("84.6 %"), MarkerShape::Diamond, 2},
                  {QPointF(2, 85.1), QStringLiteral("Desired 85.1 %"), MarkerShape::Triangle, 3}};
    return data;
}

QStringList faultsOf(const QImage& picture, const ChartLayout& layout, const ChartPalette& palette, const QFont& font,
                     int* inked)
{
    QStringList faults;
    const qreal ratio = picture.devicePixelRatio();
    // The layout is in logical units, the image in device pixels: 960 pixels at a ratio of 2 are
    // 480 units.
    const QRectF bounds(QPointF(0, 0), QSizeF(picture.size()) / ratio);
    const qreal slack = 1.0; // antialiasing may tint the pixel beside an edge
    int inside = 0;
    int outside = 0;
    QString firstOutside;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool series = std::any_of(palette.series.begin(), palette.series.end(),
                                            [&](const QColor& c) { return near(pixel, c, 12); });
            if (!series)
                continue;
            // Tests the pixel's centre: at a ratio of 2, column 9 lies at 4.75.
            const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
            auto within = [&](const QRectF& r) { return r.adjusted(-slack, -slack, slack, slack).contains(at); };
            if (within(layout.plot)) {
                ++inside;
            } else if (std::none_of(layout.legendRects.begin(), layout.legendRects.end(), within)) {
                // The old count is compared, so just the first stray pixel is kept for the
                // message.
                if (outside++ == 0)
                    firstOutside = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
            }
        }
    }
    if (outside > 0)
        faults << QStringLiteral("%1 series pixels outside the plot, the first at %2").arg(outside).arg(firstOutside);
    if (inked)
        *inked = inside;
    const QFontMetricsF fm(font, &picture);
    for (qsizetype i = 0; i < layout.textRects.size(); ++i) {
        const QRectF& r = layout.textRects[i];
        const QString& text = layout.texts[i];
        if (!bounds.contains(r))
            faults << QStringLiteral("\"%1\" leaves the picture").arg(text);
        // Across (on as many lines as it is high) or turned upwards, the text has its room.
        const qreal line = fm.height() * 0.99;
        const qreal advance = fm.horizontalAdvance(text) - 0.01;
        // Wrapping is judged by total width: a text 250 wide fits a box 100 wide and three lines
        // high, since 300 is enough.
        const bool across = r.height() >= line && r.width() * std::floor(r.height() / line) >= advance;
        const bool turned = r.width() >= line && r.height() >= advance;
        if (!across && !turned)
            faults << QStringLiteral("\"%1\" has less room than it needs").arg(text);
        // Looking back at earlier texts only reports a pair once. Rectangles that merely share an
        // edge do not intersect.
        for (qsizetype j = 0; j < i; ++j)
            if (r.intersects(layout.textRects[j]))
                faults << QStringLiteral("\"%1\" overlaps \"%2\"").arg(text, layout.texts[j]);
    }
    return faults;
}

} // namespace chart_tests
