#pragma once

// What the chart tests share: a chart of the kind the program draws, and the faults a drawing of it
// may have.
#include "platform/chart.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <limits>

namespace chart_tests {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two efficiency curves against the flue gas oxygen, with the current and the desired reading marked.
platform::ChartData efficiencyChart();

// Faults in a drawing: series ink outside the plot and the legend's samples, text outside the
// picture, texts that overlap, texts shorter than their words. Empty when none; `inked` counts the
// series pixels inside the plot.
QStringList faultsOf(const QImage& picture, const platform::ChartLayout& layout, const platform::ChartPalette& palette,
                     const QFont& font, int* inked = nullptr);

} // namespace chart_tests
