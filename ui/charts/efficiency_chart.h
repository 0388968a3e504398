#pragma once

// The efficiency chart window: where the boiler sits on its efficiency curve against the flue gas
// oxygen and against the flue gas temperature, around the reading last calculated. The curves are
// the calculator model's (model/efficiency_chart.h); this window only draws them.

#include "platform/chart.h"

#include "model/calculator.h"
#include "model/efficiency_chart.h"

#include <QWidget>

namespace ui {

// The two charts' data, in the calculator's number format and units: the marked points labelled
// with the page's figures.
platform::ChartData oxygenChart(const std::optional<model::EfficiencyCurves>& curves, const model::NumberFormat& format);
platform::ChartData temperatureChart(const std::optional<model::EfficiencyCurves>& curves,
                                     const model::NumberFormat& format);

// Both charts on one page of a report, one above the other, in vector form on any painter.
void drawEfficiencyCharts(QPainter& painter, const QRectF& area, const model::EfficiencyCurves& curves,
                          const model::NumberFormat& format);

class TEfficiencyChartForm : public QWidget {
    Q_OBJECT
public:
    TEfficiencyChartForm();

    // Draws the curves of the calculator's last calculation; a new calculation calls it again.
    void follow(const model::Calculator& calculator);

    platform::ChartView* OxygenChart = nullptr;
    platform::ChartView* TemperatureChart = nullptr;

private:
    void buildControls();
};

} // namespace ui
