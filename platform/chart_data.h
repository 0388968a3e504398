#pragma once

// What a chart shows: its series of points, the points marked on it, its two axes, its title and
// the sentence a screen reader reads.

#include "platform/chart_axes.h"

#include <QPointF>
#include <QString>

#include <cmath>
#include <functional>
#include <vector>

namespace platform {

// How a series is drawn and told apart: every series has a shape of its own as well as a colour,
// so that it reads in grey and to the colour-blind.
enum class MarkerShape { Circle, Square, Triangle, Diamond };
enum class LineStyle { Solid, Dashed, Dotted, None };

struct ChartSeries {
    QString name; // in the legend
    std::vector<QPointF> points;
    LineStyle line = LineStyle::Solid;
    MarkerShape marker = MarkerShape::Circle;
    bool markEveryPoint = false; // markers on each point (a trend), or the line alone (a curve)
    int colourIndex = 0;         // into the chart palette
    // The text a hover or a selection shows for a point, by index; empty: "x, y" in the axes' forms.
    std::function<QString(int index)> pointText;
};

// A point marked and labelled on the plot: the current reading, the desired one.
struct ChartMark {
    QPointF at;
    QString label; // "69.8 %"
    MarkerShape marker = MarkerShape::Circle;
    int colourIndex = 0;
};

struct ChartData {
    QString title;
    QString description; // for screen readers: what the chart shows, in a sentence or two
    ChartAxis x;
    ChartAxis y;
    std::vector<ChartSeries> series;
    std::vector<ChartMark> marks;
};

// A point whose values are both finite: any other is a missing value, neither drawn, listed nor
// chosen.
inline bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace platform
