/*
 * Writes the store as one JSON document and reads such a document back, into memory or into a
 * store. Export walks sites, boilers and readings in nested loops, whose writers all append to one
 * string that goes to the callback in pieces. Both ways in use readBackup(), which hands each
 * record to a sink: Collected builds trees, while a Restore is committed once the whole document
 * has been read.
 */
#include "store/backup_reader.h"
#include "store/store.h"
#include "store/values.h"

#include <streambuf>

namespace store {

namespace {

// Writes one JSON object's members in order.
class ObjectWriter {
public:
    // Construction writes the opening brace, so a writer is created just where its object belongs;
    // the closing one comes only from close().
    explicit ObjectWriter(std::string& out)
        : m_out(out)
    {
        m_out += '{';
    }
    void text(const char* name, const std::string& value)
    {
        key(name);
        appendJsonString(m_out, value);
    }
    void number(const char* name, std::int64_t value)
    {
        key(name);
        m_out += std::to_string(value);
    }
    // The member's name; its value follows, written by the caller.
    void key(const char* name)
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
        appendJsonString(m_out, name);
        m_out += ':';
    }
    void close() { m_out += '}'; }

private:
    std::string& m_out;
    bool m_first = true;
};

void writeSite(ObjectWriter& w, const Site& s)
{
    w.text("name", s.name);
    w.text("client", s.client);
    w.text("address", s.address);
    w.text("contact", s.contact);
    w.text("notes", s.notes);
}

// Reader requires each of these names before the "readings" list, so one left out or written after
// it makes the backup unreadable.
void writeBoiler(ObjectWriter& w, const Boiler& b)
{
    w.text("name", b.name);
    w.text("fuel", b.fuel);
    w.text("rating", b.rating.shown);
    w.text("ratingPlain", b.rating.plain);
    w.text("ratingUnit", b.ratingUnit);
    w.text("hours", b.hours.shown);
    w.text("hoursPlain", b.hours.plain);
    w.text("period", b.period);
    w.text("firingRate", b.firingRate.shown);
    w.text("firingRatePlain", b.firingRate.plain);
    w.text("price", b.price.shown);
    w.text("pricePlain", b.price.plain);
    w.text("priceUnit", b.priceUnit);
}

void writeReading(std::string& out, const Reading& r)
{
    ObjectWriter w(out);
    w.text("takenAt", r.takenAt);
    w.text("label", r.label);
    w.text("technician", r.technician);
    w.text("note", r.note);
    w.text("sourceFile", r.sourceFile);
    w.number("sourceLine", r.sourceLine);
    w.key("values");
    encodeValues(r.values, out);
    w.close();
}

// The records of a backup kept in memory, for a document small enough to hold whole.
class Collected : public BackupSink {
public:
    void site(const Site& site) override { sites.push_back({site, {}}); }
    // back() relies on the reader handing on a site before its boilers and a boiler before its
    // readings.
    void boiler(const Boiler& boiler) override { sites.back().boilers.push_back({boiler, {}}); }
    void reading(const Reading& reading) override { sites.back().boilers.back().readings.push_back(reading); }

    std::vector<SiteTree> sites;
};

// A text read as a stream, in place.
class TextStream : private std::streambuf, public std::istream {
public:
    explicit TextStream(std::string_view text)
        : std::istream(static_cast<std::streambuf*>(this))
    {
        // setg() wants non-const pointers. The text is not copied, so it must outlive the stream.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

} // namespace

void exportBackup(const Store& store, const std::function<void(std::string_view)>& write)
{
    std::string out;
    ObjectWriter document(out);
    // The reader checks both members on reaching "sites", so they have to come before the list.
    document.text("format", std::string(kBackupFormat));
    document.number("version", kBackupVersion);
    document.key("sites");
    out += "[\n";
    bool firstSite = true;
    for (const Site& site : store.sites()) {
        if (!firstSite)
            out += ",\n";
        firstSite = false;
        ObjectWriter s(out);
        writeSite(s, site);
        s.key("boilers");
        out += '[';
        bool firstBoiler = true;
        for (const Boiler& boiler : store.boilers(site.id)) {
            if (!firstBoiler)
                out += ',';
            firstBoiler = false;
            ObjectWriter b(out);
            writeBoiler(b, boiler);
            b.key("readings");
            out += "[\n";
            bool firstReading = true;
            store.forEachReading(boiler.id, [&](const Reading& reading) {
                if (!firstReading)
                    out += ",\n";
                firstReading = false;
                writeReading(out, reading);
                // Tested after each reading, so a piece can exceed 65536 bytes. The callback's
                // view points into out, which is cleared next, so it must use or copy the bytes
                // before returning. Clearing midway is possible because separators depend on
                // flags, not on what out ends with.
                if (out.size() >= (std::size_t(1) << 16)) {
                    write(out);
                    out.clear();
                }
            });
            out += ']';
            b.close();
        }
        out += ']';
        s.close();
    }
    out += "]";
    document.close();
    out += '\n';
    write(out);
}

std::vector<SiteTree> parseBackup(std::string_view json, const std::string& origin)
{
    TextStream in(json);
    Collected collected;
    readBackup(in, origin, collected);
    // A member is not moved implicitly on return; without std::move every tree would be copied.
    return std::move(collected.sites);
}

void importBackup(Store& store, std::istream& in, const std::string& origin)
{
    const std::unique_ptr<Restore> restore = store.beginRestore();
    readBackup(in, origin, *restore);
    // When readBackup() throws, this is not reached and the restore is destroyed uncommitted.
    restore->commit();
}

void importBackup(Store& store, std::string_view json, const std::string& origin)
{
    TextStream in(json);
    importBackup(store, in, origin);
}

} // namespace store
