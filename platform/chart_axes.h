#pragma once

// The axes of a chart: round tick steps over a range, the ticks' texts and a point's, and the range
// an axis shows of the chart's data.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

struct ChartData;

// The ticks of an axis over [low, high]: a round step (1, 2 or 5 times a power of ten) giving at
// most `maxTicks` ticks, and the ticks themselves, multiples of the step covering the range (the
// first at or below low, the last at or above high). A range of one value is widened around it;
// the ticks are exact multiples (no 0.30000000000000004).
struct Ticks {
    double step = 1;
    std::vector<double> values;
};
Ticks roundTicks(double low, double high, int maxTicks = 8);

struct ChartAxis {
    QString caption; // "Flue gas oxygen (% wet)"
    // The range shown; empty: the data's range.
    std::optional<double> low;
    std::optional<double> high;
    // A tick value's text, in the locale's number form (and for time, a date).
    std::function<QString(double value, double step)> tickText;
};

// A value in the default text form of an axis whose ticks are `step` apart: a plain number in the
// locale's form, with as many decimals as the step needs.
QString defaultTickText(double value, double step);
// As many decimals as a tick step needs (up to 6): 2 for 0.25, 1 for 0.5, none for 50; for an axis
// whose tick texts are written in another number form than the locale's.
int decimalsOfStep(double step);
// A value of an axis in its text form (its tickText, or the default), for a point rather than a
// tick: two decimals finer than the ticks.
QString axisText(const ChartAxis& axis, const Ticks& ticks, double value);
// The texts of an axis' ticks, in its text form.
QStringList tickTexts(const ChartAxis& axis, const Ticks& ticks);

// The range of the finite values of the chart on an axis (x, or else y), with the axis' own bounds
// where it has them.
std::pair<double, double> axisRange(const ChartData& data, bool x, const ChartAxis& axis);

} // namespace platform
