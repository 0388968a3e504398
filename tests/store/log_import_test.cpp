// A log imported into a boiler the way the window imports it, on real files in a temporary folder:
// its failed rows told by line, its progress in bytes, a cancel from another thread and a refused
// log, none of which may leave a reading behind.

#include "tests/store/store_fixture.h"

#include "store/log_import.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace store_test;

namespace {

class LogImportTest : public StoreFolder {
protected:
    void SetUp() override
    {
        m_store = store::Store::open(file("store.sqlite"));
        store::Site site;
        site.name = "Northside School";
        store::Boiler boiler;
        boiler.siteId = m_store->addSite(site);
        boiler.name = "Boiler 2";
        m_boiler = m_store->addBoiler(boiler);
        m_readings.takenAt = "2026-12-15T14:03:00Z";
        m_readings.label = "before";
    }

    // A log of `rows` readings, every `badEvery`th one (when not 0) with an oxygen that is no number.
    std::string writeLog(const std::string& name, int rows, int badEvery = 0)
    {
        return writeAnalyzerLog(file(name), rows, [badEvery](int i) { return badEvery && i % badEvery == 0; });
    }

    logs::LogCounts import(const std::string& log, const store::LogImportEvents& events, unsigned threads = 4)
    {
        m_readings.logName = log;
        logs::LogOptions defaults;
        defaults.threads = threads;
        return store::importLogFile(*m_store, m_boiler, log, m_readings, defaults, model::NumberFormat{}, events);
    }

    std::unique_ptr<store::Store> m_store;
    store::Id m_boiler = 0;
    store::LogReadings m_readings;
};

TEST_F(LogImportTest, TheGoodRowsAreStoredAndEachFailedRowIsToldByItsLine)
{
    const std::string log = writeLog("log.csv", 5000, 7);
    std::vector<std::pair<long long, std::string>> failed;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    store::LogImportEvents events;
    events.rowFailed = [&](long long line, const std::string& message) { failed.emplace_back(line, message); };
    events.progress = [&](std::uint64_t read, std::uint64_t total) { progress.emplace_back(read, total); };

    const logs::LogCounts counts = import(log, events);
    EXPECT_EQ(counts.rows, 5000);
    EXPECT_EQ(counts.failed, 714);
    EXPECT_EQ(m_store->readingCount(m_boiler), 5000 - 714);
    ASSERT_EQ(failed.size(), 714u);
    for (std::size_t i = 0; i < failed.size(); ++i) {
        // The 7th row is on line 8: the header is line 1.
        EXPECT_EQ(failed[i].first, static_cast<long long>(7 * (i + 1) + 1));
        EXPECT_EQ(failed[i].second, "O2 (%): 'x' is not a valid floating point value");
    }
    // A log of several blocks: the progress climbs, each time of the file's size, to the end.
    ASSERT_GT(progress.size(), 1u);
    const std::uint64_t size = std::filesystem::file_size(log);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].second, size);
        if (i > 0) {
            EXPECT_GT(progress[i].first, progress[i - 1].first);
        }
    }
    EXPECT_EQ(progress.back().first, size);

    // Each stored reading keeps its line of the log and the shared details.
    const std::vector<store::Reading> newest = m_store->readings(m_boiler, 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].sourceFile, log);
    EXPECT_EQ(newest[0].label, "before");
    EXPECT_EQ(newest[0].takenAt, "2026-12-15T14:03:00Z");
    ASSERT_NE(newest[0].find("efficiency"), nullptr);
}

// The imported readings fill the trend's figures: a log's readings all share the time of the import,
// so they are one column, and its flue gas temperatures (300 to 699 F, row by row), oxygen (4.5 % wet) and
// efficiencies are those the rows gave.
TEST_F(LogImportTest, TheImportedReadingsFillTheTrend)
{
    const std::string log = writeLog("log.csv", 500);
    const logs::LogCounts counts = import(log, {});
    ASSERT_EQ(counts.failed, 0);
    const std::int64_t taken = *store::unixTimeOf(m_readings.takenAt);
    const std::vector<store::TrendColumn> trend = m_store->trendOf(m_boiler, taken - 3600, taken + 3600, 800);
    ASSERT_EQ(trend.size(), 1u);
    const store::TrendColumn& c = trend.front();
    EXPECT_EQ(c.count, 500);
    EXPECT_EQ(c.flueTemperatureF.count, 500);
    EXPECT_DOUBLE_EQ(c.flueTemperatureF.low->value, 300);
    EXPECT_EQ(m_store->reading(c.flueTemperatureF.low->id).sourceLine, 401); // row 400
    EXPECT_DOUBLE_EQ(c.flueTemperatureF.high->value, 699);
    EXPECT_EQ(m_store->reading(c.flueTemperatureF.high->id).sourceLine, 400); // row 399: the header is line 1
    EXPECT_DOUBLE_EQ(c.oxygen.low->value, 4.5);
    EXPECT_DOUBLE_EQ(c.oxygen.high->value, 4.5);
    EXPECT_EQ(c.oxygenDryCount, 0);
    EXPECT_EQ(c.efficiency.count, 500);
    const store::Reading best = m_store->reading(c.efficiency.high->id);
    EXPECT_NEAR(c.efficiency.high->value, static_cast<double>(*model::plainValue(best.find("efficiency")->plain)),
                0.05);
    EXPECT_GT(c.efficiency.high->value, c.efficiency.low->value);
    // The log's readings are labelled "before" as the import was asked to.
    ASSERT_TRUE(c.before);
    EXPECT_EQ(m_store->reading(c.before->id).sourceLine, 2);
}

TEST_F(LogImportTest, ACancelFromAnotherThreadStoresNothingAndLeavesTheStoreFitForTheNext)
{
    const std::string log = writeLog("big.csv", 200000);
    for (unsigned threads : {1u, 4u}) {
        std::atomic<bool> cancel{false};
        std::promise<void> seen;
        std::thread canceller([&cancel, heard = seen.get_future()] {
            heard.wait();
            cancel = true;
        });
        store::LogImportEvents events;
        events.cancel = &cancel;
        int progressCalls = 0;
        // The first progress waits until the other thread has cancelled: the import is midway, with
        // a block of readings already written into its transaction.
        events.progress = [&](std::uint64_t, std::uint64_t) {
            if (++progressCalls == 1) {
                seen.set_value();
                while (!cancel)
                    std::this_thread::yield();
            }
        };
        EXPECT_THROW(import(log, events, threads), store::ImportCancelled) << threads << " threads";
        canceller.join();
        EXPECT_EQ(progressCalls, 1) << "the import went on after it was cancelled";
        EXPECT_EQ(m_store->readingCount(m_boiler), 0);
    }
    EXPECT_EQ(rowsIn(file("store.sqlite"), "reading"), 0);
    EXPECT_EQ(integrityOf(file("store.sqlite")), "ok");
    const std::string small = writeLog("small.csv", 10);
    EXPECT_EQ(import(small, {}).rows, 10);
    EXPECT_EQ(m_store->readingCount(m_boiler), 10);
}

TEST_F(LogImportTest, AnEventThatThrowsEndsTheImportWithNothingStored)
{
    const std::string log = writeLog("log.csv", 100, 10);
    store::LogImportEvents events;
    events.rowFailed = [](long long line, const std::string&) {
        if (line > 50)
            throw std::runtime_error("no room for the failed rows");
    };
    EXPECT_THROW(import(log, events), std::runtime_error);
    EXPECT_EQ(m_store->readingCount(m_boiler), 0);
}

TEST_F(LogImportTest, ARefusedLogIsSaidNamingTheFileAndNothingIsStored)
{
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: no such file
        const char* said;                 // after the file's name
    };
    const Case cases[] = {
        {"no-oxygen.csv", std::string("Flue Temp,CO\n400,10\n"), ": the header has no oxygen column"},
        {"utf16.csv",
         std::string("\xFF\xFE"
                     "F\0l\0u\0e\0",
                     10),
         ": the input is UTF-16"},
        {"empty.csv", std::string(), ": the input is empty"},
        {"missing.csv", std::nullopt, ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string log = file(c.name);
        if (c.bytes)
            writeAll(log, *c.bytes);
        try {
            import(log, {});
            ADD_FAILURE() << c.name << " was imported";
        } catch (const std::runtime_error& error) {
            const std::string said = error.what();
            EXPECT_NE(said.find(log + c.said), std::string::npos) << said;
        }
        EXPECT_EQ(m_store->readingCount(m_boiler), 0) << c.name;
    }
    // A folder opens but cannot be read: the reason is the system's.
    std::filesystem::create_directory(file("folder.csv"));
    EXPECT_THROW(
        {
            try {
                import(file("folder.csv"), {});
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), "cannot read " + file("folder.csv") + ": Is a directory");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(LogImportTest, ABoilerThatIsGoneIsAStoreErrorAndNothingIsStored)
{
    const std::string log = writeLog("log.csv", 20);
    m_store->removeBoiler(m_boiler);
    m_readings.logName = log;
    EXPECT_THROW(store::importLogFile(*m_store, m_boiler, log, m_readings, {}, model::NumberFormat{}, {}),
                 store::StoreError);
    EXPECT_EQ(rowsIn(file("store.sqlite"), "reading"), 0);
}

} // namespace
