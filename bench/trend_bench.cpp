// A boiler's trend fetched at a plot's 800 columns for a boiler of 1,000,000 readings against one of
// 1,000, and fetched and drawn as the readings window draws it (the chart's data from the thinned
// columns, painted by the chart drawing into a picture): the query thins the readings to the
// columns, so the goal is the large one within 3x the small one.
//   build/bench/trend_bench [--benchmark_repetitions=N]
// The store is made once in a temporary folder through the store's bulk import (a minute or so for
// the million readings), the readings five minutes apart, their figures varying.
#include "ui/readings/trend.h"

#include "platform/chart.h"
#include "store/store.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

constexpr int kColumns = 800;
// 2020-01-01T00:00:00Z
constexpr std::int64_t kStart = 1577836800;
constexpr std::int64_t kStep = 300;

struct Boiler {
    store::Id id = 0;
    std::int64_t first = kStart;
    std::int64_t last = kStart;
};

struct Bench {
    QTemporaryDir folder;
    std::unique_ptr<store::Store> store;
    Boiler small;
    Boiler large;
};

Boiler fill(store::Store& s, store::Id site, const char* name, int count)
{
    Boiler b;
    b.id = s.findOrAddBoiler(site, name, "Natural Gas");
    using Kind = store::ReadingValue::Kind;
    store::Reading r;
    r.technician = "R. Ortiz";
    r.sourceFile = "/logs/analyzer.csv";
    using model::keyOf;
    using model::Value;
    r.values = {
        {keyOf(Value::Fuel), Kind::Input, "Natural Gas", "", "", ""},
        {keyOf(Value::FlueGasTemperature), Kind::Input, "", "Degrees F", "", ""},
        {keyOf(Value::PercentOxygen), Kind::Input, "", "%", "", ""},
        {keyOf(Value::OxygenBasis), Kind::Input, "Wet", "", "", ""},
        {keyOf(Value::Combustibles), Kind::Input, "0", "PPM", "0", ""},
        {keyOf(Value::Efficiency), Kind::Result, "", "%", "", ""},
    };
    auto import = s.beginImport(b.id);
    for (int i = 0; i < count; ++i) {
        const std::int64_t t = kStart + i * kStep;
        r.takenAt = store::takenAtOf(t);
        r.sourceLine = i + 2;
        r.label = i % 5000 == 100 ? "before" : i % 5000 == 101 ? "after" : "";
        const std::string temperature = std::to_string(300 + (i * 7) % 400);
        const std::string oxygen = std::to_string(2 + (i * 13) % 80 / 10) + "." + std::to_string(i % 10);
        const std::string efficiency = std::to_string(75 + (i * 11) % 12) + "." + std::to_string((i * 3) % 10);
        r.values[1].shown = r.values[1].plain = temperature;
        r.values[2].shown = r.values[2].plain = oxygen;
        r.values[5].shown = r.values[5].plain = efficiency;
        import->add(r);
        b.last = t;
    }
    import->commit();
    return b;
}

Bench& bench()
{
    static Bench b = [] {
        Bench made;
        made.store = store::Store::open(made.folder.filePath(QStringLiteral("trend.sqlite")).toStdString());
        const store::Id site = made.store->findOrAddSite("Bench");
        made.small = fill(*made.store, site, "A thousand readings", 1000);
        made.large = fill(*made.store, site, "A million readings", 1000000);
        return made;
    }();
    return b;
}

// The whole history, as the window asks for it first.
void fetch(benchmark::State& state, const Boiler& boiler)
{
    store::Store& s = *bench().store;
    std::size_t columns = 0;
    for (auto _ : state) {
        const std::optional<store::TimeSpan> span = s.timeSpanOf(boiler.id);
        const std::vector<store::TrendColumn> trend = s.trendOf(boiler.id, span->first, span->last, kColumns);
        columns = trend.size();
        benchmark::DoNotOptimize(trend.data());
    }
    state.counters["columns"] = static_cast<double>(columns);
}

void BM_FetchAThousand(benchmark::State& state)
{
    fetch(state, bench().small);
}
void BM_FetchAMillion(benchmark::State& state)
{
    fetch(state, bench().large);
}
BENCHMARK(BM_FetchAThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAMillion)->Unit(benchmark::kMillisecond);

// Fetched, made into the chart's data and drawn: a plot of 800 columns in a picture of the window's
// chart size.
void fetchAndDraw(benchmark::State& state, const Boiler& boiler)
{
    store::Store& s = *bench().store;
    std::size_t points = 0;
    // Where the time goes, a share of each iteration: the query, the chart's data, the drawing.
    using Clock = std::chrono::steady_clock;
    std::array<double, 3> spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::optional<store::TimeSpan> span = s.timeSpanOf(boiler.id);
        const std::vector<store::TrendColumn> trend = s.trendOf(boiler.id, span->first, span->last, kColumns);
        const Clock::time_point fetched = Clock::now();
        std::vector<store::TrendPoint> behind;
        const platform::ChartData data = ui::trendChart(trend, ui::TrendFigure::Efficiency, span->first, span->last,
                                                        QStringLiteral("Boiler"), &behind);
        const Clock::time_point made = Clock::now();
        const QImage picture = platform::chartImage(data, QSize(960, 420));
        benchmark::DoNotOptimize(picture.constBits());
        const Clock::time_point drawn = Clock::now();
        points = behind.size();
        spent[0] += std::chrono::duration<double, std::milli>(fetched - start).count();
        spent[1] += std::chrono::duration<double, std::milli>(made - fetched).count();
        spent[2] += std::chrono::duration<double, std::milli>(drawn - made).count();
    }
    state.counters["points"] = static_cast<double>(points);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["fetch_ms"] = spent[0] / iterations;
    state.counters["chart_ms"] = spent[1] / iterations;
    state.counters["draw_ms"] = spent[2] / iterations;
}

void BM_FetchAndDrawAThousand(benchmark::State& state)
{
    fetchAndDraw(state, bench().small);
}
void BM_FetchAndDrawAMillion(benchmark::State& state)
{
    fetchAndDraw(state, bench().large);
}
BENCHMARK(BM_FetchAndDrawAThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAndDrawAMillion)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench/window_bench_main.h"
