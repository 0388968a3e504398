#include "logs/columns.h"

#include "model/items.h"

#include <cctype>
#include <stdexcept>

namespace logs {

using namespace model::items;

namespace {

// Ambient is a recognised air temperature column: never the flue gas temperature.
enum class Role {
    None,
    Fuel,
    Temperature,
    TemperatureUnit,
    Oxygen,
    Combustibles,
    CombustiblesUnit,
    Ambient,
    NitricOxide,
    NitrogenDioxide,
    NitrogenOxides,
    SulfurDioxide,
    Date,
    Time, // a time of day, or a date and time in one cell
};

bool isGas(Role role)
{
    return role == Role::NitricOxide || role == Role::NitrogenDioxide || role == Role::NitrogenOxides ||
           role == Role::SulfurDioxide;
}

// A header cell split into its name and the unit it carries: "Flue Temp (°F)", "O2 [%]", "CO ppm".
struct HeaderCell {
    std::string name; // lower-case letters and digits only
    std::string unit; // as written, empty when none
};

// German exports spell their captions with umlauts ("CO unverdünnt"): each counts as its vowel.
char foldedUmlaut(unsigned char second)
{
    switch (second) {
    case 0xA4:
    case 0x84:
        return 'a'; // ä Ä
    case 0xB6:
    case 0x96:
        return 'o'; // ö Ö
    case 0xBC:
    case 0x9C:
        return 'u'; // ü Ü
    case 0x9F:
        return 's'; // ß
    default:
        return 0;
    }
}

std::string lettersAndDigits(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u == 0xC3 && i + 1 < text.size()) {
            if (const char vowel = foldedUmlaut(static_cast<unsigned char>(text[i + 1]))) {
                out += vowel;
                ++i;
            }
            continue;
        }
        if (std::isalnum(u) && u < 0x80)
            out += static_cast<char>(std::tolower(u));
    }
    return out;
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
namespace {

bool isUnitWord(std::string_view word)
{
    return parseTemperatureUnit(word) || parseCombustiblesUnit(word);
}

HeaderCell splitHeader(std::string_view cell)
{
    cell = trimmed(cell);
    HeaderCell header;
    const auto open = cell.find_first_of("([");
    if (open != std::string_view::npos) {
        const auto close = cell.find_first_of(")]", open);
        header.unit =
            std::string(trimmed(cell.substr(open + 1, close == std::string_view::npos ? close : close - open - 1)));
        header.name = lettersAndDigits(cell.substr(0, open));
        return header;
    }
    const auto blank = cell.find_last_of(' ');
    if (blank != std::string_view::npos && isUnitWord(cell.substr(blank + 1))) {
        header.unit = std::string(cell.substr(blank + 1));
        header.name = lettersAndDigits(cell.substr(0, blank));
        return header;
    }
    if (!cell.empty() && cell.back() == '%') { // "O2%"
        header.unit = '%';
        cell.remove_suffix(1);
    }
    header.name = lettersAndDigits(cell);
    return header;
}

Role roleOf(const std::string& name)
{
    static const std::pair<const char*, Role> kNames[] = {
        {"fuel", Role::Fuel},
        {"fueltype", Role::Fuel},
        {"brennstoff", Role::Fuel},
        {"fluetemp", Role::Temperature},
        {"fluetemperature", Role::Temperature},
        {"fluegastemp", Role::Temperature},
        {"fluegastemperature", Role::Temperature},
        {"stacktemp", Role::Temperature},
        {"stacktemperature", Role::Temperature},
        {"exhausttemp", Role::Temperature},
        {"tflue", Role::Temperature},
        {"tstack", Role::Temperature},
        {"temp", Role::Temperature},
        {"temperature", Role::Temperature},
        {"ft", Role::Temperature},
        {"fluegas", Role::Temperature},
        {"abgastemperatur", Role::Temperature},
        {"abgastemp", Role::Temperature},
        {"tabgas", Role::Temperature},
        {"at", Role::Ambient},
        {"ambient", Role::Ambient},
        {"ambienttemp", Role::Ambient},
        {"ambienttemperature", Role::Ambient},
        {"airtemp", Role::Ambient},
        {"airtemperature", Role::Ambient},
        {"tair", Role::Ambient},
        {"tamb", Role::Ambient},
        {"combustionairtemp", Role::Ambient},
        {"combustionairtemperature", Role::Ambient},
        {"verbrennungslufttemperatur", Role::Ambient},
        {"verbrennungsluft", Role::Ambient},
        {"lufttemperatur", Role::Ambient},
        {"lufttemp", Role::Ambient},
        {"tluft", Role::Ambient},
        {"umgebungstemperatur", Role::Ambient},
        {"tempunit", Role::TemperatureUnit},
        {"temperatureunit", Role::TemperatureUnit},
        {"fluetempunit", Role::TemperatureUnit},
        {"o2", Role::Oxygen},
        {"oxygen", Role::Oxygen},
        {"percentoxygen", Role::Oxygen},
        {"sauerstoff", Role::Oxygen},
        {"o2dry", Role::Oxygen},
        {"o2trocken", Role::Oxygen},
        {"o2tr", Role::Oxygen},
        {"o2wet", Role::Oxygen},
        {"o2feucht", Role::Oxygen},
        {"co", Role::Combustibles},
        {"combustibles", Role::Combustibles},
        {"percentcombustibles", Role::Combustibles},
        {"comb", Role::Combustibles},
        {"counverdunnt", Role::Combustibles},
        {"counverd", Role::Combustibles},
        {"kohlenmonoxid", Role::Combustibles},
        {"no", Role::NitricOxide},
        {"nitricoxide", Role::NitricOxide},
        {"nitrogenmonoxide", Role::NitricOxide},
        {"stickstoffmonoxid", Role::NitricOxide},
        {"no2", Role::NitrogenDioxide},
        {"nitrogendioxide", Role::NitrogenDioxide},
        {"stickstoffdioxid", Role::NitrogenDioxide},
        {"nox", Role::NitrogenOxides},
        {"nitrogenoxides", Role::NitrogenOxides},
        {"stickoxide", Role::NitrogenOxides},
        {"stickstoffoxide", Role::NitrogenOxides},
        {"so2", Role::SulfurDioxide},
        {"sulfurdioxide", Role::SulfurDioxide},
        {"sulphurdioxide", Role::SulfurDioxide},
        {"schwefeldioxid", Role::SulfurDioxide},
        {"counit", Role::CombustiblesUnit},
        {"combustiblesunit", Role::CombustiblesUnit},
        {"date", Role::Date},
        {"datum", Role::Date},
        {"messdatum", Role::Date},
        {"time", Role::Time},
        {"timeofday", Role::Time},
        {"uhrzeit", Role::Time},
        {"zeit", Role::Time},
        {"messzeit", Role::Time},
        {"timestamp", Role::Time},
        {"datetime", Role::Time},
        {"dateandtime", Role::Time},
        {"datumuhrzeit", Role::Time},
        {"datumundzeit", Role::Time},
        {"datumzeit", Role::Time},
        {"zeitstempel", Role::Time},
        {"zeitpunkt", Role::Time},
    };
    for (const auto& [known, role] : kNames) {
        if (name == known)
            return role;
    }
    return Role::None;
}

// The basis an oxygen column's caption names: "O2 dry", "O2 trocken", "O2 feucht".
std::optional<calc::OxygenBasis> basisOf(const std::string& name)
{
    const auto endsWith = [&name](std::string_view end) {
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("dry") || endsWith("trocken") || endsWith("tr"))
        return calc::OxygenBasis::Dry;
    if (endsWith("wet") || endsWith("feucht"))
        return calc::OxygenBasis::Wet;
    return std::nullopt;
}

bool sameCaption(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)))
            return false;
    }
    return true;
}

// A reading's column as --temperature-column and its kin name it: a caption, else a 1-based number.
std::size_t chosenColumn(const std::vector<std::string>& captions, const std::string& choice, const char* option)
{
    const std::string_view wanted = trimmed(choice);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (sameCaption(captions[i], wanted))
            return i;
    }
    if (!wanted.empty() && wanted.size() < 10 && wanted.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::size_t number = std::stoul(std::string(wanted));
        if (number >= 1 && number <= captions.size())
            return number - 1;
        throw std::runtime_error(std::string(option) + " " + std::string(wanted) + ": the header has " +
                                 std::to_string(captions.size()) + " columns");
    }
    throw std::runtime_error("the header has no column '" + std::string(wanted) + "' for " + option);
}

// What a reading's role is called in messages, and the option that chooses its column.
struct RoleNames {
    Role role;
    const char* reading;
    const char* option;
};
constexpr RoleNames kChoosable[] = {
    {Role::Temperature, "the flue temperature", "--temperature-column"},
    {Role::Oxygen, "the oxygen", "--oxygen-column"},
    {Role::Combustibles, "the combustibles", "--combustibles-column"},
    {Role::Fuel, "the fuel", "--fuel-column"},
};

const std::optional<std::string>& choiceFor(Role role, const LogOptions& defaults)
{
    switch (role) {
    case Role::Temperature:
        return defaults.temperatureColumn;
    case Role::Oxygen:
        return defaults.oxygenColumn;
    case Role::Combustibles:
        return defaults.combustiblesColumn;
    default:
        return defaults.fuelColumn;
    }
}

// The units a reading's header cell gives, for the reading of that role.
void takeUnits(Columns& columns, Role role, const HeaderCell& cell, const std::string& caption)
{
    if (cell.unit.empty())
        return;
    if (role == Role::Temperature) {
        columns.headerTemperatureUnit = parseTemperatureUnit(cell.unit);
        if (!columns.headerTemperatureUnit)
            throw std::runtime_error("the unit '" + cell.unit + "' of column '" + caption +
                                     "' is not a temperature unit (°F or °C)");
    } else if (role == Role::Oxygen) {
        if (parseCombustiblesUnit(cell.unit) != calc::CombustiblesUnit::Percent)
            throw std::runtime_error("the unit '" + cell.unit + "' of column '" + caption +
                                     "' is not percent: the oxygen is read in percent");
    } else if (role == Role::Combustibles) {
        columns.headerCombustiblesUnit = parseCombustiblesUnit(cell.unit);
        if (!columns.headerCombustiblesUnit)
            throw std::runtime_error("the unit '" + cell.unit + "' of column '" + caption +
                                     "' is not a combustibles unit (% or ppm)");
    } else if (isGas(role)) {
        if (parseCombustiblesUnit(cell.unit) != calc::CombustiblesUnit::Ppm)
            throw std::runtime_error("the unit '" + cell.unit + "' of column '" + caption +
                                     "' is not ppm: the gases are read in ppm");
    }
}

std::size_t* slotOf(Columns& columns, Role role)
{
    switch (role) {
    case Role::Fuel:
        return &columns.fuel;
    case Role::Temperature:
        return &columns.temperature;
    case Role::TemperatureUnit:
        return &columns.temperatureUnit;
    case Role::Oxygen:
        return &columns.oxygen;
    case Role::Combustibles:
        return &columns.combustibles;
    case Role::CombustiblesUnit:
        return &columns.combustiblesUnit;
    case Role::NitricOxide:
        return &columns.nitricOxide;
    case Role::NitrogenDioxide:
        return &columns.nitrogenDioxide;
    case Role::NitrogenOxides:
        return &columns.nitrogenOxides;
    case Role::SulfurDioxide:
        return &columns.sulfurDioxide;
    case Role::Date:
        return &columns.date;
    case Role::Time:
        return &columns.time;
    case Role::Ambient:
    case Role::None:
        break;
    }
    return nullptr;
}

} // namespace

Columns mapHeader(const CsvRecord& header, const LogOptions& defaults)
{
    Columns columns;
    for (std::size_t i = 0; i < header.fieldCount; ++i)
        columns.captions.emplace_back(trimmed(header.field(i)));
    const std::optional<std::string>& airTemperatureColumn = defaults.airTemperatureColumn;

    // The columns chosen by option take their readings whatever the names of the others say.
    std::vector<Role> chosen(header.fieldCount, Role::None);
    const auto choose = [&](const std::optional<std::string>& choice, Role role, const char* option) {
        if (!choice)
            return;
        const std::size_t i = chosenColumn(columns.captions, *choice, option);
        if (chosen[i] != Role::None)
            throw std::runtime_error("column '" + columns.captions[i] + "' is chosen for two readings");
        chosen[i] = role;
    };
    for (const RoleNames& names : kChoosable)
        choose(choiceFor(names.role, defaults), names.role, names.option);
    choose(defaults.dateColumn, Role::Date, "--date-column");
    choose(defaults.timeColumn, Role::Time, "--time-column");

    for (std::size_t i = 0; i < header.fieldCount; ++i) {
        const HeaderCell cell = splitHeader(header.field(i));
        const std::string& caption = columns.captions[i];
        // The air temperature column is the one named, whatever its name would otherwise mean.
        if (chosen[i] == Role::None && airTemperatureColumn && columns.airTemperature == Columns::kNone &&
            sameCaption(caption, trimmed(*airTemperatureColumn))) {
            columns.airTemperature = i;
            if (!cell.unit.empty()) {
                columns.headerAirTemperatureUnit = parseTemperatureUnit(cell.unit);
                if (!columns.headerAirTemperatureUnit)
                    throw std::runtime_error("the unit '" + cell.unit + "' of column '" + caption +
                                             "' is not a temperature unit (°F or °C)");
            }
            continue;
        }
        const Role role = chosen[i] != Role::None ? chosen[i] : roleOf(cell.name);
        if (role == Role::Ambient && columns.airTemperatureFound == Columns::kNone)
            columns.airTemperatureFound = i;
        if (role == Role::Oxygen && !columns.headerOxygenBasis)
            columns.headerOxygenBasis = basisOf(cell.name);
        // Without the emissions asked for, a gas column is passed through as any other column.
        if (isGas(role) && !defaults.emissions)
            continue;
        std::size_t* slot = slotOf(columns, role);
        if (!slot)
            continue;
        const bool choosable =
            role == Role::Temperature || role == Role::Oxygen || role == Role::Combustibles || role == Role::Fuel;
        if (choosable && chosen[i] == Role::None && choiceFor(role, defaults))
            continue; // another column was chosen for this reading
        if ((role == Role::Date || role == Role::Time) && chosen[i] == Role::None &&
            (role == Role::Date ? defaults.dateColumn : defaults.timeColumn))
            continue;
        if (chosen[i] != Role::None && (role == Role::Date || role == Role::Time)) {
            *slot = i; // the column named, whatever an earlier caption said
            continue;
        }
        if (*slot != Columns::kNone) {
            if (!choosable)
                continue; // the first unit or gas column counts
            for (const RoleNames& names : kChoosable) {
                if (names.role == role)
                    throw std::runtime_error("two columns could be " + std::string(names.reading) + ": '" +
                                             columns.captions[*slot] + "' (column " + std::to_string(*slot + 1) +
                                             ") and '" + caption + "' (column " + std::to_string(i + 1) +
                                             "); choose one with " + names.option);
            }
        }
        *slot = i;
        takeUnits(columns, role, cell, caption);
    }
    if (columns.temperature == Columns::kNone)
        throw std::runtime_error("the header has no flue temperature column (such as 'Flue Temp (°F)')");
    if (columns.oxygen == Columns::kNone)
        throw std::runtime_error("the header has no oxygen column (such as 'O2 (%)')");
    if (airTemperatureColumn && columns.airTemperature == Columns::kNone)
        throw std::runtime_error("the header has no column '" + std::string(trimmed(*airTemperatureColumn)) +
                                 "' for --air-temperature-column");
    return columns;
}

bool hasExtraFields(const CsvRecord& row, std::size_t width)
{
    for (std::size_t i = width; i < row.fieldCount; ++i) {
        if (!trimmed(row.field(i)).empty())
            return true;
    }
    return false;
}

} // namespace logs
