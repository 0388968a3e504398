// A log imported into a boiler the way the window imports it, on real files in a temporary folder:
// its failed rows told by line, its progress in bytes, a cancel from another thread and a refused
// log, none of which may leave a reading behind.

#include "tests/store/store_fixture.h"

#include "store/log_import.h"

#include "logs/survey.h"
#include "model/items.h"

#include <algorithm>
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
        logs::LogOptions defaults;
        defaults.threads = threads;
        return import(log, events, defaults);
    }
    logs::LogCounts import(const std::string& log, const store::LogImportEvents& events,
                           const logs::LogOptions& defaults)
    {
        m_readings.logName = log;
        return store::importLogFile(*m_store, m_boiler, log, m_readings, defaults, model::NumberFormat{}, events);
    }

    // Each stored reading's source line and time, in the log's order.
    std::vector<std::pair<long long, std::string>> storedTimes() const
    {
        std::vector<std::pair<long long, std::string>> times;
        m_store->forEachReading(m_boiler,
                                [&times](const store::Reading& r) { times.emplace_back(r.sourceLine, r.takenAt); });
        std::sort(times.begin(), times.end());
        return times;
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

// A log's header read as the dialog reads it before an import, with the user's number form.
logs::LogSurvey surveyOf(const std::string& log, const model::NumberFormat& format)
{
    std::FILE* input = std::fopen(log.c_str(), "rb");
    EXPECT_NE(input, nullptr);
    logs::LogSurvey survey = logs::surveyLog(input, {}, format);
    std::fclose(input);
    return survey;
}

// Central Europe's rule as a TZ variable writes it, so that the test needs no zone files.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST_F(LogImportTest, AGermanLogsDateAndTimeAreEachReadingsTimeInUtc)
{
    // Around both changes of the clock: the repeated hour of October is its earlier instant, the
    // skipped hour of March is the row's error; the other rows keep their own times.
    const std::string log = file("messung.csv");
    writeAll(log, "Datum;Uhrzeit;Abgastemperatur (\xC2\xB0"
                  "C);O2 (%);CO (ppm)\r\n"
                  "28.03.2026;23:59:30;180,5;4,2;12\r\n"
                  "29.03.2026;02:30:00;181,0;4,1;11\r\n"
                  "29.03.2026;03:00:00;181,5;4,0;10\r\n"
                  "25.10.2026;02:30:00;182,0;3,9;9\r\n"
                  "25.10.2026;03:00:00;182,5;3,8;8\r\n");
    std::vector<std::pair<long long, std::string>> failed;
    std::vector<std::string> notices;
    store::LogImportEvents events;
    events.rowFailed = [&](long long line, const std::string& message) { failed.emplace_back(line, message); };
    events.notice = [&](const std::string& notice) { notices.push_back(notice); };
    logs::LogOptions defaults;
    defaults.timeZone = kCentralEurope;
    const logs::LogCounts counts = import(log, events, defaults);
    EXPECT_EQ(counts.rows, 5);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, 3);
    EXPECT_EQ(failed[0].second, "Datum '29.03.2026', Uhrzeit '02:30:00' is a time the clock skipped in " +
                                    std::string(kCentralEurope) + " (the hour lost to daylight saving)");
    EXPECT_EQ(storedTimes(), (std::vector<std::pair<long long, std::string>>{{2, "2026-03-28T22:59:30Z"},
                                                                             {4, "2026-03-29T01:00:00Z"},
                                                                             {5, "2026-10-25T00:30:00Z"},
                                                                             {6, "2026-10-25T02:00:00Z"}}));
    EXPECT_TRUE(notices.empty()) << notices.front(); // dotted dates say their order themselves
}

TEST_F(LogImportTest, TheOrderOfDayAndMonthIsDecidedOncePerLogAndSaid)
{
    struct Case {
        const char* name;
        const char* rows;
        logs::DateOrder locale;
        std::vector<std::string> times;
        const char* said;
    };
    const Case cases[] = {
        // The third row's 25 is a day: the log writes the day first, its first rows too.
        {"day-first.csv",
         "03/04/2026 10:00,400,4\n05/04/2026 11:00,400,4\n25/04/2026 12:00,400,4\n",
         logs::DateOrder::MonthFirst,
         {"2026-04-03T10:00:00Z", "2026-04-05T11:00:00Z", "2026-04-25T12:00:00Z"},
         "dates read day first (dd/mm/yyyy), as line 4 writes '25/04/2026 12:00'"},
        {"month-first.csv",
         "03/04/2026 10:00 AM,400,4\n04/25/2026 1:00 PM,400,4\n",
         logs::DateOrder::DayFirst,
         {"2026-03-04T10:00:00Z", "2026-04-25T13:00:00Z"},
         "dates read month first (mm/dd/yyyy), as line 3 writes '04/25/2026 1:00 PM'"},
        {"locale.csv",
         "03/04/2026 10:00,400,4\n",
         logs::DateOrder::DayFirst,
         {"2026-04-03T10:00:00Z"},
         "dates read day first (dd/mm/yyyy) as the locale writes them: no date of the first rows tells"},
    };
    for (const Case& c : cases) {
        m_store->removeBoiler(m_boiler);
        store::Boiler boiler;
        boiler.siteId = m_store->sites().front().id;
        boiler.name = c.name;
        m_boiler = m_store->addBoiler(boiler);
        const std::string log = file(c.name);
        writeAll(log, std::string("Timestamp,Flue Temp (F),O2 (%)\n") + c.rows);
        std::vector<std::string> notices;
        store::LogImportEvents events;
        events.notice = [&](const std::string& notice) { notices.push_back(notice); };
        logs::LogOptions defaults;
        defaults.timeZone = "UTC";
        defaults.localeDateOrder = c.locale;
        const logs::LogCounts counts = import(log, events, defaults);
        EXPECT_EQ(counts.failed, 0) << c.name;
        std::vector<std::string> times;
        for (const auto& [line, time] : storedTimes())
            times.push_back(time);
        EXPECT_EQ(times, c.times) << c.name;
        EXPECT_EQ(notices, std::vector<std::string>{c.said}) << c.name;
    }
}

TEST_F(LogImportTest, OnlyALogWithoutATimeColumnTakesTheTimeOfTheImport)
{
    const std::string plain = writeLog("log.csv", 3000);
    EXPECT_FALSE(surveyOf(plain, model::NumberFormat{}).hasTimeColumn); // which the dialog says before it imports
    store::LogImportEvents events;
    import(plain, events);
    for (const auto& [line, time] : storedTimes())
        ASSERT_EQ(time, m_readings.takenAt) << line;

    // With a time column, a row whose time cannot be read is not stored at the import's time.
    m_store->removeBoiler(m_boiler);
    store::Boiler boiler;
    boiler.siteId = m_store->sites().front().id;
    boiler.name = "Boiler 3";
    m_boiler = m_store->addBoiler(boiler);
    const std::string log = file("gaps.csv");
    writeAll(log, "Date,Time,Flue Temp (F),O2 (%)\n2026-05-04,08:00,400,4\n2026-05-04,,400,4\n,08:10,400,4\n");
    std::vector<std::pair<long long, std::string>> failed;
    events.rowFailed = [&](long long line, const std::string& message) { failed.emplace_back(line, message); };
    logs::LogOptions defaults;
    defaults.timeZone = "UTC";
    import(log, events, defaults);
    EXPECT_EQ(storedTimes(), (std::vector<std::pair<long long, std::string>>{{2, "2026-05-04T08:00:00Z"}}));
    EXPECT_EQ(failed, (std::vector<std::pair<long long, std::string>>{{3, "Time is empty"},
                                                                      {4, "Date '', Time '08:10' has no date"}}));
}

TEST_F(LogImportTest, AGermanExportWithAnAirColumnIsReadWithTheChoicesItsHeaderGives)
{
    // A note with an inch mark, and one whose quote is never closed: neither is needed for the reading.
    const std::string log = file("export.csv");
    writeAll(log, "Datum;Uhrzeit;Abgastemperatur (\xC2\xB0"
                  "C);O2 trocken (%);CO (ppm);"
                  "Verbrennungslufttemperatur (\xC2\xB0"
                  "C);Bemerkung\r\n"
                  "14.03.2026;09:00:00;180,5;3,0;12;21,5;6\" Rohr\r\n"
                  "14.03.2026;09:05:00;181,5;3,1;11;22,0;\"Klappe offen\r\n"
                  "14.03.2026;09:10:00;182,5;3,2;10;22,5;ok\r\n");
    const model::NumberFormat& german = *model::findNamedFormat("de_DE");
    logs::LogSurvey survey = surveyOf(log, german);
    EXPECT_EQ(survey.options.delimiter, ';');
    EXPECT_EQ(survey.options.decimalSign, ',');
    EXPECT_TRUE(survey.temperatureUnitFromHeader);
    EXPECT_EQ(survey.options.temperatureUnit, calc::TemperatureUnit::DegreesC);
    EXPECT_TRUE(survey.oxygenBasisFromHeader);
    EXPECT_EQ(survey.options.oxygenBasis, calc::OxygenBasis::Dry);
    EXPECT_EQ(survey.options.airTemperatureColumn, "Verbrennungslufttemperatur (\xC2\xB0"
                                                   "C)");
    EXPECT_TRUE(survey.hasTimeColumn);

    survey.options.timeZone = kCentralEurope;
    survey.options.oneLinePerRow = true;
    std::FILE* input = std::fopen(log.c_str(), "rb");
    const std::vector<logs::LogRow> preview = logs::previewLog(input, survey.options, german, 2);
    std::fclose(input);
    ASSERT_EQ(preview.size(), 2u);
    for (const logs::LogRow& row : preview) {
        EXPECT_FALSE(row.error) << *row.error;
        EXPECT_EQ(row.oxygenBasis, calc::OxygenBasis::Dry);
        EXPECT_EQ(row.airTemperatureUnit, calc::TemperatureUnit::DegreesC);
    }
    EXPECT_EQ(preview[0].airTemperature, "21,5");
    EXPECT_EQ(preview[1].takenAt, "2026-03-14T08:05:00Z");

    std::vector<std::string> failed;
    store::LogImportEvents events;
    events.rowFailed = [&](long long, const std::string& message) { failed.push_back(message); };
    m_readings.logName = log;
    const logs::LogCounts counts =
        store::importLogFile(*m_store, m_boiler, log, m_readings, survey.options, german, events);
    EXPECT_EQ(counts.rows, 3);
    EXPECT_EQ(failed, std::vector<std::string>{});
    std::vector<std::string> air, basis;
    m_store->forEachReading(m_boiler, [&](const store::Reading& r) {
        const store::ReadingValue* a = r.find(model::keyOf(model::Value::CombustionAirTemperature));
        air.push_back(a ? a->plain + " " + a->unit : "none");
        basis.push_back(r.find(model::keyOf(model::Value::OxygenBasis))->shown);
    });
    std::sort(air.begin(), air.end());
    const std::string celsius = model::items::temperatureUnitText(calc::TemperatureUnit::DegreesC);
    EXPECT_EQ(air, (std::vector<std::string>{"21.5 " + celsius, "22.0 " + celsius, "22.5 " + celsius}));
    EXPECT_EQ(basis, std::vector<std::string>(3, model::items::oxygenBasisText(calc::OxygenBasis::Dry)));
}

TEST_F(LogImportTest, ACommaDelimitedLogReadsDecimalPointsUnderGermanSettings)
{
    const std::string log = file("comma.csv");
    writeAll(log, "Date,Time,Flue Temp (F),O2 (%),CO (ppm)\n"
                  "2026-03-14,09:00,400.5,4.5,20\n"
                  "2026-03-14,09:05,1000,4.25,21\n");
    const model::NumberFormat& german = *model::findNamedFormat("de_DE");
    logs::LogSurvey survey = surveyOf(log, german);
    EXPECT_EQ(survey.options.decimalSign, '.');
    survey.options.timeZone = "UTC";
    std::vector<std::string> failed;
    store::LogImportEvents events;
    events.rowFailed = [&](long long, const std::string& message) { failed.push_back(message); };
    m_readings.logName = log;
    const logs::LogCounts counts =
        store::importLogFile(*m_store, m_boiler, log, m_readings, survey.options, german, events);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_EQ(failed, std::vector<std::string>{});
    std::vector<std::string> oxygen;
    m_store->forEachReading(m_boiler, [&](const store::Reading& r) {
        oxygen.push_back(r.find(model::keyOf(model::Value::PercentOxygen))->plain);
    });
    std::sort(oxygen.begin(), oxygen.end());
    EXPECT_EQ(oxygen, (std::vector<std::string>{"4.25", "4.5"}));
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
