#include "ui/charts/efficiency_chart.h"

#include "ui/look.h"
#include "ui/reports/efficiency_charts.h"

#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/errorbox.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace ui {

TEfficiencyChartForm::TEfficiencyChartForm()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("EfficiencyChartForm"));
    setWindowTitle(QStringLiteral("Efficiency Chart"));
    setAccessibleName(platform::windowAccessibleName(look::windowCaption(), windowTitle()));
    platform::readAsFrame(this);
    buildControls();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    platform::resizeWithinScreen(*this, QSize(960, 480));
}

void TEfficiencyChartForm::buildControls()
{
    OxygenChart = new platform::ChartView(this, QStringLiteral("OxygenChart"));
    TemperatureChart = new platform::ChartView(this, QStringLiteral("TemperatureChart"));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    menu->setAccessibleName(QStringLiteral("Chart menu"));
    menu->setNativeMenuBar(false);
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    // Each chart's commands, as its context menu has them.
    const auto chartMenu = [this, file](const QString& caption, const char* prefix, platform::ChartView* chart) {
        QMenu* sub = file->addMenu(caption);
        sub->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Menu"));
        const auto command = [this, sub, prefix](const char* name, const QString& text, auto handler) {
            QAction* action = sub->addAction(text);
            action->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(name));
            connect(action, &QAction::triggered, this, [handler] { platform::guarded(handler); });
        };
        command("SavePng1", QStringLiteral("Save as &PNG\u2026"), [chart] { chart->saveAsPng(); });
        command("SaveSvg1", QStringLiteral("Save as &SVG\u2026"), [chart] { chart->saveAsSvg(); });
        command("Copy1", QStringLiteral("&Copy"), [chart] { chart->copy(); });
        command("ShowAsTable1", QStringLiteral("Show as &Table"), [chart] { chart->showAsTable(); });
    };
    chartMenu(QStringLiteral("&Oxygen Chart"), "Oxygen", OxygenChart);
    chartMenu(QStringLiteral("&Temperature Chart"), "Temperature", TemperatureChart);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("Close1"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto* charts = new QHBoxLayout;
    charts->addWidget(OxygenChart, 1);
    charts->addWidget(TemperatureChart, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(charts, 1);
}

void TEfficiencyChartForm::follow(const model::Calculator& calculator)
{
    const std::optional<model::EfficiencyCurves> curves = model::efficiencyCurves(calculator);
    OxygenChart->setData(oxygenChart(curves, calculator.format()));
    TemperatureChart->setData(temperatureChart(curves, calculator.format()));
}

} // namespace ui
