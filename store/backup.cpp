#include "store/store.h"
#include "store/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace store {

namespace {

constexpr const char* kBackupFormat = "veltrix-readings-backup";

// Writes one JSON object's members in order.
class ObjectWriter {
public:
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

// Reading a backup: every member is required and of its type, so that a damaged or foreign file is
// refused whole rather than half taken.
class ObjectReader {
public:
    ObjectReader(const QJsonValue& value, const std::string& origin, const char* what)
        : m_object(value.toObject())
        , m_origin(origin)
        , m_what(what)
    {
        if (!value.isObject())
            fail(std::string("a ") + what + " is not a JSON object");
    }
    std::string text(const char* name) const
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        if (!value.isString())
            fail(std::string("a ") + m_what + " has no text \"" + name + "\"");
        return value.toString().toStdString();
    }
    std::int64_t whole(const char* name) const
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || number > 9.0e15 || number != static_cast<double>(static_cast<std::int64_t>(number)))
            fail(std::string("a ") + m_what + " has no whole number \"" + name + "\"");
        return static_cast<std::int64_t>(number);
    }
    QJsonArray array(const char* name) const
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        if (!value.isArray())
            fail(std::string("a ") + m_what + " has no list \"" + name + "\"");
        return value.toArray();
    }
    [[noreturn]] void fail(const std::string& why) const
    {
        throw StoreError(Failure::Invalid, m_origin + ": not a backup of the store this program reads: " + why);
    }

private:
    QJsonObject m_object;
    const std::string& m_origin;
    const char* m_what;
};

Reading readingFrom(const QJsonValue& value, const std::string& origin)
{
    const ObjectReader r(value, origin, "reading");
    Reading reading;
    reading.takenAt = r.text("takenAt");
    reading.label = r.text("label");
    reading.technician = r.text("technician");
    reading.note = r.text("note");
    reading.sourceFile = r.text("sourceFile");
    reading.sourceLine = r.whole("sourceLine");
    const QByteArray values = QJsonDocument(r.array("values")).toJson(QJsonDocument::Compact);
    if (!decodeValues(std::string_view(values.constData(), static_cast<std::size_t>(values.size())), reading.values))
        r.fail("a reading's values are not [key, kind, shown, unit, plain, exact] texts");
    return reading;
}

BoilerTree boilerFrom(const QJsonValue& value, const std::string& origin)
{
    const ObjectReader r(value, origin, "boiler");
    BoilerTree tree;
    Boiler& b = tree.boiler;
    b.name = r.text("name");
    b.fuel = r.text("fuel");
    b.rating = {r.text("rating"), r.text("ratingPlain")};
    b.ratingUnit = r.text("ratingUnit");
    b.hours = {r.text("hours"), r.text("hoursPlain")};
    b.period = r.text("period");
    b.firingRate = {r.text("firingRate"), r.text("firingRatePlain")};
    b.price = {r.text("price"), r.text("pricePlain")};
    b.priceUnit = r.text("priceUnit");
    for (const QJsonValue& reading : r.array("readings"))
        tree.readings.push_back(readingFrom(reading, origin));
    return tree;
}

SiteTree siteFrom(const QJsonValue& value, const std::string& origin)
{
    const ObjectReader r(value, origin, "site");
    SiteTree tree;
    Site& s = tree.site;
    s.name = r.text("name");
    s.client = r.text("client");
    s.address = r.text("address");
    s.contact = r.text("contact");
    s.notes = r.text("notes");
    for (const QJsonValue& boiler : r.array("boilers"))
        tree.boilers.push_back(boilerFrom(boiler, origin));
    return tree;
}

} // namespace

void exportBackup(const Store& store, const std::function<void(std::string_view)>& write)
{
    std::string out;
    ObjectWriter document(out);
    document.text("format", kBackupFormat);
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
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError)
        throw StoreError(Failure::Invalid, origin + ": not a backup of the store: the JSON is not valid at byte " +
                                               std::to_string(error.offset) + " (" +
                                               error.errorString().toStdString() + ")");
    const ObjectReader top(document.object(), origin, "backup");
    if (!document.isObject() || top.text("format") != kBackupFormat)
        top.fail("it does not say it is one (\"format\": \"" + std::string(kBackupFormat) + "\")");
    const std::int64_t version = top.whole("version");
    if (version > kBackupVersion)
        throw StoreError(Failure::NewerVersion, origin + ": the backup was written by a newer version of the program "
                                                         "(backup version " + std::to_string(version) +
                                                    ", this program reads up to " + std::to_string(kBackupVersion) + ")");
    if (version < 1)
        top.fail("its version " + std::to_string(version) + " is unknown");
    std::vector<SiteTree> sites;
    for (const QJsonValue& site : top.array("sites"))
        sites.push_back(siteFrom(site, origin));
    return sites;
}

void importBackup(Store& store, std::string_view json, const std::string& origin)
{
    store.addAll(parseBackup(json, origin));
}

} // namespace store
