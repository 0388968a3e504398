// Any bytes as a backup file of the store: nothing may crash; a file that is refused changes nothing
// in the store; a file that is taken gives back all of its sites, boilers and readings, and its
// export, imported again, exports to the very same text.
#include "store/store.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string exported(const store::Store& s)
{
    std::string json;
    store::exportBackup(s, [&json](std::string_view piece) { json += piece; });
    return json;
}

std::size_t readingsIn(const std::vector<store::SiteTree>& sites)
{
    std::size_t count = 0;
    for (const store::SiteTree& site : sites)
        for (const store::BoilerTree& boiler : site.boilers)
            count += boiler.readings.size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A store in memory: the file's own faults are the other tests' business.
    auto first = store::Store::open(":memory:");
    std::vector<store::SiteTree> parsed;
    try {
        store::importBackup(*first, bytes, "fuzz.json");
        parsed = store::parseBackup(bytes, "fuzz.json");
    } catch (const store::StoreError& error) {
        require(std::string_view(error.what()).substr(0, 11) == "fuzz.json: ");
        require(first->sites().empty());
        return 0;
    }
    const std::string once = exported(*first);
    const std::vector<store::SiteTree> back = store::parseBackup(once, "export");
    require(back.size() == parsed.size());
    require(readingsIn(back) == readingsIn(parsed));

    auto second = store::Store::open(":memory:");
    store::importBackup(*second, once, "export");
    require(exported(*second) == once);
    return 0;
}
