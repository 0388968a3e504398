#include "platform/chart.h"

#include "platform/dialogs.h"
#include "platform/errorbox.h"
#include "platform/saving.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Ranges beyond this are held to it, so that a step, a tick and a tick's position stay finite.
constexpr double kLargest = 1e300;

double clampValue(double v)
{
    return std::clamp(v, -kLargest, kLargest);
}

// 10^e, exact where a double holds it exactly, correctly rounded elsewhere in the usual ranges.
double powerOfTen(int e)
{
    static constexpr std::array<double, 23> exact{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (e >= 0 && e < static_cast<int>(exact.size()))
        return exact[static_cast<std::size_t>(e)];
    return std::pow(10.0, e);
}

// A multiple of a step m * 10^e as the double nearest to the decimal: k*m is an integer, so
// dividing it by an exact power of ten rounds once (0.3, not 0.30000000000000004).
double multiple(long long k, int mantissa, int e)
{
    const double whole = static_cast<double>(k) * mantissa;
    if (e >= 0)
        return whole * powerOfTen(e);
    if (-e < 23)
        return whole / powerOfTen(-e);
    return whole * std::pow(10.0, e);
}

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The WCAG relative luminance and contrast ratio.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour, darkened (on a light background) or lightened (on a dark one) in its lightness
// until it keeps 4.7:1 against the background: a margin above 4.5 for the rounding to 8 bits.
QColor withContrast(QColor colour, const QColor& background, bool darken)
{
    constexpr double wanted = 4.7;
    for (int i = 0; i < 100 && contrast(colour, background) < wanted; ++i) {
        const QColor hsl = colour.toHsl();
        const double lightness = std::clamp(hsl.lightnessF() + (darken ? -0.02 : 0.02), 0.0, 1.0);
        colour = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
    }
    if (contrast(colour, background) < wanted)
        colour = darken ? QColor(Qt::black) : QColor(Qt::white);
    return colour;
}

QString plainNumber(double value, int decimals)
{
    if (value == 0)
        value = 0; // never "-0"
    return QLocale().toString(value, 'f', decimals);
}

// The sizes of the drawing, from the font: the same proportions on a screen, a 300 dpi page and
// an SVG file.
struct Metrics {
    QFont font;
    QFont titleFont;
    qreal line; // the height of a line of text
    qreal titleLine;
    qreal unit;   // about a pixel at a screen's usual font
    qreal pad;    // between parts
    qreal tick;   // the length of a tick mark
    qreal marker; // a series' marker's width
    qreal pen;    // a series' line
    qreal sample; // the length of a legend's line sample
    QFontMetricsF fm;
    QFontMetricsF titleFm;

    Metrics(QPainter& painter)
        : font(painter.font())
        , titleFont(boldOf(painter.font()))
        , fm(font, painter.device())
        , titleFm(titleFont, painter.device())
    {
        line = fm.height();
        titleLine = titleFm.height();
        unit = line / 15.0;
        pad = line / 2;
        tick = 4 * unit;
        marker = 8 * unit;
        pen = 2 * unit;
        sample = 2.5 * line;
    }
    static QFont boldOf(QFont font)
    {
        font.setBold(true);
        return font;
    }
    qreal width(const QString& text) const { return std::ceil(fm.horizontalAdvance(text) + 2 * unit); }
};

void recordText(ChartLayout& layout, const QRectF& rect, const QString& text)
{
    layout.textRects << rect;
    layout.texts << text;
}

void drawText(QPainter& painter, ChartLayout& layout, const QRectF& rect, int flags, const QString& text)
{
    painter.drawText(rect, flags, text);
    recordText(layout, rect, text);
}

// A rectangle moved sideways, as little as needed, to lie within [left, right].
QRectF keptWithin(QRectF rect, qreal left, qreal right)
{
    if (rect.right() > right)
        rect.moveRight(right);
    if (rect.left() < left)
        rect.moveLeft(left);
    return rect;
}

QPen linePen(const QColor& colour, LineStyle style, qreal width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap,
             Qt::BevelJoin); // round joins cost an arc at each of hundreds of points
    switch (style) {
    case LineStyle::Dashed:
        pen.setDashPattern({4, 2.5});
        break;
    case LineStyle::Dotted:
        pen.setDashPattern({1, 2});
        pen.setCapStyle(Qt::FlatCap);
        break;
    case LineStyle::Solid:
    case LineStyle::None:
        break;
    }
    return pen;
}

void drawMarker(QPainter& painter, MarkerShape shape, const QPointF& at, qreal size, const QColor& fill,
                const QColor& outline, qreal outlineWidth)
{
    const qreal r = size / 2;
    painter.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    switch (shape) {
    case MarkerShape::Circle:
        painter.drawEllipse(at, r, r);
        break;
    case MarkerShape::Square:
        painter.drawRect(QRectF(at.x() - r * 0.85, at.y() - r * 0.85, 1.7 * r, 1.7 * r));
        break;
    case MarkerShape::Triangle: {
        const QPointF points[] = {{at.x(), at.y() - r}, {at.x() + r, at.y() + r * 0.8}, {at.x() - r, at.y() + r * 0.8}};
        painter.drawPolygon(points, 3);
        break;
    }
    case MarkerShape::Diamond: {
        const QPointF points[] = {
            {at.x(), at.y() - r}, {at.x() + r, at.y()}, {at.x(), at.y() + r}, {at.x() - r, at.y()}};
        painter.drawPolygon(points, 4);
        break;
    }
    }
}

// The segment a-b clipped to the rectangle (Liang and Barsky); false when none of it lies inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start(a.x() + t0 * dx, a.y() + t0 * dy);
    const QPointF end(a.x() + t1 * dx, a.y() + t1 * dy);
    a = start;
    b = end;
    return true;
}

// The range of the finite values of an axis, with the axis' own bounds where it has them.
std::pair<double, double> rangeOf(const ChartData& data, bool x, const ChartAxis& axis)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    auto take = [&](const QPointF& p) {
        if (!finite(p))
            return;
        const double v = x ? p.x() : p.y();
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (const ChartSeries& s : data.series)
        for (const QPointF& p : s.points)
            take(p);
    for (const ChartMark& m : data.marks)
        take(m.at);
    if (axis.low && std::isfinite(*axis.low))
        low = *axis.low;
    if (axis.high && std::isfinite(*axis.high))
        high = *axis.high;
    if (!std::isfinite(low) && !std::isfinite(high))
        return {0, 1};
    if (!std::isfinite(low))
        low = high;
    if (!std::isfinite(high))
        high = low;
    return {std::min(low, high), std::max(low, high)};
}

QString tickTextOf(const ChartAxis& axis, double value, double step)
{
    return axis.tickText ? axis.tickText(value, step) : defaultTickText(value, step);
}

QStringList tickTexts(const ChartAxis& axis, const Ticks& ticks)
{
    QStringList texts;
    for (double v : ticks.values)
        texts << tickTextOf(axis, v, ticks.step);
    return texts;
}

struct LegendItem {
    int series;
    QString name;
    qreal width;
};

} // namespace

Ticks roundTicks(double low, double high, int maxTicks)
{
    maxTicks = std::max(maxTicks, 2);
    if (!std::isfinite(low) && !std::isfinite(high)) {
        low = 0;
        high = 1;
    } else if (!std::isfinite(low)) {
        low = high;
    } else if (!std::isfinite(high)) {
        high = low;
    }
    low = clampValue(low);
    high = clampValue(high);
    if (low > high)
        std::swap(low, high);
    // A range too narrow for the double's digits to step through is one value.
    const double magnitude = std::max(std::abs(low), std::abs(high));
    if (high - low <= magnitude * 1e-12) {
        const double mid = low / 2 + high / 2;
        const double widen = mid == 0 ? 1 : std::abs(mid) * 0.05;
        low = mid - widen;
        high = mid + widen;
    }
    const double span = high / 2 - low / 2; // half the span, which cannot overflow
    const double raw = 2 * span / (maxTicks - 1);
    int e = static_cast<int>(std::floor(std::log10(raw))) - 1;
    static constexpr int mantissas[] = {1, 2, 5};
    for (;; ++e) {
        for (int m : mantissas) {
            const double step = multiple(1, m, e);
            long long first = static_cast<long long>(std::floor(low / step + 1e-9));
            long long last = static_cast<long long>(std::ceil(high / step - 1e-9));
            if (multiple(first, m, e) > low)
                --first;
            if (multiple(last, m, e) < high)
                ++last;
            if (last - first + 1 > maxTicks)
                continue;
            Ticks ticks;
            ticks.step = step;
            for (long long k = first; k <= last; ++k)
                ticks.values.push_back(multiple(k, m, e));
            return ticks;
        }
    }
}

QString defaultTickText(double value, double step)
{
    if (!std::isfinite(value))
        return QString();
    if (!(step > 0) || !std::isfinite(step))
        return QLocale().toString(value, 'g', 6);
    const int e = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    const int decimals = std::max(0, -e);
    // Very small steps and very large values read better with an exponent than with a row of zeros.
    if (decimals > 9 || std::abs(value) >= 1e12) {
        const int top = value == 0 ? e : static_cast<int>(std::floor(std::log10(std::abs(value))));
        return QLocale().toString(value, 'g', std::clamp(top - e + 1, 1, 17));
    }
    return plainNumber(value, decimals);
}

QString axisText(const ChartAxis& axis, const Ticks& ticks, double value)
{
    return tickTextOf(axis, value, ticks.step / 100);
}

ChartPalette chartPaletteFor(const QColor& background)
{
    const QColor bg = background.isValid() ? background.toRgb() : QColor(Qt::white);
    // Dark colours on a background that keeps more contrast with black than with white.
    const bool light = contrast(bg, Qt::black) >= contrast(bg, Qt::white);
    ChartPalette palette;
    palette.background = bg;
    palette.text = withContrast(light ? QColor(0x1a, 0x1a, 0x1a) : QColor(0xf2, 0xf2, 0xf2), bg, light);
    palette.grid = withContrast(light ? QColor(0x6b, 0x6b, 0x6b) : QColor(0x9e, 0x9e, 0x9e), bg, light);
    // Hues told apart by most colour-blind readers (blue, vermilion, bluish green, reddish purple,
    // and two more), each brought to the contrast the background needs.
    const std::vector<QColor> hues =
        light ? std::vector<QColor>{QColor(0x00, 0x5a, 0x9c), QColor(0xb3, 0x47, 0x00), QColor(0x00, 0x74, 0x55),
                                    QColor(0xa8, 0x3a, 0x7c), QColor(0x5c, 0x4a, 0x00), QColor(0x4b, 0x3b, 0xa8)}
              : std::vector<QColor>{QColor(0x56, 0xb4, 0xe9), QColor(0xe6, 0x9f, 0x00), QColor(0x2e, 0xd1, 0x9f),
                                    QColor(0xe8, 0x8f, 0xc4), QColor(0xf0, 0xe4, 0x42), QColor(0xb0, 0xa4, 0xff)};
    for (const QColor& hue : hues)
        palette.series.push_back(withContrast(hue, bg, light));
    return palette;
}

QPointF ChartLayout::position(const QPointF& value) const
{
    const double xLow = xTicks.values.empty() ? 0 : xTicks.values.front();
    const double xHigh = xTicks.values.empty() ? 1 : xTicks.values.back();
    const double yLow = yTicks.values.empty() ? 0 : yTicks.values.front();
    const double yHigh = yTicks.values.empty() ? 1 : yTicks.values.back();
    const double fx = (value.x() - xLow) / (xHigh - xLow);
    const double fy = (value.y() - yLow) / (yHigh - yLow);
    return {data.left() + fx * data.width(), data.bottom() - fy * data.height()};
}

ChartLayout drawChart(QPainter& painter, const QRectF& area, const ChartData& data, const ChartPalette& palette)
{
    ChartLayout layout;
    const Metrics m(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, palette.background);
    auto seriesColour = [&](int index) {
        if (palette.series.empty())
            return palette.text;
        const int n = static_cast<int>(palette.series.size());
        return palette.series[static_cast<std::size_t>(((index % n) + n) % n)];
    };

    // From the top: the title, wrapped to the width, and the legend's rows.
    qreal top = area.top() + m.pad;
    QString title = data.title;
    QRectF titleRect;
    if (!title.isEmpty()) {
        const qreal room = std::max<qreal>(0, area.width() - 2 * m.pad);
        QRectF measured = m.titleFm.boundingRect(QRectF(0, 0, room, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, title);
        if (measured.width() > room) { // a word longer than the width: one line, shortened
            title = m.titleFm.elidedText(title, Qt::ElideRight, room);
            measured = QRectF(0, 0, room, m.titleLine);
        }
        titleRect = QRectF(area.left() + m.pad, top, room, std::ceil(measured.height()));
        top = titleRect.bottom() + m.pad;
    }

    std::vector<LegendItem> legend;
    for (int i = 0; i < static_cast<int>(data.series.size()); ++i) {
        const QString& name = data.series[static_cast<std::size_t>(i)].name;
        if (name.isEmpty())
            continue;
        const qreal room = std::max<qreal>(0, area.width() - 2 * m.pad - m.sample - m.pad);
        const QString shown = m.width(name) > room ? m.fm.elidedText(name, Qt::ElideRight, room - 2 * m.unit) : name;
        legend.push_back({i, shown, m.sample + m.pad + m.width(shown)});
    }
    // Rows of legend items, each row centred.
    std::vector<std::vector<std::size_t>> legendRows;
    {
        qreal used = 0;
        const qreal room = area.width() - 2 * m.pad;
        for (std::size_t i = 0; i < legend.size(); ++i) {
            const qreal need = (used > 0 ? 1.5 * m.line : 0) + legend[i].width;
            if (legendRows.empty() || used + need > room) {
                legendRows.emplace_back();
                used = legend[i].width;
            } else {
                used += need;
            }
            legendRows.back().push_back(i);
        }
    }
    const qreal legendTop = top;
    if (!legendRows.empty())
        top += legendRows.size() * m.line + m.pad;

    // From the bottom: the x caption, then the x tick labels below the plot.
    qreal bottom = area.bottom() - m.pad;
    const bool xCaption = !data.x.caption.isEmpty();
    if (xCaption)
        bottom -= m.line + m.pad / 2;
    const qreal xLabelsTop = bottom - m.line;
    // The labels start half a line below the plot, so that the lowest y label (centred on the plot's
    // bottom edge) and the first x label never meet.
    const qreal plotBottom = xLabelsTop - std::max(m.tick, m.line / 2) - m.unit;
    // The y labels are centred on their ticks: the top one needs half a line above the plot.
    const qreal plotTop = std::max(top, area.top() + m.line / 2 + m.unit);
    const qreal plotHeight = std::max<qreal>(1, plotBottom - plotTop);
    const qreal inset = m.marker / 2 + 2 * m.unit;

    const auto [yLow, yHigh] = rangeOf(data, false, data.y);
    const int yCount = std::clamp(static_cast<int>((plotHeight - 2 * inset) / (2 * m.line)) + 1, 2, 8);
    layout.yTicks = roundTicks(yLow, yHigh, yCount);
    const QStringList yTexts = tickTexts(data.y, layout.yTicks);
    qreal yLabelWidth = 0;
    for (const QString& t : yTexts)
        yLabelWidth = std::max(yLabelWidth, m.width(t));

    // From the left: the y caption, turned, then the y labels.
    qreal left = area.left() + m.pad;
    const bool yCaption = !data.y.caption.isEmpty();
    if (yCaption)
        left += m.line + m.pad / 2;
    const qreal plotLeft = left + yLabelWidth + m.tick + m.unit;

    // The x ticks: as many as fit with their labels apart, the last label's half kept in the area.
    const auto [xLow, xHigh] = rangeOf(data, true, data.x);
    QStringList xTexts;
    qreal plotRight = area.right() - m.pad;
    for (int count = 8; count >= 2; --count) {
        layout.xTicks = roundTicks(xLow, xHigh, count);
        xTexts = tickTexts(data.x, layout.xTicks);
        qreal widest = 0;
        for (const QString& t : xTexts)
            widest = std::max(widest, m.width(t));
        const qreal lastHalf = xTexts.isEmpty() ? 0 : m.width(xTexts.back()) / 2;
        plotRight = area.right() - std::max(m.pad, lastHalf - inset + m.unit);
        const qreal spacing = (plotRight - plotLeft - 2 * inset) / std::max<qsizetype>(1, xTexts.size() - 1);
        if (spacing >= widest + m.line)
            break;
    }
    layout.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(std::max(plotLeft + 1, plotRight), plotTop + plotHeight));
    layout.data = layout.plot.adjusted(inset, inset, -inset, -inset);
    if (layout.data.width() <= 0 || layout.data.height() <= 0)
        layout.data = QRectF(layout.plot.center(), QSizeF(0.001, 0.001));
    const QRectF& plot = layout.plot;

    // The grid and the frame, the tick marks outside it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.grid, m.unit));
    for (double v : layout.xTicks.values) {
        const qreal x = layout.position({v, 0}).x();
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + m.tick));
    }
    for (double v : layout.yTicks.values) {
        const qreal y = layout.position({0, v}).y();
        painter.drawLine(QPointF(plot.left() - m.tick, y), QPointF(plot.right(), y));
    }
    painter.drawRect(plot);

    // The series, inside the plot only.
    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    // Lines are cut to the plot less half their pen, so that they stay inside it also where the
    // painter cannot clip (an SVG file); the painter's clip is for the markers at the edges.
    const QRectF clip = plot.adjusted(m.pen / 2, m.pen / 2, -m.pen / 2, -m.pen / 2);
    auto inRange = [&](const QPointF& p) { return layout.data.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p); };
    for (const ChartSeries& s : data.series) {
        const QColor colour = seriesColour(s.colourIndex);
        const std::size_t n = s.points.size();
        if (s.line != LineStyle::None) {
            // Each unbroken run is one polyline, so that a dash pattern runs on across its points.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(linePen(colour, s.line, m.pen));
            QPolygonF run;
            // A solid line goes in short pieces: the stroke of one long polyline that folds back on
            // itself (a trend's lows and highs) is filled as one outline, at a cost that grows far
            // faster than its points. Round caps join the pieces as a join would.
            const bool solid = s.line == LineStyle::Solid;
            if (solid) {
                QPen pen = painter.pen();
                pen.setCapStyle(Qt::RoundCap);
                painter.setPen(pen);
            }
            constexpr qsizetype kPiece = 16;
            // A series of more points than the plot has columns for is a band of lines folding back
            // and forth (a trend's lows and highs): drawn without antialiasing, whose cost is in the
            // pixels each fold covers, it looks the same and draws many times faster.
            constexpr std::size_t kDense = 400;
            painter.setRenderHint(QPainter::Antialiasing, n <= kDense);
            auto flush = [&] {
                if (run.size() > 1) {
                    if (!solid) {
                        painter.drawPolyline(run);
                    } else {
                        for (qsizetype at = 0; at + 1 < run.size(); at += kPiece)
                            painter.drawPolyline(run.constData() + at, static_cast<int>(std::min(kPiece + 1, run.size() - at)));
                    }
                }
                run.clear();
            };
            for (std::size_t i = 0; i + 1 < n; ++i) {
                if (!finite(s.points[i]) || !finite(s.points[i + 1])) {
                    flush(); // a value that is not finite leaves a gap
                    continue;
                }
                QPointF a = layout.position(s.points[i]);
                QPointF b = layout.position(s.points[i + 1]);
                const QPointF unclippedA = a;
                const QPointF unclippedB = b;
                if (!clipSegment(a, b, clip)) {
                    flush();
                    continue;
                }
                if (a != unclippedA || run.isEmpty()) {
                    flush();
                    run << a;
                }
                run << b;
                if (b != unclippedB)
                    flush();
            }
            flush();
            painter.setRenderHint(QPainter::Antialiasing);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!finite(s.points[i]))
                continue;
            // A point with no finite neighbour has no line to show it: it gets its marker.
            const bool alone = (i == 0 || !finite(s.points[i - 1])) && (i + 1 >= n || !finite(s.points[i + 1]));
            if (!s.markEveryPoint && !alone && s.line != LineStyle::None)
                continue;
            const QPointF at = layout.position(s.points[i]);
            if (inRange(at))
                drawMarker(painter, s.marker, at, m.marker, colour, colour, 0);
        }
    }

    // The marks, larger, outlined, each with its label inside the plot beside it.
    const QRectF labelRoom = plot.adjusted(m.unit * 2, m.unit * 2, -m.unit * 2, -m.unit * 2);
    QList<QRectF> labels;
    // Looking past a mark's corners for room costs a pass over the plot against every label placed:
    // for a few marks only, where a label matters most (a trend has hundreds).
    const bool searchFurther = data.marks.size() <= 40;
    for (const ChartMark& mark : data.marks) {
        if (!finite(mark.at))
            continue;
        const QPointF at = layout.position(mark.at);
        if (!inRange(at))
            continue;
        const qreal size = m.marker * 1.4;
        drawMarker(painter, mark.marker, at, size, seriesColour(mark.colourIndex), palette.text, 1.5 * m.unit);
        if (mark.label.isEmpty() || labelRoom.height() < m.line)
            continue;
        const QString text = m.width(mark.label) > labelRoom.width()
                                 ? m.fm.elidedText(mark.label, Qt::ElideRight, labelRoom.width() - 2 * m.unit)
                                 : mark.label;
        const QSizeF box(m.width(text), m.line);
        const qreal gap = size / 2 + m.unit * 2;
        const std::array<QPointF, 4> corners{QPointF(at.x() + gap, at.y() - gap - box.height()),
                                             QPointF(at.x() + gap, at.y() + gap),
                                             QPointF(at.x() - gap - box.width(), at.y() - gap - box.height()),
                                             QPointF(at.x() - gap - box.width(), at.y() + gap)};
        auto fits = [&](const QRectF& r) {
            if (!labelRoom.contains(r))
                return false;
            return std::none_of(labels.begin(), labels.end(), [&](const QRectF& o) { return o.intersects(r); });
        };
        QRectF chosen;
        for (const QPointF& c : corners) {
            if (fits(QRectF(c, box))) {
                chosen = QRectF(c, box);
                break;
            }
        }
        if (chosen.isNull() && !searchFurther)
            continue; // among many marks, one whose corners are taken goes without its label
        if (chosen.isNull()) {
            // No corner free: the free place nearest to the mark, on a line of the plot to its right
            // or left; none, and the label is left out (the table still lists it).
            qreal nearest = std::numeric_limits<qreal>::infinity();
            for (qreal y = labelRoom.top(); y + box.height() <= labelRoom.bottom(); y += m.line / 2) {
                for (const qreal x : {at.x() + gap, at.x() - gap - box.width()}) {
                    QRectF r = keptWithin(QRectF(QPointF(x, y), box), labelRoom.left(), labelRoom.right());
                    const qreal distance = std::abs(r.center().y() - at.y()) + std::abs(r.center().x() - at.x());
                    if (distance < nearest && fits(r) && !r.adjusted(-m.unit, -m.unit, m.unit, m.unit).contains(at)) {
                        nearest = distance;
                        chosen = r;
                    }
                }
            }
            if (chosen.isNull())
                continue;
        }
        labels << chosen;
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.background);
        painter.drawRect(chosen);
        painter.setPen(palette.text);
        painter.setFont(m.font);
        drawText(painter, layout, chosen, Qt::AlignCenter, text);
    }
    painter.restore();

    // The texts around the plot.
    painter.setPen(palette.text);
    if (!titleRect.isNull()) {
        painter.setFont(m.titleFont);
        drawText(painter, layout, titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    }
    painter.setFont(m.font);
    for (std::size_t row = 0; row < legendRows.size(); ++row) {
        qreal width = 0;
        for (std::size_t i : legendRows[row])
            width += legend[i].width;
        width += 1.5 * m.line * (legendRows[row].size() - 1);
        qreal x = area.left() + std::max(m.pad, (area.width() - width) / 2);
        const qreal y = legendTop + row * m.line;
        for (std::size_t i : legendRows[row]) {
            const ChartSeries& s = data.series[static_cast<std::size_t>(legend[i].series)];
            const QColor colour = seriesColour(s.colourIndex);
            const QRectF sample(x, y, m.sample, m.line);
            if (s.line != LineStyle::None) {
                painter.setPen(linePen(colour, s.line, m.pen));
                painter.drawLine(QPointF(sample.left() + m.unit, sample.center().y()),
                                 QPointF(sample.right() - m.unit, sample.center().y()));
            }
            drawMarker(painter, s.marker, sample.center(), m.marker, colour, colour, 0);
            layout.legendRects << sample;
            painter.setPen(palette.text);
            drawText(painter, layout, QRectF(sample.right() + m.pad, y, m.width(legend[i].name), m.line),
                     Qt::AlignLeft | Qt::AlignVCenter, legend[i].name);
            x += legend[i].width + 1.5 * m.line;
        }
    }
    for (qsizetype i = 0; i < xTexts.size(); ++i) {
        const qreal x = layout.position({layout.xTicks.values[static_cast<std::size_t>(i)], 0}).x();
        const qreal w = m.width(xTexts[i]);
        const QRectF r = keptWithin(QRectF(x - w / 2, xLabelsTop, w, m.line), area.left(), area.right());
        drawText(painter, layout, r, Qt::AlignCenter, xTexts[i]);
    }
    for (qsizetype i = 0; i < yTexts.size(); ++i) {
        const qreal y = layout.position({0, layout.yTicks.values[static_cast<std::size_t>(i)]}).y();
        const qreal w = m.width(yTexts[i]);
        drawText(painter, layout, QRectF(plot.left() - m.tick - m.unit - w, y - m.line / 2, w, m.line),
                 Qt::AlignRight | Qt::AlignVCenter, yTexts[i]);
    }
    if (xCaption) {
        const qreal room = area.width() - 2 * m.pad;
        const QString text = m.width(data.x.caption) > room
                                 ? m.fm.elidedText(data.x.caption, Qt::ElideRight, room - 2 * m.unit)
                                 : data.x.caption;
        const qreal w = m.width(text);
        const QRectF r = keptWithin(QRectF(plot.center().x() - w / 2, area.bottom() - m.pad - m.line, w, m.line),
                                    area.left() + m.pad, area.right() - m.pad);
        drawText(painter, layout, r, Qt::AlignCenter, text);
    }
    if (yCaption) {
        // Turned to read upwards beside the y labels, no longer than the plot is high.
        const qreal room = plot.height();
        const QString text = m.width(data.y.caption) > room
                                 ? m.fm.elidedText(data.y.caption, Qt::ElideRight, room - 2 * m.unit)
                                 : data.y.caption;
        const qreal w = m.width(text);
        const QPointF centre(area.left() + m.pad + m.line / 2, plot.center().y());
        painter.save();
        painter.translate(centre);
        painter.rotate(-90);
        painter.drawText(QRectF(-w / 2, -m.line / 2, w, m.line), Qt::AlignCenter, text);
        painter.restore();
        recordText(layout, QRectF(centre.x() - m.line / 2, centre.y() - w / 2, m.line, w), text);
    }
    painter.restore();
    return layout;
}

ChartTable chartTable(const ChartData& data)
{
    ChartTable table;
    table.header << QStringLiteral("Series") << (data.x.caption.isEmpty() ? QStringLiteral("X") : data.x.caption)
                 << (data.y.caption.isEmpty() ? QStringLiteral("Y") : data.y.caption);
    const auto [xLow, xHigh] = rangeOf(data, true, data.x);
    const auto [yLow, yHigh] = rangeOf(data, false, data.y);
    const Ticks xTicks = roundTicks(xLow, xHigh);
    const Ticks yTicks = roundTicks(yLow, yHigh);
    // Values that are not finite are not drawn, and are not listed either.
    for (const ChartSeries& s : data.series)
        for (const QPointF& p : s.points)
            if (finite(p))
                table.rows << QStringList{s.name, axisText(data.x, xTicks, p.x()), axisText(data.y, yTicks, p.y())};
    for (const ChartMark& mark : data.marks)
        if (finite(mark.at))
            table.rows << QStringList{mark.label, axisText(data.x, xTicks, mark.at.x()),
                                      axisText(data.y, yTicks, mark.at.y())};
    return table;
}

QByteArray chartSvg(const ChartData& data, const QSize& size, const QColor& background)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96); // the font's points as on a screen, so the text keeps its room
    generator.setTitle(data.title);
    generator.setDescription(data.description);
    QPainter painter(&generator);
    painter.setFont(QApplication::font());
    drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, chartPaletteFor(background));
    painter.end();
    return bytes;
}

QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background,
                  ChartLayout* layout)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(QApplication::font());
    const ChartLayout drawn =
        drawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data, chartPaletteFor(background));
    if (layout)
        *layout = drawn;
    return image;
}

QImage chartImage(const ChartData& data, const QSize& size, qreal devicePixelRatio, const QColor& background)
{
    return chartImage(data, size, devicePixelRatio, background, nullptr);
}

namespace {

QString tableText(const ChartTable& table)
{
    QString text = table.header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

// A file name from the chart's title, without the characters file systems refuse.
QString suggestedName(const QString& title, const QString& suffix)
{
    QString name = title.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char(' ');
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Chart");
    return name + suffix;
}

} // namespace

ChartView::ChartView(QWidget* parent, const QString& objectName)
    : QWidget(parent)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    auto action = [this](const char* name, const QString& text, void (ChartView::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    action("SaveChartAsPng", QStringLiteral("Save as PNG\u2026"), &ChartView::saveAsPng);
    action("SaveChartAsSvg", QStringLiteral("Save as SVG\u2026"), &ChartView::saveAsSvg);
    action("CopyChart", QStringLiteral("Copy"), &ChartView::copy);
    action("ShowChartAsTable", QStringLiteral("Show as Table"), &ChartView::showAsTable);
}

void ChartView::setData(ChartData data)
{
    m_data = std::move(data);
    m_chosen.reset();
    setAccessibleName(m_data.title);
    setAccessibleDescription(m_data.description);
    update();
}

QSize ChartView::sizeHint() const
{
    return QSize(480, 320);
}

QSize ChartView::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return QSize(16 * line, 10 * line);
}

ChartPalette ChartView::chartPalette() const
{
    // The chart is a view of data, like a list or a table: it stands on the Base colour.
    return chartPaletteFor(palette().color(QPalette::Base));
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const ChartPalette colours = chartPalette();
    m_layout = drawChart(painter, QRectF(rect()), m_data, colours);
    if (m_chosen) {
        const QPointF p =
            m_data.series[static_cast<std::size_t>(m_chosen->series)].points[static_cast<std::size_t>(m_chosen->index)];
        const QPointF at = m_layout.position(p);
        if (m_layout.plot.contains(at)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRect(m_layout.plot);
            painter.setPen(QPen(colours.text, 1.5));
            painter.setBrush(Qt::NoBrush);
            const qreal r = fontMetrics().height() * 0.55;
            painter.drawEllipse(at, r, r);
            painter.restore();
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours.text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

std::optional<ChartView::Hit> ChartView::pointAt(const QPointF& position) const
{
    const qreal reach = std::max<qreal>(8, fontMetrics().height() * 0.6);
    std::optional<Hit> best;
    qreal bestDistance = reach * reach;
    for (int s = 0; s < static_cast<int>(m_data.series.size()); ++s) {
        const std::vector<QPointF>& points = m_data.series[static_cast<std::size_t>(s)].points;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const QPointF& p = points[static_cast<std::size_t>(i)];
            if (!finite(p))
                continue;
            const QPointF at = m_layout.position(p);
            if (!m_layout.plot.contains(at))
                continue;
            const QPointF d = at - position;
            const qreal distance = d.x() * d.x() + d.y() * d.y();
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = Hit{s, i};
            }
        }
    }
    return best;
}

QString ChartView::pointDescription(const Hit& hit) const
{
    const ChartSeries& s = m_data.series[static_cast<std::size_t>(hit.series)];
    if (s.pointText)
        return s.pointText(hit.index);
    const QPointF& p = s.points[static_cast<std::size_t>(hit.index)];
    return QStringLiteral("%1, %2").arg(axisText(m_data.x, m_layout.xTicks, p.x()),
                                        axisText(m_data.y, m_layout.yTicks, p.y()));
}

void ChartView::choose(const Hit& hit)
{
    m_chosen = hit;
    update();
    // A screen reader hears the point chosen, as a sighted user sees it marked.
    setAccessibleDescription(QStringLiteral("%1 Chosen: %2.").arg(m_data.description, pointDescription(hit)));
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    Q_EMIT pointChosen(hit.series, hit.index);
}

void ChartView::stepPoint(int direction)
{
    if (m_data.series.empty())
        return;
    const std::vector<QPointF>& points = m_data.series.front().points;
    const int n = static_cast<int>(points.size());
    int index = m_chosen && m_chosen->series == 0 ? m_chosen->index : (direction > 0 ? -1 : n);
    for (index += direction; index >= 0 && index < n; index += direction) {
        if (finite(points[static_cast<std::size_t>(index)])) {
            choose(Hit{0, index});
            return;
        }
    }
}

bool ChartView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<Hit> hit = pointAt(help->pos())) {
            // A tooltip takes text that looks like markup as markup: the point's text is escaped
            // into a paragraph of its own, so that it shows as it is.
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("<p style='white-space:pre'>%1</p>").arg(pointDescription(*hit).toHtmlEscaped()), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (const std::optional<Hit> hit = pointAt(mouse->position()))
                choose(*hit);
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            stepPoint(key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
}

void ChartView::saveAsPng()
{
    guarded([this] {
        const std::optional<SaveChoice> choice =
            askSavePath(this, QStringLiteral("Save as PNG"), suggestedName(m_data.title, QStringLiteral(".png")),
                        {QStringLiteral("PNG image (*.png)")});
        if (!choice)
            return;
        QString path = choice->path;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".png");
        // What the screen shows, at its pixels.
        const QImage image = chartImage(m_data, size(), devicePixelRatioF(), chartPalette().background);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        if (QFileInfo::exists(path) && !askReplace(this, {path}))
            return;
        writeWhole({{path, bytes}});
    });
}

void ChartView::saveAsSvg()
{
    guarded([this] {
        const std::optional<SaveChoice> choice =
            askSavePath(this, QStringLiteral("Save as SVG"), suggestedName(m_data.title, QStringLiteral(".svg")),
                        {QStringLiteral("SVG image (*.svg)")});
        if (!choice)
            return;
        QString path = choice->path;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".svg");
        const QByteArray bytes = chartSvg(m_data, size(), chartPalette().background);
        if (QFileInfo::exists(path) && !askReplace(this, {path}))
            return;
        writeWhole({{path, bytes}});
    });
}

void ChartView::copy()
{
    // The picture for a document, the table for a spreadsheet or a text.
    auto* mime = new QMimeData;
    mime->setImageData(chartImage(m_data, size(), devicePixelRatioF(), chartPalette().background));
    mime->setText(tableText(chartTable(m_data)));
    QApplication::clipboard()->setMimeData(mime);
}

std::unique_ptr<QDialog> chartTableDialog(QWidget* parent, const ChartData& data)
{
    const ChartTable table = chartTable(data);
    auto owned = std::make_unique<QDialog>(parent);
    QDialog& dialog = *owned;
    dialog.setObjectName(QStringLiteral("ChartTableDialog"));
    const QString title = data.title.isEmpty() ? QStringLiteral("Chart") : data.title;
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(QStringLiteral("%1 as a table").arg(title));
    auto* box = new QVBoxLayout(&dialog);
    auto* grid = new QTableWidget(static_cast<int>(table.rows.size()), static_cast<int>(table.header.size()), &dialog);
    grid->setObjectName(QStringLiteral("ChartTable"));
    grid->setAccessibleName(title);
    grid->setAccessibleDescription(data.description);
    grid->setHorizontalHeaderLabels(table.header);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    for (int r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size() && c < table.header.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(table.rows[r][c]));
    grid->resizeColumnsToContents();
    box->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->setAccessibleName(QStringLiteral("Close the table"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    box->addWidget(buttons);
    dialog.resize(std::max(320, grid->horizontalHeader()->length() + 40), 360);
    return owned;
}

void ChartView::showAsTable()
{
    const std::unique_ptr<QDialog> dialog = chartTableDialog(this, m_data);
    runDialog(*dialog);
}

} // namespace platform
