// Drawing a chart into a 480 x 320 picture: an empty chart against one of two 200-point curves, so
// that the cost of the curves themselves shows beside that of the axes, the legend and the text.
//   build/bench/chart_bench [--benchmark_repetitions=N]
#include "platform/chart.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

platform::ChartData emptyChart()
{
    platform::ChartData data;
    data.title = QStringLiteral("Efficiency against flue gas oxygen");
    data.x.caption = QStringLiteral("Flue gas oxygen (% wet)");
    data.y.caption = QStringLiteral("Efficiency (%)");
    return data;
}

platform::ChartData twoCurves()
{
    platform::ChartData data = emptyChart();
    for (int s = 0; s < 2; ++s) {
        platform::ChartSeries series;
        series.name = s == 0 ? QStringLiteral("300 \u00b0F") : QStringLiteral("500 \u00b0F");
        series.line = s == 0 ? platform::LineStyle::Solid : platform::LineStyle::Dashed;
        series.marker = s == 0 ? platform::MarkerShape::Circle : platform::MarkerShape::Square;
        series.colourIndex = s;
        for (int i = 0; i < 200; ++i) {
            const double o2 = 0.2 + i * 0.069;
            series.points.emplace_back(o2, 86 - (0.45 + 0.25 * s) * o2 - 0.3 * std::sin(o2));
        }
        data.series.push_back(std::move(series));
    }
    data.marks = {{QPointF(3, 84.6), QStringLiteral("84.6 %"), platform::MarkerShape::Diamond, 2}};
    return data;
}

void draw(benchmark::State& state, const platform::ChartData& data)
{
    for (auto _ : state) {
        QImage image = platform::chartImage(data, QSize(480, 320));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_EmptyChart(benchmark::State& state)
{
    draw(state, emptyChart());
}
void BM_TwoCurvesOf200Points(benchmark::State& state)
{
    draw(state, twoCurves());
}
// A trend as the readings window draws a long history: each of 800 columns' lowest and highest in
// time order, a line folding up and down the whole plot.
platform::ChartData trendOf800Columns()
{
    platform::ChartData data = emptyChart();
    platform::ChartSeries series;
    for (int i = 0; i < 1600; ++i)
        series.points.emplace_back(i / 2, i % 2 ? 60 : 90);
    data.series.push_back(std::move(series));
    return data;
}
void BM_TrendOf800Columns(benchmark::State& state)
{
    draw(state, trendOf800Columns());
}
BENCHMARK(BM_EmptyChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoCurvesOf200Points)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrendOf800Columns)->Unit(benchmark::kMicrosecond);

} // namespace

#include "bench/window_bench_main.h"
