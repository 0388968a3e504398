// The readings window opened on a boiler of 1,000,000 readings against one of 10: the window reads
// a page of readings and their count, not every reading, so the two should cost nearly the same.
//   build/bench/readings_window_bench [--benchmark_repetitions=N]
// The store is made once in a temporary folder (a minute or so for the million readings).
#include "tests/support/sample_readings.h"

#include "ui/calculator/calculator.h"
#include "ui/kept_readings.h"
#include "ui/readings/readings.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Store {
    QTemporaryDir folder;
    QString small = QStringLiteral("Ten readings");
    QString large = QStringLiteral("A million readings");
};

Store& sampleStore()
{
    static Store s = [] {
        Store made;
        ui::setKeptReadingsPathForTesting(made.folder.filePath(QStringLiteral("bench.sqlite")));
        store::Store& kept = ui::keptReadings();
        const store::Id sampleBoiler = testing_support::addSampleReadings(kept);
        const store::Reading sample = kept.readings(sampleBoiler, 1).front();
        const store::Id site = kept.findOrAddSite("Bench");
        for (const auto& [name, count] : {std::pair{made.small, 10}, std::pair{made.large, 1000000}}) {
            const store::Id boiler = kept.findOrAddBoiler(site, name.toStdString(), "Natural Gas");
            auto import = kept.beginImport(boiler);
            store::Reading r = sample;
            for (int i = 0; i < count; ++i) {
                r.takenAt = "2026-01-01T00:00:00Z";
                r.sourceLine = i + 2;
                import->add(r);
            }
            import->commit();
        }
        return made;
    }();
    return s;
}

// Opens the window as the calculator's File > Readings does and chooses the boiler.
void openOn(benchmark::State& state, const QString& boiler)
{
    Store& s = sampleStore();
    for (auto _ : state) {
        ui::TReadingsForm form;
        form.refresh();
        auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("SitesTree"));
        tree->setCurrentItem(tree->findItems(boiler, Qt::MatchExactly | Qt::MatchRecursive).front());
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.findChild<QTableView*>(QStringLiteral("ReadingsTable"))->model()->rowCount());
    }
    (void)s;
}

void BM_OpenOnTenReadings(benchmark::State& state)
{
    openOn(state, sampleStore().small);
}
void BM_OpenOnAMillionReadings(benchmark::State& state)
{
    openOn(state, sampleStore().large);
}
BENCHMARK(BM_OpenOnTenReadings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnAMillionReadings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::setKeptReadingsPathForTesting({});
    return 0;
}
