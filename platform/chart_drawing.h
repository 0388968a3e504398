#pragma once

// The one drawing of a chart, for the screen, PDF and SVG alike: a function of a painter, a
// rectangle and the chart's data.

#include "platform/chart_axes.h"
#include "platform/chart_data.h"
#include "platform/chart_palette.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace platform {

// Where the parts of a drawn chart lie, for hover, tests and the whole-text check.
struct ChartLayout {
    QRectF plot;             // the plot area: every line and marker lies inside it
    QList<QRectF> textRects; // the rectangle of each text drawn (title, ticks, captions, legend, labels)
    QStringList texts;       // the texts, in the order of textRects
    // The legend's samples of each series' line and marker, in the series' colours (the one place
    // outside the plot where they are drawn), in the order of the series named in the legend.
    QList<QRectF> legendRects;
    // The axes' ticks and the rectangle inside the plot that their ranges map onto (the plot less
    // room for a marker, so that a point at the end of a range is drawn whole).
    Ticks xTicks;
    Ticks yTicks;
    QRectF data;
    // Where a value of the axes lies in the painter's coordinates.
    QPointF position(const QPointF& value) const;
};

// Draws the chart into `area` with the painter's current font; returns where its parts went.
// Nothing is drawn outside `area`, and no line or marker outside the plot (a curve leaving the
// range is clipped; values that are not finite are left out).
ChartLayout drawChart(QPainter& painter, const QRectF& area, const ChartData& data, const ChartPalette& palette);

} // namespace platform
