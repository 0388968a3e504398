#include "cli/store/store_command.h"

#include "cli/csv.h"

#include "text/csv_field.h"
#include "text/json.h"

#include "store/backup_reader.h"
#include "store/files.h"
#include "store/store.h"
#include "store/values.h"

#include "model/items.h"
#include "model/result_table.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include <sys/stat.h>

namespace cli::store_command {

namespace {

void put(std::FILE* out, std::string_view text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
        throw BatchWriteError(errno);
}

// The plain text of a number text the batch has read: as it is when it is already plain, the decimal
// comma of a ';' log made a point; any other form through the reader.
std::string plainOf(const std::string& text, const model::NumberFormat& format)
{
    bool digit = false;
    bool plain = true;
    for (std::size_t i = 0; i < text.size() && plain; ++i) {
        const char c = text[i];
        digit |= c >= '0' && c <= '9';
        plain = (c >= '0' && c <= '9') || c == '.' || c == ',' || ((c == '-' || c == '+') && i == 0);
    }
    if (digit && plain && text.find_first_of(".,") == text.find_last_of(".,")) {
        std::string out = text;
        if (const auto comma = out.find(','); comma != std::string::npos)
            out[comma] = '.';
        return out;
    }
    return store::numberOf(text, format).plain;
}

class LogRows : public BatchRowSink {
public:
    LogRows(store::Import& import, const LogReadings& request, const model::NumberFormat& format)
        : m_import(import)
        , m_format(format)
        , m_commaFormat(format)
    {
        m_reading.takenAt = request.takenAt;
        m_reading.label = request.label;
        m_reading.technician = request.technician;
        m_reading.note = request.note;
        m_reading.sourceFile = request.logName;
        // Filled a character at a time: a literal assigned here trips GCC 12's false -Wrestrict.
        m_commaFormat.symbols.decimalPoint.assign(1, ',');
        m_commaFormat.symbols.groupSeparator.assign(1, '.');
    }

    void row(const BatchRow& row) override
    {
        if (row.error)
            return;
        using Kind = store::ReadingValue::Kind;
        namespace items = model::items;
        m_reading.sourceLine = row.line;
        auto& v = m_reading.values;
        v.clear();
        v.push_back({"fuel", Kind::Input, items::fuelText(row.fuel), "", "", ""});
        v.push_back({"flueGasTemperature", Kind::Input, row.temperature, items::temperatureUnitText(row.temperatureUnit),
                     plain(row.temperature), ""});
        if (!row.airTemperature.empty())
            v.push_back({"combustionAirTemperature", Kind::Input, row.airTemperature,
                         items::temperatureUnitText(row.airTemperatureUnit), plain(row.airTemperature), ""});
        v.push_back({"percentOxygen", Kind::Input, row.oxygen, "%", plain(row.oxygen), ""});
        v.push_back({"oxygenBasis", Kind::Input, items::oxygenBasisText(row.oxygenBasis), "", "", ""});
        const std::string combustibles = row.combustibles.empty() ? "0" : row.combustibles;
        v.push_back({"combustibles", Kind::Input, combustibles, items::combustiblesUnitText(row.combustiblesUnit),
                     plain(combustibles), ""});
        v.push_back({"efficiency", Kind::Result, row.efficiency, "%", plain(row.efficiency),
                     row.exactEfficiencyText});
        const auto figure = [&v, this](const char* key, const std::string& text, const char* unit) {
            if (!text.empty())
                v.push_back({key, Kind::Result, text, unit, plain(text), ""});
        };
        figure("excessAir", row.flueGas.excessAir, "%");
        figure("carbonDioxide", row.flueGas.carbonDioxide, "%");
        figure("airFreeCombustibles", row.flueGas.airFreeCombustibles, "PPM");
        m_import.add(m_reading);
    }

private:
    std::string plain(const std::string& text) const
    {
        return plainOf(text, text.find(',') != std::string::npos ? m_commaFormat : m_format);
    }

    store::Import& m_import;
    const model::NumberFormat& m_format;
    model::NumberFormat m_commaFormat;
    store::Reading m_reading;
};

// The rows of an import run for the window: cancelled at any row, the failed ones told with their
// line, the others stored as the command line stores them.
class WatchedRows : public BatchRowSink {
public:
    WatchedRows(BatchRowSink& stored, const LogImportEvents& events)
        : m_stored(stored)
        , m_events(events)
    {
    }

    void row(const BatchRow& row) override
    {
        checkCancel(m_events);
        if (!row.error) {
            m_stored.row(row);
            return;
        }
        if (!m_events.rowFailed)
            return;
        // The list shows the line in a column of its own; the message need not say it twice.
        const std::string prefix = "line " + std::to_string(row.line) + ": ";
        const std::string& message = *row.error;
        m_events.rowFailed(row.line,
                           message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size()) : message);
    }

    static void checkCancel(const LogImportEvents& events)
    {
        if (events.cancel && events.cancel->load(std::memory_order_relaxed))
            throw ImportCancelled();
    }

private:
    BatchRowSink& m_stored;
    const LogImportEvents& m_events;
};

// Failed rows come to the sink with their line; the listener hears only the progress.
class ImportProgress : public BatchListener {
public:
    ImportProgress(const LogImportEvents& events, std::uint64_t totalBytes)
        : m_events(events)
        , m_total(totalBytes)
    {
    }

    void rowFailed(const std::string&) override {}
    void notice(const std::string& message) override
    {
        if (m_events.notice)
            m_events.notice(message);
    }
    void progress(std::uint64_t bytesRead, long long) override
    {
        WatchedRows::checkCancel(m_events);
        if (m_events.progress)
            m_events.progress(bytesRead, m_total);
    }

private:
    const LogImportEvents& m_events;
    std::uint64_t m_total;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

const store::Site& siteNamed(const std::vector<store::Site>& sites, const std::string& name)
{
    for (const store::Site& site : sites)
        if (site.name == name)
            return site;
    throw std::runtime_error("the store has no site named '" + name + "'");
}

const store::Boiler& boilerNamed(const std::vector<store::Boiler>& boilers, const std::string& name)
{
    for (const store::Boiler& boiler : boilers)
        if (boiler.name == name)
            return boiler;
    throw std::runtime_error("the site has no boiler named '" + name + "'");
}

// A field of the list as a spreadsheet takes it without running it (a name "=HYPERLINK(...)" is
// text, as in Copy Results), its control characters other than tab and line ends written as the
// text \x00, so that no tool cuts the field at a NUL or acts on an escape.
std::string listedCell(std::string_view field, const model::NumberFormat& format)
{
    std::string shown;
    shown.reserve(field.size());
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
            shown += text::hexEscape(u);
        else
            shown += c;
    }
    // A number of the list's locale or a plain one stays a number.
    static const model::NumberFormat plain;
    return model::readsAsNumber(shown, plain) ? shown : model::inertCell(shown, format);
}

// A CSV line: fields quoted where they must be, as the batch writes them.
void csvLine(std::FILE* out, const std::vector<std::string>& fields, const model::NumberFormat& format)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        text::appendCsvField(line, listedCell(fields[i], format), ',');
    }
    line += "\r\n";
    put(out, line);
}

class JsonList {
public:
    explicit JsonList(std::FILE* out)
        : m_out(out)
    {
        put(m_out, "[");
    }
    void object(const std::vector<std::pair<std::string, std::string>>& members, const std::string* rawValues = nullptr)
    {
        std::string text = m_first ? "\n{" : ",\n{";
        m_first = false;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                text += ',';
            text::appendJsonString(text, members[i].first);
            text += ':';
            text::appendJsonString(text, members[i].second);
        }
        if (rawValues) {
            text += ",\"values\":";
            text += *rawValues;
        }
        text += '}';
        put(m_out, text);
    }
    void close() { put(m_out, "\n]\n"); }

private:
    std::FILE* m_out;
    bool m_first = true;
};

std::vector<std::pair<std::string, std::string>> siteMembers(const store::Site& s)
{
    return {{"id", std::to_string(s.id)}, {"name", s.name},       {"client", s.client},
            {"address", s.address},       {"contact", s.contact}, {"notes", s.notes}};
}

std::vector<std::pair<std::string, std::string>> boilerMembers(const store::Site& site, const store::Boiler& b)
{
    return {{"site", site.name},
            {"id", std::to_string(b.id)},
            {"name", b.name},
            {"fuel", b.fuel},
            {"rating", b.rating.shown},
            {"rating_plain", b.rating.plain},
            {"rating_unit", b.ratingUnit},
            {"hours", b.hours.shown},
            {"hours_plain", b.hours.plain},
            {"period", b.period},
            {"firing_rate", b.firingRate.shown},
            {"firing_rate_plain", b.firingRate.plain},
            {"price", b.price.shown},
            {"price_plain", b.price.plain},
            {"price_unit", b.priceUnit}};
}

std::vector<std::pair<std::string, std::string>> readingMembers(const store::Reading& r)
{
    return {{"id", std::to_string(r.id)},
            {"taken_at", r.takenAt},
            {"label", r.label},
            {"technician", r.technician},
            {"note", r.note},
            {"source_file", r.sourceFile},
            {"source_line", r.sourceFile.empty() ? std::string() : std::to_string(r.sourceLine)}};
}

std::vector<std::string> namesOf(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(member.first);
    return names;
}

std::vector<std::string> valuesOf(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::vector<std::string> values;
    for (const auto& member : members)
        values.push_back(member.second);
    return values;
}

// The readings of a boiler as CSV: the reading's own columns, then for each input or result its text
// as shown, its unit and its exact value where it has one, in the order the readings first name them.
void listReadingsCsv(const store::Store& s, store::Id boiler, std::FILE* out, const model::NumberFormat& format)
{
    std::vector<std::string> keys;
    std::map<std::string, bool> exact; // key -> some reading has an exact value for it
    s.forEachReading(boiler, [&](const store::Reading& r) {
        for (const store::ReadingValue& v : r.values) {
            const auto [at, added] = exact.emplace(v.key, !v.exact.empty());
            if (added)
                keys.push_back(v.key);
            else
                at->second = at->second || !v.exact.empty();
        }
    });
    std::vector<std::string> header = namesOf(readingMembers({}));
    for (const std::string& key : keys) {
        header.push_back(key);
        header.push_back(key + " unit");
        if (exact[key])
            header.push_back(key + " exact");
    }
    csvLine(out, header, format);
    s.forEachReading(boiler, [&](const store::Reading& r) {
        std::vector<std::string> fields = valuesOf(readingMembers(r));
        for (const std::string& key : keys) {
            const store::ReadingValue* v = r.find(key);
            fields.push_back(v ? v->shown : std::string());
            fields.push_back(v ? v->unit : std::string());
            if (exact[key])
                fields.push_back(v ? v->exact : std::string());
        }
        csvLine(out, fields, format);
    });
}

// The store at `database`, its notices said on standard error.
std::unique_ptr<store::Store> openStore(const std::string& database)
{
    auto s = store::Store::open(database);
    for (const std::string& notice : s->notices()) {
        const std::string line = "veltrix-calc: note: " + notice + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    return s;
}

} // namespace

bool isTheStore(const std::string& database, const std::string& output)
{
    return store::files::isStoreFile(database, output);
}

std::string defaultDatabase()
{
    return store::Store::defaultPath();
}

BatchCounts importLog(const ImportRequest& request, Batch& batch, const model::NumberFormat& format)
{
    auto s = openStore(request.database);
    auto import = s->beginImport(request.site, request.boiler, request.boilerFuel);
    LogRows rows(*import, request, format);
    const BatchCounts counts = batch.run(rows);
    import->commit();
    return counts;
}

BatchCounts importLogFile(store::Store& s, store::Id boiler, const std::string& logPath, const LogReadings& readings,
                          const BatchDefaults& defaults, const model::NumberFormat& format,
                          const LogImportEvents& events)
{
    const std::unique_ptr<std::FILE, FileCloser> input(std::fopen(logPath.c_str(), "rb"));
    if (!input)
        throw std::runtime_error("cannot open " + logPath + ": " + std::strerror(errno));
    struct stat info {};
    const std::uint64_t total =
        fstat(fileno(input.get()), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    ImportProgress progress(events, total);
    // Worded as the command line words a log it cannot take, the file named.
    try {
        std::optional<Batch> batch;
        try {
            batch.emplace(input.get(), defaults, format, &progress);
        } catch (const CsvReadError&) {
            throw;
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(logPath + ": " + error.what());
        }
        WatchedRows::checkCancel(events);
        auto import = s.beginImport(boiler);
        LogRows stored(*import, readings, format);
        WatchedRows rows(stored, events);
        const BatchCounts counts = batch->run(rows);
        WatchedRows::checkCancel(events);
        import->commit();
        return counts;
    } catch (const CsvReadError& error) {
        throw std::runtime_error("cannot read " + logPath + ": " + error.what());
    }
}

void list(const std::string& database, ListWhat what, ListForm form, const std::optional<std::string>& siteName,
          const std::optional<std::string>& boilerName, const model::NumberFormat& format, std::FILE* out)
{
    auto s = openStore(database);
    const std::vector<store::Site> sites = s->sites();
    const bool json = form == ListForm::Json;
    if (what == ListWhat::Sites) {
        std::optional<JsonList> list;
        if (json)
            list.emplace(out);
        else
            csvLine(out, namesOf(siteMembers({})), format);
        for (const store::Site& site : sites)
            json ? list->object(siteMembers(site)) : csvLine(out, valuesOf(siteMembers(site)), format);
        if (json)
            list->close();
        return;
    }
    if (what == ListWhat::Boilers) {
        std::optional<JsonList> list;
        if (json)
            list.emplace(out);
        else
            csvLine(out, namesOf(boilerMembers({}, {})), format);
        for (const store::Site& site : sites) {
            if (siteName && site.name != *siteName)
                continue;
            for (const store::Boiler& boiler : s->boilers(site.id))
                json ? list->object(boilerMembers(site, boiler))
                     : csvLine(out, valuesOf(boilerMembers(site, boiler)), format);
        }
        if (siteName)
            siteNamed(sites, *siteName); // a site that is not there is an error, not an empty list
        if (json)
            list->close();
        return;
    }
    const store::Site& site = siteNamed(sites, *siteName);
    const store::Boiler boiler = boilerNamed(s->boilers(site.id), *boilerName);
    if (!json) {
        listReadingsCsv(*s, boiler.id, out, format);
        return;
    }
    JsonList list(out);
    std::string values;
    s->forEachReading(boiler.id, [&](const store::Reading& r) {
        values.clear();
        store::encodeValues(r.values, values);
        list.object(readingMembers(r), &values);
    });
    list.close();
}

void exportBackup(const std::string& database, std::FILE* out)
{
    auto s = openStore(database);
    store::exportBackup(*s, [out](std::string_view piece) { put(out, piece); });
}

void importBackup(const std::string& database, const std::string& backupFile)
{
    std::ifstream in(backupFile, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + backupFile + ": " + std::strerror(errno));
    // A file is read through once before the store is opened, so that one that is no backup changes
    // nothing, not even by making a new store; then again, a reading at a time, into the store. A
    // pipe can be read once only: into the store's transaction, which a refusal rolls back.
    struct stat info {};
    if (stat(backupFile.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        struct Nowhere : store::BackupSink {
            void site(const store::Site&) override {}
            void boiler(const store::Boiler&) override {}
            void reading(const store::Reading&) override {}
        } nowhere;
        store::readBackup(in, backupFile, nowhere);
        in.clear();
        if (!in.seekg(0))
            throw std::runtime_error("cannot read " + backupFile + " again");
    }
    auto s = openStore(database);
    store::importBackup(*s, in, backupFile);
}

} // namespace cli::store_command
