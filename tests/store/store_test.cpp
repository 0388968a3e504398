// The store on real files in a temporary folder: every table kept and given back as it was, pages
// of readings, changes and deletions, imports kept whole or not at all, the JSON backup.

#include "tests/store/store_fixture.h"

#include "store/files.h"
#include "store/schema.h"

#include "model/calculator.h"
#include "model/number_format.h"
#include "model/result_table.h"

#include <QtGlobal>

#include <chrono>
#include <set>
#include <thread>

using namespace store;
using namespace store_test;

namespace {

// Every test on an SQLite file and on a database of the test run's PostgreSQL server.
class StoreTest : public StoreBackend {};
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::File, Backend::Server), backendName);

// What belongs to files alone.
class StoreFileTest : public StoreFolder {};

// Fills a store with sites, boilers and readings; returns what was put in, with the ids given.
std::vector<SiteTree> fill(Store& s, int sites, int boilers, int readings)
{
    std::vector<SiteTree> trees;
    for (int i = 0; i < sites; ++i) {
        SiteTree tree{sampleSite(i), {}};
        tree.site.id = s.addSite(tree.site);
        for (int j = 0; j < boilers; ++j) {
            BoilerTree bt{sampleBoiler(i * 10 + j, tree.site.id), {}};
            bt.boiler.id = s.addBoiler(bt.boiler);
            for (int k = 0; k < readings; ++k) {
                Reading r = sampleReading(i * 100 + j * 10 + k, bt.boiler.id);
                r.id = s.addReading(r);
                bt.readings.push_back(r);
            }
            tree.boilers.push_back(bt);
        }
        trees.push_back(tree);
    }
    return trees;
}

template <typename Record> const Record& byId(const std::vector<Record>& records, Id id)
{
    for (const Record& r : records)
        if (r.id == id)
            return r;
    throw std::runtime_error("no record " + std::to_string(id));
}

TEST_P(StoreTest, EveryTableRoundTripsThroughAReopenedFile)
{
    const std::string path = location("sub/folder/readings.sqlite");
    std::vector<SiteTree> put;
    {
        auto s = Store::open(path);
        put = fill(*s, 3, 2, 4);
    }
    auto s = Store::open(path);
    const std::vector<Site> sites = s->sites();
    ASSERT_EQ(sites.size(), 3u);
    for (const SiteTree& tree : put) {
        expectSame(byId(sites, tree.site.id), tree.site);
        const std::vector<Boiler> boilers = s->boilers(tree.site.id);
        ASSERT_EQ(boilers.size(), 2u);
        for (const BoilerTree& bt : tree.boilers) {
            expectSame(byId(boilers, bt.boiler.id), bt.boiler);
            EXPECT_EQ(s->readingCount(bt.boiler.id), 4);
            for (const Reading& r : bt.readings)
                expectSame(s->reading(r.id), r);
        }
    }
}

TEST_P(StoreTest, PagesOfReadingsAreNewestFirstWithoutGapsOrRepeats)
{
    auto s = Store::open(location("r.sqlite"));
    const Id site = s->addSite(sampleSite(1));
    const Id boiler = s->addBoiler(sampleBoiler(1, site));
    const Id other = s->addBoiler(sampleBoiler(2, site));
    std::vector<std::pair<std::string, Id>> expected;
    for (int i = 0; i < 23; ++i) {
        Reading r = sampleReading(i, boiler);
        r.takenAt = "2026-05-0" + std::to_string(1 + i % 4) + "T10:00:00Z"; // ties on the time
        expected.emplace_back(r.takenAt, s->addReading(r));
        s->addReading(sampleReading(i, other));
    }
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a > b; });

    std::vector<std::pair<std::string, Id>> paged;
    std::optional<PageStart> after;
    for (;;) {
        const std::vector<Reading> page = s->readings(boiler, 10, after);
        for (const Reading& r : page)
            paged.emplace_back(r.takenAt, r.id);
        if (page.size() < 10)
            break;
        after = PageStart{page.back().takenAt, page.back().id};
    }
    EXPECT_EQ(paged, expected);

    std::vector<Id> oldestFirst;
    s->forEachReading(boiler, [&](const Reading& r) { oldestFirst.push_back(r.id); });
    ASSERT_EQ(oldestFirst.size(), expected.size());
    EXPECT_EQ(oldestFirst.front(), expected.back().second);
}

TEST_P(StoreTest, ASearchFindsEveryReadingThatHoldsTheTextPagedNewestFirst)
{
    auto s = Store::open(location("r.sqlite"));
    const Id site = s->addSite(sampleSite(1));
    const Id boiler = s->addBoiler(sampleBoiler(1, site));
    const Id other = s->addBoiler(sampleBoiler(2, site));
    // A match in each of the four texts, far down a long history; texts that only look alike do not match.
    std::vector<Id> expected;
    for (int i = 0; i < 700; ++i) {
        Reading r = sampleReading(i, boiler);
        r.label = r.technician = r.note = r.sourceFile = "";
        r.takenAt = "2026-01-01T00:00:00Z";
        r.takenAt[12] = static_cast<char>('0' + i / 100);
        r.takenAt[15] = static_cast<char>('0' + i / 10 % 10);
        r.takenAt[18] = static_cast<char>('0' + i % 10);
        const int kind = i % 100;
        if (kind == 3)
            r.label = "Before the BURNER swap";
        else if (kind == 41)
            r.technician = "Ann Burner";
        else if (kind == 67)
            r.note = "burner nozzle changed";
        else if (kind == 89)
            r.sourceFile = "/logs/burner.csv";
        else if (kind == 90)
            r.note = "burn_er 100% \\ ok"; // a % and _ are themselves, not wildcards
        else
            r.note = "b u r n e r";
        const Id id = s->addReading(r);
        if (kind == 3 || kind == 41 || kind == 67 || kind == 89)
            expected.push_back(id);
        Reading elsewhere = r;
        elsewhere.boilerId = other;
        elsewhere.label = "burner";
        elsewhere.technician = elsewhere.note = elsewhere.sourceFile = "";
        s->addReading(elsewhere);
    }
    std::reverse(expected.begin(), expected.end()); // newest first

    std::vector<Id> found;
    std::optional<PageStart> after;
    for (;;) {
        const std::vector<Reading> page = s->searchReadings(boiler, "bUrNeR", 5, after);
        for (const Reading& r : page)
            found.push_back(r.id);
        if (page.size() < 5)
            break;
        after = PageStart{page.back().takenAt, page.back().id};
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(s->searchReadings(boiler, "_er 100%", 50).size(), 7u);
    EXPECT_EQ(s->searchReadings(boiler, "n_z", 50).size(), 0u);
    EXPECT_EQ(s->searchReadings(boiler, "\\", 50).size(), 7u);

    std::vector<Id> boilers = s->boilersWithReadingsHolding("BURNER");
    std::sort(boilers.begin(), boilers.end());
    EXPECT_EQ(boilers, (std::vector<Id>{boiler, other}));
    EXPECT_EQ(s->boilersWithReadingsHolding("nozzle"), std::vector<Id>{boiler});
    EXPECT_EQ(s->boilersWithReadingsHolding("nothing like it"), std::vector<Id>{});

    // A letter beyond ASCII is found as typed, on a server (which lowers it) as on a file (which does not).
    Reading oil = sampleReading(700, other);
    oil.note = "Ölbrenner gewartet";
    const Id oilId = s->addReading(oil);
    EXPECT_EQ(s->boilersWithReadingsHolding("ÖLBRENNER"), std::vector<Id>{other});
    const std::vector<Reading> oils = s->searchReadings(other, "Ölbrenner", 5);
    ASSERT_EQ(oils.size(), 1u);
    // A reading found is the whole reading, its identity and last change with it.
    const Reading kept = s->reading(oilId);
    EXPECT_FALSE(kept.uid.empty());
    EXPECT_EQ(oils.front().uid, kept.uid);
    EXPECT_EQ(oils.front().changedAt, kept.changedAt);
    EXPECT_EQ(oils.front().values.size(), kept.values.size());
}

TEST_P(StoreTest, ChangesAndDeletionsReachTheFileAndCascade)
{
    const std::string path = location("r.sqlite");
    auto s = Store::open(path);
    const std::vector<SiteTree> put = fill(*s, 2, 2, 3);

    Site site = put[0].site;
    site.name = "Renamed <i>site</i>";
    s->updateSite(site);
    Boiler boiler = put[0].boilers[0].boiler;
    boiler.price = {"1,25", "1.25"};
    s->updateBoiler(boiler);
    Reading reading = put[0].boilers[0].readings[0];
    reading.label = "after tune-up";
    reading.note = "new note";
    s->updateReading(reading);

    s->removeReading(put[0].boilers[0].readings[1].id);
    s->removeBoiler(put[0].boilers[1].boiler.id);
    s->removeSite(put[1].site.id);
    s.reset();

    s = Store::open(path);
    expectSame(byId(s->sites(), site.id), site);
    expectSame(byId(s->boilers(site.id), boiler.id), boiler);
    expectSame(s->reading(reading.id), reading);
    EXPECT_EQ(s->sites().size(), 1u);
    EXPECT_EQ(s->boilers(site.id).size(), 1u);
    EXPECT_EQ(s->readingCount(boiler.id), 2);
    // The deleted site's boilers and readings went with it.
    EXPECT_EQ(rowsIn(path, "boiler"), 1);
    EXPECT_EQ(rowsIn(path, "reading"), 2);

    for (const auto& gone : std::vector<std::function<void()>>{
             [&] { s->reading(put[0].boilers[0].readings[1].id); },
             [&] { s->removeSite(put[1].site.id); },
             [&] { s->updateBoiler(put[0].boilers[1].boiler); },
         }) {
        try {
            gone();
            ADD_FAILURE() << "a missing record was not reported";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.failure, Failure::NotFound);
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST_P(StoreTest, ABoilerOfNoSiteIsRefusedAndNothingIsKept)
{
    const std::string path = location("r.sqlite");
    auto s = Store::open(path);
    EXPECT_THROW(s->addBoiler(sampleBoiler(1, 4242)), StoreError);
    EXPECT_THROW(s->beginImport(4242), StoreError);
    EXPECT_EQ(rowsIn(path, "boiler"), 0);
}

TEST_P(StoreTest, AnImportIsKeptOnlyWhenCommitted)
{
    const std::string path = location("r.sqlite");
    auto s = Store::open(path);
    const Id boiler = s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1))));
    {
        auto import = s->beginImport(boiler);
        for (int i = 0; i < 50; ++i)
            import->add(sampleReading(i, boiler));
        // Dropped without commit, as on an error or Cancel.
    }
    EXPECT_EQ(s->readingCount(boiler), 0);
    {
        auto import = s->beginImport(boiler);
        for (int i = 0; i < 50; ++i)
            import->add(sampleReading(i, 999)); // the import's boiler counts, not the reading's
        import->commit();
    }
    EXPECT_EQ(s->readingCount(boiler), 50);
    EXPECT_EQ(rowsIn(path, "reading"), 50);
}

TEST_P(StoreTest, TwoStoresOnOneFileTakeTurnsInsteadOfFailing)
{
    const std::string path = location("r.sqlite");
    auto first = Store::open(path);
    const Id boiler = first->addBoiler(sampleBoiler(1, first->addSite(sampleSite(1))));
    auto import = first->beginImport(boiler); // holds the file's write lock
    import->add(sampleReading(1, boiler));

    std::string secondError;
    Id secondSite = 0;
    std::thread second([&] {
        try {
            auto other = Store::open(path);
            secondSite = other->addSite(sampleSite(2)); // waits for the import
        } catch (const StoreError& error) {
            secondError = error.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    import->commit();
    import.reset();
    second.join();
    EXPECT_EQ(secondError, "");
    EXPECT_NE(secondSite, 0);
    EXPECT_EQ(first->readingCount(boiler), 1);
    EXPECT_EQ(first->sites().size(), 2u);
}

TEST_P(StoreTest, TheJsonBackupGivesBackEverythingInAnEmptyStore)
{
    auto full = Store::open(location("full.sqlite"));
    const std::vector<SiteTree> put = fill(*full, 3, 2, 5);
    std::string json;
    exportBackup(*full, [&json](std::string_view piece) { json += piece; });

    auto empty = Store::open(location("empty.sqlite"));
    importBackup(*empty, json, "backup.json");
    const std::vector<Site> sites = empty->sites();
    ASSERT_EQ(sites.size(), put.size());
    for (const SiteTree& tree : put) {
        const Site* site = nullptr;
        for (const Site& s : sites)
            if (s.name == tree.site.name)
                site = &s;
        ASSERT_NE(site, nullptr) << tree.site.name;
        expectSame(*site, tree.site, false);
        const std::vector<Boiler> boilers = empty->boilers(site->id);
        ASSERT_EQ(boilers.size(), tree.boilers.size());
        for (const BoilerTree& bt : tree.boilers) {
            const Boiler* boiler = nullptr;
            for (const Boiler& b : boilers)
                if (b.name == bt.boiler.name)
                    boiler = &b;
            ASSERT_NE(boiler, nullptr);
            expectSame(*boiler, bt.boiler, false);
            std::vector<Reading> back;
            empty->forEachReading(boiler->id, [&back](const Reading& r) { back.push_back(r); });
            std::vector<Reading> want = bt.readings;
            std::stable_sort(want.begin(), want.end(),
                             [](const Reading& a, const Reading& b) { return a.takenAt < b.takenAt; });
            ASSERT_EQ(back.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                expectSame(back[i], want[i], false);
        }
    }
    // Exported again, the copy says the same.
    std::string again;
    exportBackup(*empty, [&again](std::string_view piece) { again += piece; });
    EXPECT_EQ(again, json);
}

TEST_P(StoreTest, ABackupThatIsNotOneIsRefusedWholeNamingItsFile)
{
    auto s = Store::open(location("r.sqlite"));
    std::string good;
    {
        auto full = Store::open(location("full.sqlite"));
        fill(*full, 1, 1, 1);
        exportBackup(*full, [&good](std::string_view piece) { good += piece; });
    }
    std::string lastReadingBroken = good;
    lastReadingBroken.replace(lastReadingBroken.rfind("\"sourceLine\""), 12, "\"sourceLime\"");
    std::string newer = good;
    newer.replace(newer.find("\"version\":1"), 11, "\"version\":7");
    struct Case {
        const char* what;
        std::string json;
        Failure failure;
    };
    const std::vector<Case> cases = {
        {"empty", "", Failure::Invalid},
        {"not JSON", "sites: none", Failure::Invalid},
        {"cut short", good.substr(0, good.size() / 2), Failure::Invalid},
        {"another format", R"({"format":"other","version":1,"sites":[]})", Failure::Invalid},
        {"a member misnamed in the last reading", lastReadingBroken, Failure::Invalid},
        {"a newer version", newer, Failure::NewerVersion},
        {"values of the wrong shape",
         R"({"format":"veltrix-readings-backup","version":1,"sites":[{"name":"a","client":"","address":"","contact":"","notes":"","boilers":[{"name":"b","fuel":"","rating":"","ratingPlain":"","ratingUnit":"","hours":"","hoursPlain":"","period":"","firingRate":"","firingRatePlain":"","price":"","pricePlain":"","priceUnit":"","readings":[{"takenAt":"","label":"","technician":"","note":"","sourceFile":"","sourceLine":1,"values":[["k","input"],["k","input","s",1]]}]}]}]})",
         Failure::Invalid},
    };
    for (const Case& c : cases) {
        try {
            importBackup(*s, c.json, "/backups/mine.json");
            ADD_FAILURE() << c.what << ": taken";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.failure, c.failure) << c.what;
            EXPECT_EQ(std::string(error.what()).rfind("/backups/mine.json: ", 0), 0u) << c.what << ": " << error.what();
        }
        EXPECT_TRUE(s->sites().empty()) << c.what;
    }
    importBackup(*s, good, "/backups/mine.json");
    EXPECT_EQ(s->sites().size(), 1u);
}

// A store of the version before identities gets one for every site, boiler and reading it holds when
// it is opened, each its own, their last changes unknown; from then on every new one gets one, one
// given (by a copy) is kept, and a change moves the reading's last change time on.
TEST_P(StoreTest, EverySiteBoilerAndReadingHasAnIdentityOfItsOwnAnEarlierStoreAfterItsMigrationToo)
{
    const std::string path = location("r.sqlite");
    const std::vector<schema::Step>& ladder = schema::steps();
    ASSERT_EQ(ladder.back().version, schema::kIdentityVersion);
    {
        auto old = schema::openWith(path, {ladder.begin(), ladder.end() - 1});
        fill(*old, 2, 2, 3);
    }
    auto s = Store::open(path);
    std::set<std::string> uids;
    Id boiler = 0;
    for (const Site& site : s->sites()) {
        uids.insert(site.uid);
        for (const Boiler& b : s->boilers(site.id)) {
            uids.insert(b.uid);
            boiler = b.id;
            s->forEachReading(b.id, [&uids](const Reading& r) {
                uids.insert(r.uid);
                EXPECT_EQ(r.changedAt, "");
            });
        }
    }
    EXPECT_EQ(uids.size(), 2u + 4u + 12u);
    EXPECT_EQ(uids.count(""), 0u);

    Reading given = sampleReading(1, boiler);
    given.uid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const Id id = s->addReading(given);
    EXPECT_EQ(s->reading(id).uid, given.uid);
    EXPECT_EQ(s->readingByUid(given.uid)->id, id);
    EXPECT_FALSE(s->readingByUid("no-such-identity"));
    const std::string saved = s->reading(id).changedAt;
    EXPECT_EQ(saved.size(), std::string("2026-12-15T14:03:00.250Z").size()) << saved;
    // A reading read back and saved again is another reading: an identity is one reading's.
    const Id again = s->addReading(s->reading(id));
    EXPECT_NE(s->reading(again).uid, given.uid);
    EXPECT_EQ(s->readingByUid(given.uid)->id, id);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Reading changed = s->reading(id);
    changed.note = "changed";
    s->updateReading(changed);
    EXPECT_GT(s->reading(id).changedAt, saved);
    const Id fresh = s->addReading(sampleReading(2, boiler));
    EXPECT_EQ(s->reading(fresh).uid.size(), given.uid.size());
    EXPECT_NE(s->reading(fresh).uid, given.uid);
}

// A backup brings no identities; the store derives them from its sites' and boilers' names and its
// readings' times and values (readings alike in both by their order), so that the same backup taken
// in again adds nothing, and readings alike are each kept once.
TEST_P(StoreTest, ABackupTakenInTwiceAddsNothingTheSecondTime)
{
    auto full = Store::open(location("full.sqlite"));
    const std::vector<SiteTree> put = fill(*full, 2, 2, 3);
    full->addReading(put[0].boilers[0].readings[0]); // a twin: the same time and values
    std::string backup;
    exportBackup(*full, [&backup](std::string_view piece) { backup += piece; });

    const std::string where = location("r.sqlite");
    auto s = Store::open(where);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        importBackup(*s, backup, "backup.json");
        EXPECT_EQ(rowsIn(where, "site"), 2);
        EXPECT_EQ(rowsIn(where, "boiler"), 4);
        EXPECT_EQ(rowsIn(where, "reading"), 13);
    }
    // A reading the store gained since is kept; the backup's readings it has are not added again.
    const Id boiler = s->boilers(s->sites().front().id).front().id;
    s->addReading(sampleReading(99, boiler));
    importBackup(*s, backup, "backup.json");
    EXPECT_EQ(rowsIn(where, "reading"), 14);
}

// SQLite keeps any text; a server's text holds no NUL, so there the change is refused whole, named
// by the server, before anything of it is sent.
TEST_P(StoreTest, ATextWithANulIsKeptInAFileAndRefusedWholeByAServer)
{
    const std::string where = location("r.sqlite");
    auto s = Store::open(where);
    Site site = sampleSite(1);
    site.name = std::string("nul\0inside", 10);
    const Id boiler = s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(2))));
    std::vector<Reading> readings = {sampleReading(1, boiler), sampleReading(2, boiler), sampleReading(3, boiler)};
    readings[1].note = std::string("a\0b", 3);
    if (!onServer()) {
        EXPECT_EQ(s->reading(s->addReading(readings[1])).note, readings[1].note);
        const Id id = s->addSite(site);
        EXPECT_EQ(byId(s->sites(), id).name, site.name);
        return;
    }
    const auto expectRefused = [&where](const std::function<void()>& change) {
        try {
            change();
            ADD_FAILURE() << "a text with a NUL was taken";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.failure, Failure::Invalid);
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    };
    expectRefused([&] { s->addSite(site); });
    expectRefused([&] {
        auto import = s->beginImport(boiler);
        for (const Reading& r : readings)
            import->add(r);
        import->commit();
    });
    EXPECT_EQ(s->sites().size(), 1u);
    EXPECT_EQ(s->readingCount(boiler), 0);
    s->addReading(readings[0]); // and the store goes on
    EXPECT_EQ(s->readingCount(boiler), 1);
}

TEST_F(StoreFileTest, NothingIsWrittenUntilTheStoreIsUsed)
{
    const std::string home = file("home");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home + "/data"));
    const std::string path = Store::defaultPath();
    EXPECT_EQ(path, home + "/data/veltrix-efficiency/readings.sqlite");
    EXPECT_FALSE(std::filesystem::exists(home));
    auto s = Store::open(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    qunsetenv("XDG_DATA_HOME");
}

} // namespace

namespace {

TEST_P(StoreTest, ACalculatorsTableIsKeptAsItShows)
{
    // The calculator as a user leaves it after Calculate Efficiency and Annual Fuel Cost, in German.
    const model::NumberFormat german = *model::findNamedFormat("de_DE");
    model::Calculator calculator(german);
    calculator.setText(model::Text::FlueGasTemperature, "350,5");
    calculator.setText(model::Text::PercentOxygen, "3");
    ASSERT_FALSE(calculator.calculateEfficiency().error);
    calculator.setText(model::Text::BoilerRating, "500");
    calculator.setText(model::Text::HoursOfOperation, "8760");
    calculator.setText(model::Text::FiringRate, "75");
    calculator.setText(model::Text::FuelCost, "8,5");
    ASSERT_EQ(calculator.calculateAnnualFuelCost().error, std::nullopt);
    const std::vector<model::TableRow> table = model::resultTable(calculator);

    auto s = Store::open(location("r.sqlite"));
    Reading before = sampleReading(1, s->addBoiler(sampleBoiler(1, s->addSite(sampleSite(1)))));
    before.values = valuesOfTable(table, german);
    before.id = s->addReading(before);
    const Reading back = s->reading(before.id);
    for (const model::TableRow& row : table) {
        const ReadingValue* v = back.find(row.key);
        if (row.kind == model::RowKind::Copy) {
            EXPECT_EQ(v, nullptr) << row.key;
            continue;
        }
        ASSERT_NE(v, nullptr) << row.key;
        EXPECT_EQ(v->shown, row.value) << row.key;
        EXPECT_EQ(v->unit, row.unit) << row.key;
    }
    EXPECT_EQ(back.find("flueGasTemperature")->plain, "350.5");
    EXPECT_EQ(back.find("fuel")->plain, "");                 // a selection
    EXPECT_EQ(back.find("efficiency")->shown.find(','), 2u); // "8x,y" as German shows it
}

} // namespace
