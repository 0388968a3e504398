// A boiler's trend thinned to a plot's columns, on real files: each column's lowest and highest
// figures and the readings they come from against the same worked out by walking the readings one by
// one, the edges of the range, one reading, readings at one instant, every way a reading gets in
// (typed, imported, restored from a backup, kept by an earlier version and migrated) filling the
// trend's columns alike, and the query reading its index alone.

#include "tests/store/store_fixture.h"

#include "store/schema.h"
#include "store/sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

using namespace store;
using namespace store_test;

namespace {

constexpr std::int64_t kDay = 86400;
// 2026-10-01T00:00:00Z: the season's first day.
constexpr std::int64_t kSeasonStart = 1790812800;


struct Figures {
    std::optional<double> efficiency;
    std::optional<double> oxygen;
    bool dry = false;
    std::optional<double> temperature;
    bool celsius = false;
};

Reading readingAt(Id boiler, std::int64_t unix, const Figures& f, const std::string& label = "")
{
    using Kind = ReadingValue::Kind;
    Reading r;
    r.boilerId = boiler;
    r.takenAt = store::takenAtOf(unix);
    r.label = label;
    r.values.push_back({"fuel", Kind::Input, "Natural Gas", "", "", ""});
    if (f.temperature) {
        const std::string t = model::exactText(*f.temperature);
        r.values.push_back({"flueGasTemperature", Kind::Input, t, f.celsius ? "Degrees C" : "Degrees F", t, ""});
    }
    if (f.oxygen) {
        const std::string o = model::exactText(*f.oxygen);
        r.values.push_back({"percentOxygen", Kind::Input, o, "%", o, ""});
        r.values.push_back({"oxygenBasis", Kind::Input, f.dry ? "Dry" : "Wet", "", "", ""});
    }
    if (f.efficiency) {
        // Shown rounded; the trend takes the exact value it was rounded from.
        const std::string shown = model::exactText(std::round(*f.efficiency * 10) / 10);
        r.values.push_back({"efficiency", Kind::Result, shown, "%", shown, model::exactText(*f.efficiency)});
    }
    return r;
}

// The trend worked out by walking the readings one by one, as the query is meant to group them.
std::vector<TrendColumn> expectedTrend(const std::vector<Reading>& readings, std::int64_t from, std::int64_t to,
                                       int columns)
{
    std::map<int, TrendColumn> byColumn;
    const auto fold = [](TrendFigure& f, std::optional<double> value, const Reading& r, std::int64_t t) {
        if (!value)
            return;
        ++f.count;
        const TrendPoint p{*value, r.id, t};
        const auto first = [&p](const TrendPoint& q) {
            return std::pair(p.takenUnix, p.id) < std::pair(q.takenUnix, q.id);
        };
        if (!f.low || *value < f.low->value || (*value == f.low->value && first(*f.low)))
            f.low = p;
        if (!f.high || *value > f.high->value || (*value == f.high->value && first(*f.high)))
            f.high = p;
    };
    for (const Reading& r : readings) {
        const std::int64_t t = *unixTimeOf(r.takenAt);
        if (t < from || t > to)
            continue;
        const int column = static_cast<int>((t - from) * columns / (to - from + 1));
        auto [at, fresh] = byColumn.try_emplace(column);
        TrendColumn& c = at->second;
        if (fresh) {
            c.column = column;
            c.firstUnix = c.lastUnix = t;
        }
        ++c.count;
        c.firstUnix = std::min(c.firstUnix, t);
        c.lastUnix = std::max(c.lastUnix, t);
        const auto number = [&r](const char* key, bool exact) -> std::optional<double> {
            const ReadingValue* v = r.find(key);
            if (!v)
                return std::nullopt;
            return static_cast<double>(*model::plainValue(exact && !v->exact.empty() ? v->exact : v->plain));
        };
        fold(c.efficiency, number("efficiency", true), r, t);
        fold(c.oxygen, number("percentOxygen", false), r, t);
        if (const ReadingValue* basis = r.find("oxygenBasis"); basis && basis->shown == "Dry")
            ++c.oxygenDryCount;
        std::optional<double> temperature = number("flueGasTemperature", false);
        if (temperature && r.find("flueGasTemperature")->unit == "Degrees C")
            temperature = *temperature * 9 / 5 + 32;
        fold(c.flueTemperatureF, temperature, r, t);
        for (auto [label, mark] : {std::pair{"before", &c.before}, std::pair{"after", &c.after}}) {
            const QString lower = QString::fromStdString(r.label).trimmed().toLower();
            if (lower == QLatin1String(label) &&
                (!*mark || std::pair(t, r.id) < std::pair((*mark)->takenUnix, (*mark)->id)))
                *mark = TrendLabelled{r.id, t, number("efficiency", true), number("percentOxygen", false), temperature};
        }
    }
    std::vector<TrendColumn> trend;
    for (auto& [column, c] : byColumn)
        trend.push_back(c);
    return trend;
}

void expectSamePoint(const std::optional<TrendPoint>& a, const std::optional<TrendPoint>& b, const char* what)
{
    ASSERT_EQ(a.has_value(), b.has_value()) << what;
    if (!a)
        return;
    EXPECT_NEAR(a->value, b->value, 1e-9 * std::max(1.0, std::abs(b->value))) << what;
    EXPECT_EQ(a->id, b->id) << what;
    EXPECT_EQ(a->takenUnix, b->takenUnix) << what;
}

void expectSameTrend(const std::vector<TrendColumn>& actual, const std::vector<TrendColumn>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const TrendColumn& a = actual[i];
        const TrendColumn& e = expected[i];
        SCOPED_TRACE("column " + std::to_string(e.column));
        EXPECT_EQ(a.column, e.column);
        EXPECT_EQ(a.count, e.count);
        EXPECT_EQ(a.firstUnix, e.firstUnix);
        EXPECT_EQ(a.lastUnix, e.lastUnix);
        for (auto [x, y, name] :
             {std::tuple{&a.efficiency, &e.efficiency, "efficiency"}, std::tuple{&a.oxygen, &e.oxygen, "oxygen"},
              std::tuple{&a.flueTemperatureF, &e.flueTemperatureF, "temperature"}}) {
            EXPECT_EQ(x->count, y->count) << name;
            expectSamePoint(x->low, y->low, name);
            expectSamePoint(x->high, y->high, name);
        }
        EXPECT_EQ(a.oxygenDryCount, e.oxygenDryCount);
        for (auto [x, y] : {std::pair{&a.before, &e.before}, std::pair{&a.after, &e.after}}) {
            ASSERT_EQ(x->has_value(), y->has_value());
            if (*x) {
                EXPECT_EQ((*x)->id, (*y)->id);
                EXPECT_EQ((*x)->takenUnix, (*y)->takenUnix);
                EXPECT_EQ((*x)->efficiency.has_value(), (*y)->efficiency.has_value());
                EXPECT_NEAR((*x)->efficiency.value_or(0), (*y)->efficiency.value_or(0), 1e-9);
                EXPECT_EQ((*x)->oxygen, (*y)->oxygen);
                EXPECT_EQ((*x)->flueTemperatureF.has_value(), (*y)->flueTemperatureF.has_value());
                EXPECT_NEAR((*x)->flueTemperatureF.value_or(0), (*y)->flueTemperatureF.value_or(0), 1e-9);
            }
        }
    }
}

// A heating season of one boiler: two readings a day at uneven hours for 150 days, a few in degrees C
// or oxygen dry, some without an oxygen or a temperature, efficiencies that repeat, and tune-ups
// labelled "before" and " After " (the free texts around them are no mark).
std::vector<Reading> season(Id boiler)
{
    std::vector<Reading> readings;
    for (int i = 0; i < 300; ++i) {
        const std::int64_t t = kSeasonStart + (i / 2) * kDay + (i % 2 ? 15 * 3600 : 7 * 3600) + (i * 37) % 3600;
        Figures f;
        f.efficiency = 78 + (i * 7) % 11 * 0.5; // repeats: ties go to the lowest id
        if (i % 13 != 5)
            f.oxygen = 2.5 + (i * 3) % 17 * 0.25;
        f.dry = i % 4 == 1;
        if (i % 11 != 3)
            f.temperature = i % 5 == 2 ? 150.0 + i % 90 : 300.0 + (i * 29) % 240;
        f.celsius = i % 5 == 2;
        const std::string label = i % 50 == 10   ? "before"
                                  : i % 50 == 12 ? " After "
                                  : i % 50 == 20 ? "tune-up"
                                  : i % 50 == 30 ? "before tune-up"
                                                 : "";
        readings.push_back(readingAt(boiler, t, f, label));
    }
    return readings;
}

class TrendTest : public StoreBackend {
protected:
    void SetUp() override
    {
        StoreBackend::SetUp();
        if (IsSkipped())
            return;
        m_store = Store::open(location("store.sqlite"));
        const Id site = m_store->addSite(sampleSite(1));
        m_boiler = m_store->addBoiler(sampleBoiler(1, site));
        m_other = m_store->addBoiler(sampleBoiler(2, site));
    }

    std::vector<Reading> add(std::vector<Reading> readings)
    {
        for (Reading& r : readings)
            r.id = m_store->addReading(r);
        return readings;
    }

    std::unique_ptr<Store> m_store;
    Id m_boiler = 0;
    Id m_other = 0;
};

// Every test on an SQLite file and on a database of the test run's PostgreSQL server.
INSTANTIATE_TEST_SUITE_P(Backends, TrendTest, ::testing::Values(Backend::File, Backend::Server), backendName);

// What is SQLite's own: its plan of the query.
class TrendFileTest : public TrendTest {};
INSTANTIATE_TEST_SUITE_P(Backends, TrendFileTest, ::testing::Values(Backend::File), backendName);

TEST(ReadingTime, goes_to_seconds_since_1970_and_back)
{
    EXPECT_EQ(store::takenAtOf(1797343380), "2026-12-15T14:03:00Z");
    EXPECT_EQ(store::unixTimeOf("2026-12-15T14:03:00Z"), 1797343380);
    EXPECT_EQ(store::unixTimeOf(store::takenAtOf(-86400)), -86400);
}

TEST_P(TrendTest, EachColumnHoldsTheLowestAndHighestOfItsReadingsAndWhichReadingsTheyAre)
{
    const std::vector<Reading> readings = add(season(m_boiler));
    // Another boiler's readings over the same days are no part of the trend.
    add(season(m_other));
    const std::int64_t first = *unixTimeOf(readings.front().takenAt);
    const std::int64_t last = *unixTimeOf(readings.back().takenAt);
    const struct {
        std::int64_t from;
        std::int64_t to;
        int columns;
    } cases[] = {
        {first, last, 800},                          // fewer readings than columns: a column each
        {first, last, 7},                            // columns of uneven spans
        {first, last, 1},                            // the whole season in one
        {first + 20 * kDay, first + 45 * kDay, 13},  // a part of the season
        {first - 100 * kDay, last + 100 * kDay, 40}, // more than the season
        {*unixTimeOf(readings[10].takenAt), *unixTimeOf(readings[90].takenAt), 9}, // ends on readings
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(store::takenAtOf(c.from) + " to " + store::takenAtOf(c.to) + " in " + std::to_string(c.columns));
        const std::vector<TrendColumn> trend = m_store->trendOf(m_boiler, c.from, c.to, c.columns);
        const std::vector<TrendColumn> expected = expectedTrend(readings, c.from, c.to, c.columns);
        ASSERT_FALSE(expected.empty());
        expectSameTrend(trend, expected);
        ASSERT_LE(trend.size(), static_cast<std::size_t>(c.columns));
    }
    // The season's tune-ups are marked in the whole-season trend, the free-text label is not.
    const std::vector<TrendColumn> whole = m_store->trendOf(m_boiler, first, last, 800);
    const auto marked = [&whole](auto member) {
        return std::count_if(whole.begin(), whole.end(),
                             [member](const TrendColumn& c) { return (c.*member).has_value(); });
    };
    EXPECT_EQ(marked(&TrendColumn::before), 6);
    EXPECT_EQ(marked(&TrendColumn::after), 6);
    EXPECT_EQ(m_store->timeSpanOf(m_boiler)->first, first);
    EXPECT_EQ(m_store->timeSpanOf(m_boiler)->last, last);
}

TEST_P(TrendTest, ARangeWithoutReadingsOrColumnsGivesNothing)
{
    const std::vector<Reading> readings = add(season(m_boiler));
    const std::int64_t first = *unixTimeOf(readings.front().takenAt);
    const std::int64_t last = *unixTimeOf(readings.back().takenAt);
    EXPECT_TRUE(m_store->trendOf(m_boiler, first - 30 * kDay, first - 1, 800).empty());
    EXPECT_TRUE(m_store->trendOf(m_boiler, last + 1, last + 30 * kDay, 800).empty());
    EXPECT_TRUE(m_store->trendOf(m_boiler, last, first, 800).empty());
    EXPECT_TRUE(m_store->trendOf(m_boiler, first, last, 0).empty());
    const Id empty = m_store->addBoiler(sampleBoiler(3, m_store->sites().front().id));
    EXPECT_TRUE(m_store->trendOf(empty, first, last, 800).empty());
    EXPECT_FALSE(m_store->timeSpanOf(empty));
    EXPECT_THROW(m_store->trendOf(m_boiler, std::numeric_limits<std::int64_t>::min() / 2,
                                  std::numeric_limits<std::int64_t>::max() / 2, 800),
                 StoreError);
}

TEST_P(TrendTest, OneReadingIsOneColumnWithItsOwnFigures)
{
    const std::int64_t t = kSeasonStart + 5 * kDay;
    const Reading r = add({readingAt(m_boiler, t, {81.25, 3.5, true, 100, true}, "BEFORE")}).front();
    for (const auto& [from, to] : {std::pair{t, t}, std::pair{t - kDay, t + kDay}, std::pair{t - 7, t}}) {
        const std::vector<TrendColumn> trend = m_store->trendOf(m_boiler, from, to, 800);
        ASSERT_EQ(trend.size(), 1u);
        const TrendColumn& c = trend.front();
        EXPECT_EQ(c.count, 1);
        EXPECT_EQ(c.column, static_cast<int>((t - from) * 800 / (to - from + 1)));
        EXPECT_DOUBLE_EQ(c.efficiency.low->value, 81.25);
        EXPECT_DOUBLE_EQ(c.efficiency.high->value, 81.25);
        EXPECT_DOUBLE_EQ(c.oxygen.low->value, 3.5);
        EXPECT_EQ(c.oxygenDryCount, 1);
        // 100 degrees C on the degrees F axis.
        EXPECT_DOUBLE_EQ(c.flueTemperatureF.high->value, 212);
        for (const TrendPoint* p : {&*c.efficiency.low, &*c.oxygen.high, &*c.flueTemperatureF.low}) {
            EXPECT_EQ(p->id, r.id);
            EXPECT_EQ(p->takenUnix, t);
        }
        ASSERT_TRUE(c.before);
        EXPECT_EQ(c.before->id, r.id);
        EXPECT_FALSE(c.after);
    }
}

TEST_P(TrendTest, ReadingsAtOneInstantShareAColumnAndTiesGoToTheFirstKept)
{
    const std::int64_t t = kSeasonStart;
    const std::vector<Reading> readings = add({
        readingAt(m_boiler, t, {80, 4, false, 350, false}, "after"),
        readingAt(m_boiler, t, {82, 3, false, 350, false}, "before"),
        readingAt(m_boiler, t, {82, 4, false, 340, false}, "after"),
        readingAt(m_boiler, t, {80, 3, false, std::nullopt, false}),
    });
    const std::vector<TrendColumn> trend = m_store->trendOf(m_boiler, t, t, 800);
    expectSameTrend(trend, expectedTrend(readings, t, t, 800));
    ASSERT_EQ(trend.size(), 1u);
    EXPECT_EQ(trend[0].count, 4);
    // Of readings at one instant with the same value, the first kept stands for them.
    EXPECT_EQ(trend[0].efficiency.low->id, readings[0].id);
    EXPECT_EQ(trend[0].efficiency.high->id, readings[1].id);
    EXPECT_EQ(trend[0].oxygen.high->id, readings[0].id);
    EXPECT_EQ(trend[0].flueTemperatureF.count, 3);
    EXPECT_EQ(trend[0].after->id, readings[0].id);
}

TEST_P(TrendTest, AReadingMovedInTimeMovesInTheTrend)
{
    std::vector<Reading> readings = add(season(m_boiler));
    Reading& moved = readings[100];
    moved.takenAt = store::takenAtOf(kSeasonStart + 400 * kDay);
    m_store->updateReading(moved);
    const std::int64_t from = kSeasonStart;
    const std::int64_t to = kSeasonStart + 401 * kDay;
    expectSameTrend(m_store->trendOf(m_boiler, from, to, 50), expectedTrend(readings, from, to, 50));
    EXPECT_EQ(m_store->trendOf(m_boiler, to - 2 * kDay, to, 5).front().efficiency.low->id, moved.id);
}

// Every way a reading gets into a store fills its trend alike: typed in one at a time, imported in
// bulk (a log), restored from a backup, and kept by each earlier version of the store then migrated.
TEST_P(TrendTest, EveryWayInFillsTheTrendAlike)
{
    const std::vector<Reading> readings = add(season(m_boiler));
    const std::int64_t from = kSeasonStart;
    const std::int64_t to = kSeasonStart + 160 * kDay;
    const std::vector<TrendColumn> typed = m_store->trendOf(m_boiler, from, to, 60);
    ASSERT_GT(typed.size(), 50u);
    expectSameTrend(typed, expectedTrend(readings, from, to, 60));

    // The ids of the other stores' readings are their own: the trends are compared in values,
    // times and counts, and their ids against the readings they lead to.
    const auto expectSameBut = [&](Store& other, Id boiler) {
        const std::vector<TrendColumn> trend = other.trendOf(boiler, from, to, 60);
        ASSERT_EQ(trend.size(), typed.size());
        for (std::size_t i = 0; i < trend.size(); ++i) {
            EXPECT_EQ(trend[i].count, typed[i].count);
            EXPECT_EQ(trend[i].oxygenDryCount, typed[i].oxygenDryCount);
            for (auto [x, y] :
                 {std::pair{&trend[i].efficiency, &typed[i].efficiency}, std::pair{&trend[i].oxygen, &typed[i].oxygen},
                  std::pair{&trend[i].flueTemperatureF, &typed[i].flueTemperatureF}}) {
                EXPECT_EQ(x->count, y->count);
                for (auto [p, q] : {std::pair{&x->low, &y->low}, std::pair{&x->high, &y->high}}) {
                    ASSERT_EQ(p->has_value(), q->has_value());
                    if (*p) {
                        EXPECT_EQ((*p)->value, (*q)->value);
                        EXPECT_EQ((*p)->takenUnix, (*q)->takenUnix);
                        EXPECT_EQ(other.reading((*p)->id).takenAt, m_store->reading((*q)->id).takenAt);
                    }
                }
            }
            EXPECT_EQ(trend[i].before.has_value(), typed[i].before.has_value());
            EXPECT_EQ(trend[i].after.has_value(), typed[i].after.has_value());
        }
    };
    {
        auto imported = Store::open(location("imported.sqlite"));
        const Id boiler = imported->addBoiler(sampleBoiler(1, imported->addSite(sampleSite(1))));
        auto import = imported->beginImport(boiler);
        for (const Reading& r : readings)
            import->add(r);
        import->commit();
        SCOPED_TRACE("imported");
        expectSameBut(*imported, boiler);
    }
    {
        std::string backup;
        exportBackup(*m_store, [&backup](std::string_view piece) { backup += piece; });
        auto restored = Store::open(location("restored.sqlite"));
        importBackup(*restored, backup, "backup.json");
        SCOPED_TRACE("restored");
        expectSameBut(*restored, restored->boilers(restored->sites().front().id).front().id);
    }
    const std::vector<schema::Step>& ladder = schema::steps();
    for (std::size_t count = 1; count < ladder.size(); ++count) {
        SCOPED_TRACE("migrated from version " + std::to_string(ladder[count - 1].version));
        const std::string path = location("v" + std::to_string(count) + ".sqlite");
        {
            auto old = schema::openWith(path, {ladder.begin(), ladder.begin() + static_cast<std::ptrdiff_t>(count)});
            const Id boiler = old->addBoiler(sampleBoiler(1, old->addSite(sampleSite(1))));
            for (Reading r : readings) {
                r.boilerId = boiler;
                old->addReading(r);
            }
            if (ladder[count - 1].version < schema::kTrendVersion) {
                EXPECT_THROW(old->trendOf(boiler, from, to, 60), StoreError);
            }
        }
        auto migrated = Store::open(path);
        expectSameBut(*migrated, migrated->boilers(migrated->sites().front().id).front().id);
    }
}

// The query reads the readings through the trend's index, never row by row through the table (the
// rows' encoded values are most of the file): SQLite's own plan says which index each part uses.
TEST_P(TrendFileTest, TheQueryReadsTheTrendIndex)
{
    add(season(m_boiler));
    std::vector<std::string> plan;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan-probe"));
        db.setDatabaseName(QString::fromStdString(file("store.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(schema::trendQuery())));
        for (int i : {0, 2, 4, 5})
            q.bindValue(i, QVariant::fromValue<qlonglong>(kSeasonStart));
        q.bindValue(1, 800);
        q.bindValue(3, QVariant::fromValue<qlonglong>(m_boiler));
        ASSERT_TRUE(q.exec());
        while (q.next())
            plan.push_back(q.value(3).toString().toStdString());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan-probe"));
    std::string all;
    for (const std::string& step : plan)
        all += step + "\n";
    int trendIndex = 0;
    int markIndex = 0;
    for (const std::string& step : plan) {
        for (auto [index, count] : {std::pair{"reading_trend", &trendIndex}, std::pair{"reading_by_mark", &markIndex}})
            if (step.find(index) != std::string::npos) {
                ++*count;
                EXPECT_NE(step.find("COVERING INDEX"), std::string::npos) << all;
            }
        // The table itself is only searched by id, for the extremes' readings; what is scanned
        // whole is the grouped columns, never the readings.
        if (step.rfind("SCAN ", 0) == 0) {
            const std::string scanned = step.substr(5, step.find(' ', 5) - 5);
            EXPECT_TRUE(scanned != "reading" && scanned != "r") << all;
        }
    }
    EXPECT_GE(trendIndex, 2) << all;
    EXPECT_GE(markIndex, 1) << all;
}

} // namespace
