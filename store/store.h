#pragma once

// The store of kept readings (store/): sites, their boilers and each boiler's readings in one SQLite
// file or in a database on a PostgreSQL server (store/location.h), through Qt SQL. Plain C++ types go in and out, so
// that a front end needs no Qt SQL of its own; every text is UTF-8 and is kept as it was given (a name with markup is
// text, not markup).
//
// Every change is one transaction: it is all in the file or none of it is. A file the store cannot
// use (corrupt, unreadable, read-only, locked past the busy timeout, from a newer version of the
// program) is refused with a StoreError that names the file, and it is left as it was.

#include "model/kept_reading.h"
#include "model/new_boiler.h"
#include "model/number_format.h"
#include "model/result_table.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace store {

using Id = std::int64_t;

// What went wrong, for a front end that words its own advice; the message says it already.
enum class Failure { Corrupt, NewerVersion, CannotOpen, ReadOnly, Locked, DiskFull, NotFound, Invalid, Other };

class StoreError : public std::runtime_error {
public:
    StoreError(Failure failure, const std::string& message)
        : std::runtime_error(message)
        , failure(failure)
    {
    }
    Failure failure;
};

// A reading's values are the model's (model/kept_reading.h): the store keeps them as they are.
using model::Number;
using model::ReadingValue;

// Every site, boiler and reading has an identity that stays with it from store to store (a UUID made
// when it is first saved or imported, "" for one not yet saved), so that a copy or a backup taken in
// twice finds what the target has already; the id is the store's own.
struct Site {
    Id id = 0;
    std::string name;
    std::string client; // the company
    std::string address;
    std::string contact;
    std::string notes;
    std::string uid{};
};

// A boiler at a site, with the Fuel Cost page's data as it was shown (model/new_boiler.h): each unit
// as its selector's text ("Horsepower", "Per Year", "$ / Therm").
struct Boiler : model::BoilerData {
    Id id = 0;
    Id siteId = 0;
    std::string name;
    std::string uid{};
};

struct Reading {
    Id id = 0;
    Id boilerId = 0;
    std::string takenAt; // ISO 8601 UTC: "2026-12-15T14:03:00Z"
    std::string label;   // "before", "after" or free text
    std::string technician;
    std::string note;
    std::string sourceFile; // empty: typed in; else the log it was imported from, at sourceLine
    std::int64_t sourceLine = 0;
    std::vector<ReadingValue> values; // in the order they were given
    std::string uid{};
    // When its label, technician, note or time last changed, ISO 8601 UTC to the millisecond
    // ("2026-12-15T14:03:00.250Z"); "" for a reading of an earlier store whose changes are unknown,
    // older than any known change. Set by the store when the reading is saved or changed.
    std::string changedAt{};

    const ReadingValue* find(std::string_view key) const;
};

// A page of a boiler's readings, newest first (by time, then by id): `after` is the last reading of
// the page before, none for the first page. Pages are found by keyset, so a late page costs what
// the first does.
struct PageStart {
    std::string takenAt;
    Id id = 0;
};

// A bulk import into one boiler: add() writes each reading inside one transaction of the file (not
// in memory), commit() makes them all visible at once, and without commit() (an error, Cancel, the program killed) none
// of them are kept.
class Import {
public:
    virtual ~Import() = default;
    virtual void add(const Reading& reading) = 0;
    virtual void commit() = 0;
};

// Receives a backup's records in document order, each once it is whole and checked.
class BackupSink {
public:
    virtual ~BackupSink() = default;
    virtual void site(const Site& site) = 0;          // before its boilers
    virtual void boiler(const Boiler& boiler) = 0;    // before its readings; belongs to the last site
    virtual void reading(const Reading& reading) = 0; // belongs to the last boiler
};

// Sites, boilers and readings added as they come (each given a new id, each boiler to the site before
// it, each reading to the boiler before it), all in one transaction of the file: without commit()
// none of them are kept, and memory does not grow with them.
class Restore : public BackupSink {
public:
    virtual void commit() = 0;
};

struct BoilerTree {
    Boiler boiler;
    std::vector<Reading> readings;
};
struct SiteTree {
    Site site;
    std::vector<BoilerTree> boilers;
};
// A time of a reading (ISO 8601) in seconds since 1970 UTC; nullopt when it is no such time.
std::optional<std::int64_t> unixTimeOf(std::string_view takenAt);
// The other way: seconds since 1970 as a reading's time, "2026-12-15T14:03:00Z".
std::string takenAtOf(std::int64_t unixTime);

// A boiler's trend thinned to the columns of a plot: the readings taken in [from, to] (seconds since
// 1970 UTC, both ends in) fall into `columns` equal spans of that time, and each span that holds a
// reading gives the lowest and highest of each figure with the reading it comes from, so that a
// million readings draw as `columns` pairs of points and each point leads back to its reading.
struct TrendPoint {
    double value = 0;
    Id id = 0;                  // the reading; of several with the same value, the earliest (then the lowest id)
    std::int64_t takenUnix = 0; // its time
};
struct TrendFigure {
    std::int64_t count = 0; // the readings of the column that have the figure
    std::optional<TrendPoint> low;
    std::optional<TrendPoint> high;
};
// A reading of the column labelled "before" or "after" (in any case, spaces around it aside): the
// earliest of them (then the lowest id).
struct TrendLabelled {
    Id id = 0;
    std::int64_t takenUnix = 0;
    // Its figures, where it has them, so that a mark sits on the line it marks.
    std::optional<double> efficiency;
    std::optional<double> oxygen;
    std::optional<double> flueTemperatureF;
};
struct TrendColumn {
    int column = 0;         // 0 to columns - 1, from `from`
    std::int64_t count = 0; // readings in the column
    std::int64_t firstUnix = 0;
    std::int64_t lastUnix = 0;
    TrendFigure efficiency;          // %
    TrendFigure oxygen;              // % as given, wet or dry
    std::int64_t oxygenDryCount = 0; // of oxygen.count, those given dry
    TrendFigure flueTemperatureF;    // degrees F, whichever unit the reading was given in
    std::optional<TrendLabelled> before;
    std::optional<TrendLabelled> after;
};
// The first and last time of a boiler's readings, for "the whole history"; nullopt: none.
struct TimeSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

class Store {
public:
    // Opens the store in `path`, creating the file (and its folder) when there is none. The file is
    // looked at through SQLite before anything is written to it; opening a current store takes no
    // write lock. Opening a file of an earlier version copies it aside and migrates it; a copy is
    // also kept at most once a day, the last five of them beside the file. Throws StoreError: a
    // path that is no regular file, a file that is no store or is damaged, from a newer program, or
    // locked past the busy timeout, each left as it was.
    // A server location (postgresql://…) opens the store in that database instead, making its tables
    // when it has none; a failure names the server, never a password.
    static std::unique_ptr<Store> open(const std::string& path);
    // Where the store lives when no file is named: the user's data folder. Nothing is created.
    static std::string defaultPath();

    virtual ~Store() = default;
    virtual const std::string& path() const = 0;
    // What the opening has to say without refusing the store: a daily backup that could not be made,
    // a store opened for reading only.
    virtual const std::vector<std::string>& notices() const = 0;
    // A store this user may not change (the file or its folder read-only) is opened for reading: its
    // readings are read as any store's, and every change is refused with Failure::ReadOnly.
    virtual bool readOnly() const = 0;

    virtual Id addSite(const Site& site) = 0;
    virtual void updateSite(const Site& site) = 0;
    virtual void removeSite(Id id) = 0; // with its boilers and their readings
    virtual std::vector<Site> sites() const = 0;

    virtual Id addBoiler(const Boiler& boiler) = 0;
    virtual void updateBoiler(const Boiler& boiler) = 0;
    virtual void removeBoiler(Id id) = 0; // with its readings
    virtual std::vector<Boiler> boilers(Id siteId) const = 0;

    virtual Id addReading(const Reading& reading) = 0;
    virtual void updateReading(const Reading& reading) = 0; // its label, technician, note and time
    // The same change as a copy from another store makes it: the reading's last change time is the
    // one it had there, not now.
    virtual void updateReadingAsCopied(const Reading& reading) = 0;
    // The reading of that identity; nullopt when the store has none.
    virtual std::optional<Reading> readingByUid(const std::string& uid) const = 0;
    virtual void removeReading(Id id) = 0;
    virtual Reading reading(Id id) const = 0;
    virtual std::int64_t readingCount(Id boilerId) const = 0;
    virtual std::vector<Reading> readings(Id boilerId, std::size_t count,
                                          const std::optional<PageStart>& after = std::nullopt) const = 0;
    // A page of the boiler's readings whose label, technician, note or log name holds `text` (in
    // any case of its ASCII letters), newest first, paged as readings() is: the search runs in the
    // store over all of them, not over the pages a list has read.
    virtual std::vector<Reading> searchReadings(Id boilerId, const std::string& text, std::size_t count,
                                                const std::optional<PageStart>& after = std::nullopt) const = 0;
    // The boilers that hold a reading searchReadings would find.
    virtual std::vector<Id> boilersWithReadingsHolding(const std::string& text) const = 0;
    // Every reading of a boiler, oldest first, one at a time: memory does not grow with them.
    virtual void forEachReading(Id boilerId, const std::function<void(const Reading&)>& visit) const = 0;
    // The boiler's trend over [from, to] in `columns` columns (at least 1), the columns without a
    // reading left out, in column order: one query, at most `columns` rows, however many readings.
    virtual std::vector<TrendColumn> trendOf(Id boilerId, std::int64_t from, std::int64_t to, int columns) const = 0;
    virtual std::optional<TimeSpan> timeSpanOf(Id boilerId) const = 0;

    virtual std::unique_ptr<Import> beginImport(Id boilerId) = 0;
    // An import into the boiler of that name at the site of that name, as findOrAddSite and findOrAddBoiler
    // find or make them, inside the import's transaction: without commit() neither is kept.
    virtual std::unique_ptr<Import> beginImport(const std::string& site, const std::string& boiler,
                                                const std::string& fuel) = 0;
    virtual std::unique_ptr<Restore> beginRestore() = 0;
    // Adds the sites with their boilers and readings, all in one transaction, each given a new id.
    void addAll(const std::vector<SiteTree>& sites);

    // The site or boiler of that name, created when there is none; the oldest one when there are
    // several. One change: two programs asking for the same new name at once make one between them.
    virtual Id findOrAddSite(const std::string& name) = 0;
    virtual Id findOrAddBoiler(Id siteId, const std::string& name, const std::string& fuel) = 0;
};

// The whole store as one JSON document (sites, boilers and readings), versioned, and back.
constexpr std::string_view kBackupFormat = "veltrix-readings-backup";
constexpr int kBackupVersion = 1;

// Writes the document in pieces, one reading at a time, so that memory does not grow with the store.
void exportBackup(const Store& store, const std::function<void(std::string_view)>& write);
// The sites of a backup document; any other text is refused with a StoreError (Failure::Invalid)
// naming `origin` (a file name, for the message), and so is a backup of a newer version.
std::vector<SiteTree> parseBackup(std::string_view json, const std::string& origin);
// Reads the document from `in` a reading at a time (store/backup_reader.h) and adds everything in it
// to the store in one transaction, new ids given: a document refused anywhere adds nothing, and
// memory does not grow with its size.
void importBackup(Store& store, std::istream& in, const std::string& origin);
void importBackup(Store& store, std::string_view json, const std::string& origin);

} // namespace store
