#include "platform/chart_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {

namespace {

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

struct LegendItem {
    int series;
    QString name;
    qreal width;
};

// A series' colour: its index into the palette's series colours, counted round; the text's colour
// when the palette has none.
QColor seriesColour(const ChartPalette& palette, int index)
{
    if (palette.series.empty())
        return palette.text;
    const int n = static_cast<int>(palette.series.size());
    return palette.series[static_cast<std::size_t>(((index % n) + n) % n)];
}

// A point in the painter's coordinates within the rectangle the axes' ranges map onto.
bool inRange(const ChartLayout& layout, const QPointF& at)
{
    return layout.data.adjusted(-0.01, -0.01, 0.01, 0.01).contains(at);
}

// ---- Where the parts go ----------------------------------------------------------------------

// The title, wrapped to the area's width, at `top`; a null rectangle when there is none.
struct TitleBox {
    QString text;
    QRectF rect;
};

TitleBox placeTitle(const Metrics& m, const QRectF& area, const QString& title, qreal top)
{
    TitleBox box{title, QRectF()};
    if (title.isEmpty())
        return box;
    const qreal room = std::max<qreal>(0, area.width() - 2 * m.pad);
    QRectF measured = m.titleFm.boundingRect(QRectF(0, 0, room, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, box.text);
    if (measured.width() > room) { // a word longer than the width: one line, shortened
        box.text = m.titleFm.elidedText(box.text, Qt::ElideRight, room);
        measured = QRectF(0, 0, room, m.titleLine);
    }
    box.rect = QRectF(area.left() + m.pad, top, room, std::ceil(measured.height()));
    return box;
}

// The legend: an item for each named series, its name shortened to the width, in rows that fit the
// width, from `top` down.
struct Legend {
    std::vector<LegendItem> items;
    std::vector<std::vector<std::size_t>> rows; // indices into items
    qreal top = 0;
};

Legend placeLegend(const Metrics& m, const QRectF& area, const ChartData& data, qreal top)
{
    Legend legend;
    legend.top = top;
    for (int i = 0; i < static_cast<int>(data.series.size()); ++i) {
        const QString& name = data.series[static_cast<std::size_t>(i)].name;
        if (name.isEmpty())
            continue;
        const qreal room = std::max<qreal>(0, area.width() - 2 * m.pad - m.sample - m.pad);
        const QString shown = m.width(name) > room ? m.fm.elidedText(name, Qt::ElideRight, room - 2 * m.unit) : name;
        legend.items.push_back({i, shown, m.sample + m.pad + m.width(shown)});
    }
    qreal used = 0;
    const qreal room = area.width() - 2 * m.pad;
    for (std::size_t i = 0; i < legend.items.size(); ++i) {
        const qreal need = (used > 0 ? 1.5 * m.line : 0) + legend.items[i].width;
        if (legend.rows.empty() || used + need > room) {
            legend.rows.emplace_back();
            used = legend.items[i].width;
        } else {
            used += need;
        }
        legend.rows.back().push_back(i);
    }
    return legend;
}

// The texts of the axes' ticks, and the top of the x labels' line.
struct TickLabels {
    QStringList x;
    QStringList y;
    qreal xTop = 0;
};

// The x ticks: as many as fit with their labels apart, the last label's half kept in the area.
// Returns the plot's right edge.
qreal placeXTicks(const Metrics& m, const QRectF& area, const ChartData& data, qreal plotLeft, qreal inset,
                  ChartLayout& layout, QStringList& texts)
{
    const auto [xLow, xHigh] = axisRange(data, true, data.x);
    qreal plotRight = area.right() - m.pad;
    for (int count = 8; count >= 2; --count) {
        layout.xTicks = roundTicks(xLow, xHigh, count);
        texts = tickTexts(data.x, layout.xTicks);
        qreal widest = 0;
        for (const QString& t : texts)
            widest = std::max(widest, m.width(t));
        const qreal lastHalf = texts.isEmpty() ? 0 : m.width(texts.back()) / 2;
        plotRight = area.right() - std::max(m.pad, lastHalf - inset + m.unit);
        const qreal spacing = (plotRight - plotLeft - 2 * inset) / std::max<qsizetype>(1, texts.size() - 1);
        if (spacing >= widest + m.line)
            break;
    }
    return plotRight;
}

// The plot: below `top`, with room around it for the axes' captions and tick labels, and the ticks
// of both axes, as many as fit.
TickLabels placePlot(const Metrics& m, const QRectF& area, const ChartData& data, qreal top, ChartLayout& layout)
{
    TickLabels labels;
    // From the bottom: the x caption, then the x tick labels below the plot.
    qreal bottom = area.bottom() - m.pad;
    if (!data.x.caption.isEmpty())
        bottom -= m.line + m.pad / 2;
    labels.xTop = bottom - m.line;
    // The labels start half a line below the plot, so that the lowest y label (centred on the plot's
    // bottom edge) and the first x label never meet.
    const qreal plotBottom = labels.xTop - std::max(m.tick, m.line / 2) - m.unit;
    // The y labels are centred on their ticks: the top one needs half a line above the plot.
    const qreal plotTop = std::max(top, area.top() + m.line / 2 + m.unit);
    const qreal plotHeight = std::max<qreal>(1, plotBottom - plotTop);
    const qreal inset = m.marker / 2 + 2 * m.unit;

    const auto [yLow, yHigh] = axisRange(data, false, data.y);
    const int yCount = std::clamp(static_cast<int>((plotHeight - 2 * inset) / (2 * m.line)) + 1, 2, 8);
    layout.yTicks = roundTicks(yLow, yHigh, yCount);
    labels.y = tickTexts(data.y, layout.yTicks);
    qreal yLabelWidth = 0;
    for (const QString& t : labels.y)
        yLabelWidth = std::max(yLabelWidth, m.width(t));

    // From the left: the y caption, turned, then the y labels.
    qreal left = area.left() + m.pad;
    if (!data.y.caption.isEmpty())
        left += m.line + m.pad / 2;
    const qreal plotLeft = left + yLabelWidth + m.tick + m.unit;

    const qreal plotRight = placeXTicks(m, area, data, plotLeft, inset, layout, labels.x);
    layout.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(std::max(plotLeft + 1, plotRight), plotTop + plotHeight));
    layout.data = layout.plot.adjusted(inset, inset, -inset, -inset);
    if (layout.data.width() <= 0 || layout.data.height() <= 0)
        layout.data = QRectF(layout.plot.center(), QSizeF(0.001, 0.001));
    return labels;
}

// ---- The plot --------------------------------------------------------------------------------

// The grid and the frame, the tick marks outside it.
void drawGrid(QPainter& painter, const Metrics& m, const ChartLayout& layout, const ChartPalette& palette)
{
    const QRectF& plot = layout.plot;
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
}

// A series' line, cut to `clip`. Each unbroken run is one polyline, so that a dash pattern runs on
// across its points.
void drawSeriesLine(QPainter& painter, const Metrics& m, const ChartLayout& layout, const ChartSeries& s,
                    const QColor& colour, const QRectF& clip)
{
    const std::size_t n = s.points.size();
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
        if (!finitePoint(s.points[i]) || !finitePoint(s.points[i + 1])) {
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

// A series' markers: on every point of a trend, and on a point that no line shows.
void drawSeriesMarkers(QPainter& painter, const Metrics& m, const ChartLayout& layout, const ChartSeries& s,
                       const QColor& colour)
{
    const std::size_t n = s.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!finitePoint(s.points[i]))
            continue;
        // A point with no finite neighbour has no line to show it: it gets its marker.
        const bool alone = (i == 0 || !finitePoint(s.points[i - 1])) && (i + 1 >= n || !finitePoint(s.points[i + 1]));
        if (!s.markEveryPoint && !alone && s.line != LineStyle::None)
            continue;
        const QPointF at = layout.position(s.points[i]);
        if (inRange(layout, at))
            drawMarker(painter, s.marker, at, m.marker, colour, colour, 0);
    }
}

void drawSeries(QPainter& painter, const Metrics& m, const ChartLayout& layout, const ChartData& data,
                const ChartPalette& palette)
{
    const QRectF& plot = layout.plot;
    // Lines are cut to the plot less half their pen, so that they stay inside it also where the
    // painter cannot clip (an SVG file); the painter's clip is for the markers at the edges.
    const QRectF clip = plot.adjusted(m.pen / 2, m.pen / 2, -m.pen / 2, -m.pen / 2);
    for (const ChartSeries& s : data.series) {
        const QColor colour = seriesColour(palette, s.colourIndex);
        if (s.line != LineStyle::None)
            drawSeriesLine(painter, m, layout, s, colour, clip);
        drawSeriesMarkers(painter, m, layout, s, colour);
    }
}

// ---- The marks and their labels --------------------------------------------------------------

// The free place nearest to the mark at `at` for a label of size `box`, on a line of the plot to its
// right or left; a null rectangle when there is none.
template <typename Fits>
QRectF nearestFreePlace(const Metrics& m, const QRectF& labelRoom, const QPointF& at, qreal gap, const QSizeF& box,
                        const Fits& fits)
{
    QRectF chosen;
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
    return chosen;
}

// Where the label of a mark of `size` at `at` goes, inside `labelRoom` and clear of the labels
// placed before: a corner beside the mark; when none is free and `searchFurther`, the free place
// nearest to it. A null rectangle when the label is left out (the table still lists it).
QRectF placeMarkLabel(const Metrics& m, const QRectF& labelRoom, const QList<QRectF>& labels, const QPointF& at,
                      qreal size, const QSizeF& box, bool searchFurther)
{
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
    for (const QPointF& c : corners)
        if (fits(QRectF(c, box)))
            return QRectF(c, box);
    if (!searchFurther)
        return QRectF(); // among many marks, one whose corners are taken goes without its label
    return nearestFreePlace(m, labelRoom, at, gap, box, fits);
}

// The marks, larger, outlined, each with its label inside the plot beside it.
void drawMarks(QPainter& painter, const Metrics& m, ChartLayout& layout, const ChartData& data,
               const ChartPalette& palette)
{
    const QRectF& plot = layout.plot;
    const QRectF labelRoom = plot.adjusted(m.unit * 2, m.unit * 2, -m.unit * 2, -m.unit * 2);
    QList<QRectF> labels;
    // Looking past a mark's corners for room costs a pass over the plot against every label placed:
    // for a few marks only, where a label matters most (a trend has hundreds).
    const bool searchFurther = data.marks.size() <= 40;
    for (const ChartMark& mark : data.marks) {
        if (!finitePoint(mark.at))
            continue;
        const QPointF at = layout.position(mark.at);
        if (!inRange(layout, at))
            continue;
        const qreal size = m.marker * 1.4;
        drawMarker(painter, mark.marker, at, size, seriesColour(palette, mark.colourIndex), palette.text, 1.5 * m.unit);
        if (mark.label.isEmpty() || labelRoom.height() < m.line)
            continue;
        const QString text = m.width(mark.label) > labelRoom.width()
                                 ? m.fm.elidedText(mark.label, Qt::ElideRight, labelRoom.width() - 2 * m.unit)
                                 : mark.label;
        const QSizeF box(m.width(text), m.line);
        const QRectF chosen = placeMarkLabel(m, labelRoom, labels, at, size, box, searchFurther);
        if (chosen.isNull())
            continue;
        labels << chosen;
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.background);
        painter.drawRect(chosen);
        painter.setPen(palette.text);
        painter.setFont(m.font);
        drawText(painter, layout, chosen, Qt::AlignCenter, text);
    }
}

// ---- The texts around the plot ---------------------------------------------------------------

// The legend's rows, each centred: a sample of each series' line and marker, and its name.
void drawLegend(QPainter& painter, const Metrics& m, const QRectF& area, const ChartData& data,
                const ChartPalette& palette, const Legend& legend, ChartLayout& layout)
{
    for (std::size_t row = 0; row < legend.rows.size(); ++row) {
        qreal width = 0;
        for (std::size_t i : legend.rows[row])
            width += legend.items[i].width;
        width += 1.5 * m.line * (legend.rows[row].size() - 1);
        qreal x = area.left() + std::max(m.pad, (area.width() - width) / 2);
        const qreal y = legend.top + row * m.line;
        for (std::size_t i : legend.rows[row]) {
            const ChartSeries& s = data.series[static_cast<std::size_t>(legend.items[i].series)];
            const QColor colour = seriesColour(palette, s.colourIndex);
            const QRectF sample(x, y, m.sample, m.line);
            if (s.line != LineStyle::None) {
                painter.setPen(linePen(colour, s.line, m.pen));
                painter.drawLine(QPointF(sample.left() + m.unit, sample.center().y()),
                                 QPointF(sample.right() - m.unit, sample.center().y()));
            }
            drawMarker(painter, s.marker, sample.center(), m.marker, colour, colour, 0);
            layout.legendRects << sample;
            painter.setPen(palette.text);
            drawText(painter, layout, QRectF(sample.right() + m.pad, y, m.width(legend.items[i].name), m.line),
                     Qt::AlignLeft | Qt::AlignVCenter, legend.items[i].name);
            x += legend.items[i].width + 1.5 * m.line;
        }
    }
}

// The ticks' labels: the x labels centred below their ticks, the y labels right of centre beside
// theirs.
void drawTickLabels(QPainter& painter, const Metrics& m, const QRectF& area, const TickLabels& labels,
                    ChartLayout& layout)
{
    for (qsizetype i = 0; i < labels.x.size(); ++i) {
        const qreal x = layout.position({layout.xTicks.values[static_cast<std::size_t>(i)], 0}).x();
        const qreal w = m.width(labels.x[i]);
        const QRectF r = keptWithin(QRectF(x - w / 2, labels.xTop, w, m.line), area.left(), area.right());
        drawText(painter, layout, r, Qt::AlignCenter, labels.x[i]);
    }
    for (qsizetype i = 0; i < labels.y.size(); ++i) {
        const qreal y = layout.position({0, layout.yTicks.values[static_cast<std::size_t>(i)]}).y();
        const qreal w = m.width(labels.y[i]);
        drawText(painter, layout, QRectF(layout.plot.left() - m.tick - m.unit - w, y - m.line / 2, w, m.line),
                 Qt::AlignRight | Qt::AlignVCenter, labels.y[i]);
    }
}

// The x axis' caption, centred under the plot, no wider than the area.
void drawXCaption(QPainter& painter, const Metrics& m, const QRectF& area, const QString& caption, ChartLayout& layout)
{
    const QRectF& plot = layout.plot;
    const qreal room = area.width() - 2 * m.pad;
    const QString text =
        m.width(caption) > room ? m.fm.elidedText(caption, Qt::ElideRight, room - 2 * m.unit) : caption;
    const qreal w = m.width(text);
    const QRectF r = keptWithin(QRectF(plot.center().x() - w / 2, area.bottom() - m.pad - m.line, w, m.line),
                                area.left() + m.pad, area.right() - m.pad);
    drawText(painter, layout, r, Qt::AlignCenter, text);
}

// The y axis' caption, turned to read upwards beside the y labels, no longer than the plot is high.
void drawYCaption(QPainter& painter, const Metrics& m, const QRectF& area, const QString& caption, ChartLayout& layout)
{
    const QRectF& plot = layout.plot;
    const qreal room = plot.height();
    const QString text =
        m.width(caption) > room ? m.fm.elidedText(caption, Qt::ElideRight, room - 2 * m.unit) : caption;
    const qreal w = m.width(text);
    const QPointF centre(area.left() + m.pad + m.line / 2, plot.center().y());
    painter.save();
    painter.translate(centre);
    painter.rotate(-90);
    painter.drawText(QRectF(-w / 2, -m.line / 2, w, m.line), Qt::AlignCenter, text);
    painter.restore();
    recordText(layout, QRectF(centre.x() - m.line / 2, centre.y() - w / 2, m.line, w), text);
}

} // namespace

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

    // From the top: the title, wrapped to the width, and the legend's rows; then the plot with its
    // axes' labels and captions around it.
    qreal top = area.top() + m.pad;
    const TitleBox title = placeTitle(m, area, data.title, top);
    if (!data.title.isEmpty())
        top = title.rect.bottom() + m.pad;
    const Legend legend = placeLegend(m, area, data, top);
    if (!legend.rows.empty())
        top += legend.rows.size() * m.line + m.pad;
    const TickLabels tickLabels = placePlot(m, area, data, top, layout);

    drawGrid(painter, m, layout, palette);
    // The series and the marks, inside the plot only.
    painter.save();
    painter.setClipRect(layout.plot, Qt::IntersectClip);
    drawSeries(painter, m, layout, data, palette);
    drawMarks(painter, m, layout, data, palette);
    painter.restore();

    painter.setPen(palette.text);
    if (!title.rect.isNull()) {
        painter.setFont(m.titleFont);
        drawText(painter, layout, title.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title.text);
    }
    painter.setFont(m.font);
    drawLegend(painter, m, area, data, palette, legend, layout);
    drawTickLabels(painter, m, area, tickLabels, layout);
    if (!data.x.caption.isEmpty())
        drawXCaption(painter, m, area, data.x.caption, layout);
    if (!data.y.caption.isEmpty())
        drawYCaption(painter, m, area, data.y.caption, layout);
    painter.restore();
    return layout;
}

} // namespace platform
