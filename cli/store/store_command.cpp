#include "cli/store/store_command.h"

#include "text/csv_field.h"
#include "text/json.h"

#include "store/backup_reader.h"
#include "store/copy.h"
#include "store/files.h"
#include "store/location.h"
#include "store/log_import.h"
#include "store/store.h"
#include "store/values.h"

#include "model/result_table.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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
    const BatchCounts counts = store::importLogRows(*import, batch, request, format);
    import->commit();
    return counts;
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

void copy(const std::string& from, const std::string& to, std::FILE* out)
{
    // The store copied from is read, never made: a file name mistyped is said, not a new empty store.
    std::error_code error;
    if (!store::isServerLocation(from) && !std::filesystem::exists(from, error))
        throw std::runtime_error(from + ": there is no store to copy from");
    auto source = openStore(from);
    auto target = openStore(to);
    const auto say = [out](const std::string& line) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
    };
    const store::CopyCount count = store::copyStore(*source, *target, say);
    say(std::to_string(count.added) + " readings copied, " + std::to_string(count.changed) +
        " changed to the later change, " + std::to_string(count.keptTarget) + " kept as they were");
}

} // namespace cli::store_command
