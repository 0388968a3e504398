#pragma once

// The efficiency chart window (ui/charts/): where the boiler sits on its efficiency curve against the
// flue gas oxygen and against the flue gas temperature, around the reading last calculated.
//   efficiency_chart.*  the window: its two charts and its menu
// The curves are the calculator model's (model/efficiency_chart.h), made charts by
// ui/reports/efficiency_charts.h, which the calculator's report draws too; this window only shows
// them. The window set (ui/shell/windowset.h) opens it and has it follow each calculation.

#include "platform/chart.h"

#include "model/calculator.h"

#include <QWidget>

namespace ui {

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
