#pragma once

// The efficiency curves of the calculator model (model/efficiency_chart.h) as the two charts the
// program draws: in the chart window, and on a page of the calculator's report.

#include "platform/chart.h"

#include "model/calculator.h"
#include "model/efficiency_chart.h"

#include <optional>

class QPainter;
class QRectF;

namespace ui {

// The two charts' data, in the calculator's number format and units: the marked points labelled
// with the page's figures.
platform::ChartData oxygenChart(const std::optional<model::EfficiencyCurves>& curves,
                                const model::NumberFormat& format);
platform::ChartData temperatureChart(const std::optional<model::EfficiencyCurves>& curves,
                                     const model::NumberFormat& format);

// Both charts on one page of a report, one above the other, in vector form on any painter.
void drawEfficiencyCharts(QPainter& painter, const QRectF& area, const model::EfficiencyCurves& curves,
                          const model::NumberFormat& format);

} // namespace ui
