#include "store/copy.h"

#include <map>
#include <optional>
#include <vector>

namespace store {

namespace {

bool sameChange(const Reading& a, const Reading& b)
{
    return a.takenAt == b.takenAt && a.label == b.label && a.technician == b.technician && a.note == b.note;
}

// The later of two last change times: ISO 8601 UTC texts of one form sort as their times do; an
// unknown one ("") is older than any.
bool later(const std::string& a, const std::string& b)
{
    return a > b;
}

template <typename Record>
std::optional<Record> match(const std::vector<Record>& records, const Record& wanted, bool& byName)
{
    byName = false;
    for (const Record& r : records)
        if (!wanted.uid.empty() && r.uid == wanted.uid)
            return r;
    // The oldest of the name: the one findOrAddSite and findOrAddBoiler find.
    std::optional<Record> named;
    for (const Record& r : records)
        if (r.name == wanted.name && (!named || r.id < named->id))
            named = r;
    byName = named.has_value();
    return named;
}

} // namespace

CopyCount copyStore(const Store& from, Store& to, const std::function<void(const std::string&)>& say)
{
    CopyCount count;
    for (const Site& site : from.sites()) {
        bool siteByName = false;
        const std::optional<Site> targetSite = match(to.sites(), site, siteByName);
        Id siteId = 0;
        if (!targetSite) {
            siteId = to.addSite(site);
        } else {
            siteId = targetSite->id;
            if (siteByName) {
                ++count.sitesMerged;
                say("site \"" + site.name + "\" merged into the site of the same name in " + to.path());
            }
        }
        for (const Boiler& boiler : from.boilers(site.id)) {
            bool boilerByName = false;
            const std::optional<Boiler> targetBoiler = match(to.boilers(siteId), boiler, boilerByName);
            Id boilerId = 0;
            if (!targetBoiler) {
                Boiler mine = boiler;
                mine.siteId = siteId;
                boilerId = to.addBoiler(mine);
            } else {
                boilerId = targetBoiler->id;
                if (boilerByName) {
                    ++count.boilersMerged;
                    say("boiler \"" + boiler.name + "\" at \"" + site.name +
                        "\" merged into the boiler of the same name in " + to.path());
                }
            }
            // New readings go in as one import; changes to readings the target has are made after it,
            // each a change of its own.
            std::vector<Reading> changes;
            const std::unique_ptr<Import> import = to.beginImport(boilerId);
            from.forEachReading(boiler.id, [&](const Reading& reading) {
                const std::optional<Reading> there = to.readingByUid(reading.uid);
                if (!there) {
                    import->add(reading);
                    ++count.added;
                    return;
                }
                if (sameChange(reading, *there))
                    return;
                const std::string what =
                    "reading " + reading.uid + " (taken " + reading.takenAt + ") changed in both: ";
                if (later(reading.changedAt, there->changedAt)) {
                    Reading change = reading;
                    change.id = there->id;
                    changes.push_back(change);
                    ++count.changed;
                    say(what + "the later change, of " + reading.changedAt + " in " + from.path() + ", is kept");
                } else {
                    ++count.keptTarget;
                    say(what + "the later change, of " +
                        (there->changedAt.empty() ? std::string("an unknown time") : there->changedAt) + " in " +
                        to.path() + ", is kept");
                }
            });
            import->commit();
            for (const Reading& change : changes)
                to.updateReadingAsCopied(change);
        }
    }
    return count;
}

} // namespace store
