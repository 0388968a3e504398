#include "platform/chart_axes.h"

#include "platform/chart_data.h"

#include <QLocale>
#include <QPointF>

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

QString plainNumber(double value, int decimals)
{
    if (value == 0)
        value = 0; // never "-0"
    return QLocale().toString(value, 'f', decimals);
}

QString tickTextOf(const ChartAxis& axis, double value, double step)
{
    return axis.tickText ? axis.tickText(value, step) : defaultTickText(value, step);
}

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

int decimalsOfStep(double step)
{
    int decimals = 0;
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    return decimals;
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

QStringList tickTexts(const ChartAxis& axis, const Ticks& ticks)
{
    QStringList texts;
    for (double v : ticks.values)
        texts << tickTextOf(axis, v, ticks.step);
    return texts;
}

std::pair<double, double> axisRange(const ChartData& data, bool x, const ChartAxis& axis)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    auto take = [&](const QPointF& p) {
        if (!finitePoint(p))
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

} // namespace platform
