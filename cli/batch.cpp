#include "cli/batch.h"

#include "calc/decimal.h"

#include "cli/csv.h"

#include "text/csv_field.h"
#include "text/utf8.h"

#include "model/field_rules.h"
#include "model/items.h"
#include "model/reading.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <future>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cli {

using namespace model::items;

namespace {

// Ambient is a recognised air temperature column: never the flue gas temperature.
enum class Role { None, Fuel, Temperature, TemperatureUnit, Oxygen, Combustibles, CombustiblesUnit, Ambient };

// A header cell split into its name and the unit it carries: "Flue Temp (°F)", "O2 [%]", "CO ppm".
struct HeaderCell {
    std::string name; // lower-case letters and digits only
    std::string unit; // as written, empty when none
};

// German exports spell their captions with umlauts ("CO unverdünnt"): each counts as its vowel.
char foldedUmlaut(unsigned char second)
{
    switch (second) {
    case 0xA4: case 0x84: return 'a'; // ä Ä
    case 0xB6: case 0x96: return 'o'; // ö Ö
    case 0xBC: case 0x9C: return 'u'; // ü Ü
    case 0x9F: return 's';            // ß
    default: return 0;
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

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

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
        {"co", Role::Combustibles},
        {"combustibles", Role::Combustibles},
        {"percentcombustibles", Role::Combustibles},
        {"comb", Role::Combustibles},
        {"counverdunnt", Role::Combustibles},
        {"counverd", Role::Combustibles},
        {"kohlenmonoxid", Role::Combustibles},
        {"counit", Role::CombustiblesUnit},
        {"combustiblesunit", Role::CombustiblesUnit},
    };
    for (const auto& [known, role] : kNames) {
        if (name == known)
            return role;
    }
    return Role::None;
}

// Where each reading is in a row, and the units the header gives.
struct Columns {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t fuel = kNone, temperature = kNone, temperatureUnit = kNone, oxygen = kNone, combustibles = kNone,
                combustiblesUnit = kNone, airTemperature = kNone;
    std::optional<calc::TemperatureUnit> headerTemperatureUnit;
    std::optional<calc::TemperatureUnit> headerAirTemperatureUnit;
    std::optional<calc::CombustiblesUnit> headerCombustiblesUnit;
    std::vector<std::string> captions; // the header as written, for messages
};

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

const std::optional<std::string>& choiceFor(Role role, const BatchDefaults& defaults)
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
    case Role::Ambient:
    case Role::None:
        break;
    }
    return nullptr;
}

Columns mapHeader(const CsvRecord& header, const BatchDefaults& defaults)
{
    Columns columns;
    for (std::size_t i = 0; i < header.fieldCount; ++i)
        columns.captions.emplace_back(trimmed(header.field(i)));
    const std::optional<std::string>& airTemperatureColumn = defaults.airTemperatureColumn;

    // The columns chosen by option take their readings whatever the names of the others say.
    std::vector<Role> chosen(header.fieldCount, Role::None);
    for (const RoleNames& names : kChoosable) {
        if (const auto& choice = choiceFor(names.role, defaults)) {
            const std::size_t i = chosenColumn(columns.captions, *choice, names.option);
            if (chosen[i] != Role::None)
                throw std::runtime_error("column '" + columns.captions[i] + "' is chosen for two readings");
            chosen[i] = names.role;
        }
    }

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
        std::size_t* slot = slotOf(columns, role);
        if (!slot)
            continue;
        const bool choosable = role == Role::Temperature || role == Role::Oxygen || role == Role::Combustibles ||
                               role == Role::Fuel;
        if (choosable && chosen[i] == Role::None && choiceFor(role, defaults))
            continue; // another column was chosen for this reading
        if (*slot != Columns::kNone) {
            if (!choosable)
                continue; // the first unit column counts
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

// Fields beyond the header's that hold something (a trailing delimiter leaves only empty ones).
bool hasExtraFields(const CsvRecord& row, std::size_t width)
{
    for (std::size_t i = width; i < row.fieldCount; ++i) {
        if (!trimmed(row.field(i)).empty())
            return true;
    }
    return false;
}

// A row that cannot be computed: the message for the error column.
struct RowError {
    std::string message;
};

// One row's reading, each number within the calculator's bounds.
struct RowReadings {
    model::Reading reading;
    bool combustiblesRead = false; // false without a combustibles column: then they are taken as 0
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
};

class RowProcessor {
public:
    // commaFormat, when not null, reads the numbers written with a decimal comma.
    RowProcessor(const Columns& columns, std::size_t width, const BatchDefaults& defaults,
                 const model::NumberFormat& format, const model::NumberFormat* commaFormat)
        : m_columns(columns)
        , m_width(width)
        , m_defaults(defaults)
        , m_format(format)
        , m_commaFormat(commaFormat)
    {
    }

    // The readings of one row; throws RowError.
    RowReadings readings(const CsvRecord& row) const
    {
        if (!row.problem.empty())
            throw RowError{row.problem};
        if (row.fieldCount < m_width)
            throw RowError{"the row has " + std::to_string(row.fieldCount) + " fields, the header " +
                           std::to_string(m_width)};
        if (hasExtraFields(row, m_width))
            throw RowError{"the row has " + std::to_string(row.fieldCount) + " fields, the header " +
                           std::to_string(m_width) + "; the extra fields follow the last column"};

        RowReadings readings;
        model::Reading& r = readings.reading;
        r.fuel = m_defaults.fuel;
        if (m_columns.fuel != Columns::kNone)
            r.fuel = item(row, m_columns.fuel, &parseFuel, "a fuel (Natural Gas, Light Oil, Heavy Oil or Coal)", m_lastFuel);
        auto temperatureUnit = m_columns.headerTemperatureUnit.value_or(m_defaults.temperatureUnit);
        if (m_columns.temperatureUnit != Columns::kNone)
            temperatureUnit =
                item(row, m_columns.temperatureUnit, &parseTemperatureUnit, "a temperature unit (°F or °C)",
                     m_lastTemperatureUnit);
        r.combustiblesUnit = m_columns.headerCombustiblesUnit.value_or(m_defaults.combustiblesUnit);
        if (m_columns.combustiblesUnit != Columns::kNone)
            r.combustiblesUnit =
                item(row, m_columns.combustiblesUnit, &parseCombustiblesUnit, "a combustibles unit (% or ppm)",
                     m_lastCombustiblesUnit);
        r.oxygenBasis = m_defaults.oxygenBasis;
        readings.temperatureUnit = temperatureUnit;

        const calc::Extended temperature = number(row, m_columns.temperature);
        within(row, m_columns.temperature, model::boundFlueTemperature(temperature, temperatureUnit, m_format),
               temperatureUnitText(temperatureUnit));
        const calc::Extended oxygen = number(row, m_columns.oxygen);
        within(row, m_columns.oxygen, model::boundOxygen(oxygen, r.fuel, m_format), fuelText(r.fuel));
        calc::Extended combustibles = 0;
        if (m_columns.combustibles != Columns::kNone) {
            combustibles = number(row, m_columns.combustibles);
            readings.combustiblesRead = true;
            within(row, m_columns.combustibles, model::boundCombustibles(combustibles, r.combustiblesUnit, m_format),
                   combustiblesUnitText(r.combustiblesUnit));
        }
        // Within the bounds every number stores: nothing can fail from here on but the model.
        try {
            r.temperatureF = model::storedFahrenheit(temperature, temperatureUnit);
            r.oxygen = calc::store(oxygen);
            r.combustibles = calc::store(combustibles);
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
        if (m_defaults.airTemperature || m_columns.airTemperature != Columns::kNone)
            r.temperatureF = forAir(row, r.temperatureF, temperatureUnit);
        return readings;
    }

    // The efficiency text of a row's reading, with the oxygen on the run's basis; throws RowError.
    std::string efficiency(const RowReadings& r) const
    {
        try {
            return m_format.fixed(model::efficiencyOf(r.reading), 5, 1);
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
    }

    // A row as the store's import keeps it; throws RowError.
    void keep(const CsvRecord& row, BatchRow& kept, bool withFlueGas) const
    {
        const RowReadings r = readings(row);
        kept.fuel = r.reading.fuel;
        kept.temperature.assign(trimmed(row.field(m_columns.temperature)));
        kept.temperatureUnit = r.temperatureUnit;
        kept.oxygen.assign(trimmed(row.field(m_columns.oxygen)));
        kept.oxygenBasis = r.reading.oxygenBasis;
        kept.combustibles.clear();
        if (m_columns.combustibles != Columns::kNone)
            kept.combustibles.assign(trimmed(row.field(m_columns.combustibles)));
        kept.combustiblesUnit = r.reading.combustiblesUnit;
        kept.airTemperature.clear();
        if (m_columns.airTemperature != Columns::kNone) {
            kept.airTemperature.assign(trimmed(row.field(m_columns.airTemperature)));
            kept.airTemperatureUnit = m_columns.headerAirTemperatureUnit.value_or(r.temperatureUnit);
        } else if (m_defaults.airTemperature) {
            kept.airTemperature.assign(trimmed(*m_defaults.airTemperature));
            kept.airTemperatureUnit = r.temperatureUnit;
        }
        try {
            kept.exactEfficiency = model::efficiencyOf(r.reading);
            kept.efficiency = m_format.fixed(kept.exactEfficiency, 5, 1);
            // Twenty-one digits tell every extended value from its neighbours; worked out here, on
            // the block's thread, as the costliest text of a kept row.
            kept.exactEfficiencyText = calc::formatGeneral(kept.exactEfficiency, 21);
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
        if (withFlueGas)
            flueGas(r, kept.flueGas);
    }

    // The flue gas texts of a row's reading into `texts`, a figure that cannot be worked out left
    // empty. Without a combustibles column there is no reading to correct to air-free.
    void flueGas(const RowReadings& r, model::FlueGasTexts& texts) const
    {
        texts = model::flueGasTextsOf(r.reading, m_format);
        if (!r.combustiblesRead)
            texts.airFreeCombustibles.clear();
    }

private:
    // The flue gas temperature with the row's combustion air, bounded as the window's field is.
    calc::Extended forAir(const CsvRecord& row, calc::Extended temperatureF, calc::TemperatureUnit unit) const
    {
        const bool column = m_columns.airTemperature != Columns::kNone;
        const calc::TemperatureUnit airUnit = column ? m_columns.headerAirTemperatureUnit.value_or(unit) : unit;
        const std::string airText = column ? std::string(trimmed(row.field(m_columns.airTemperature)))
                                           : std::string(trimmed(*m_defaults.airTemperature));
        calc::Extended air = 0;
        if (column) {
            air = number(row, m_columns.airTemperature);
        } else {
            try {
                air = m_format.read(airText);
            } catch (const model::NumberTextError& error) {
                throw RowError{std::string("--air-temperature: ") + error.what()};
            }
        }
        within(column ? m_columns.captions[m_columns.airTemperature] : std::string("--air-temperature"), airText,
               model::boundAirTemperature(air, airUnit, m_format), temperatureUnitText(airUnit));
        try {
            return model::flueTemperatureForAir(temperatureF, trimmed(row.field(m_columns.temperature)), unit, airText,
                                                airUnit, readerOf(airText));
        } catch (const model::AirTemperatureError& error) {
            throw RowError{error.what()};
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
    }

    // The last item text a column held and what it named: a log repeats its fuel and units row
    // after row, and this saves matching the names again.
    template <typename Kind>
    struct LastItem {
        std::string text;
        std::optional<Kind> kind;
    };

    template <typename Kind>
    Kind item(const CsvRecord& row, std::size_t column, std::optional<Kind> (*parse)(std::string_view),
              const char* what, LastItem<Kind>& last) const
    {
        const std::string_view cell = trimmed(row.field(column));
        if (last.kind && cell == last.text)
            return *last.kind;
        if (cell.empty())
            throw RowError{m_columns.captions[column] + " is empty"};
        if (const auto kind = parse(cell)) {
            last.text.assign(cell);
            last.kind = kind;
            return *kind;
        }
        throw RowError{m_columns.captions[column] + ": '" + std::string(cell) + "' is not " + what};
    }

    calc::Extended number(const CsvRecord& row, std::size_t column) const
    {
        const std::string_view cell = row.field(column);
        // An empty cell is a reading that was not taken; the window's default would be a made-up reading.
        if (trimmed(cell).empty())
            throw RowError{m_columns.captions[column] + " is empty"};
        try {
            return readerOf(cell).read(cell);
        } catch (const model::NumberTextError& error) {
            throw RowError{m_columns.captions[column] + ": " + error.what()};
        }
    }

    // A reading beyond the bounds the calculator's checks keep is refused, not replaced by the bound.
    void within(const CsvRecord& row, std::size_t column, const model::CheckedText& bounded, const char* context) const
    {
        if (bounded.outcome == model::CheckOutcome::Kept)
            return;
        within(m_columns.captions[column], trimmed(row.field(column)), bounded, context);
    }
    static void within(const std::string& caption, std::string_view text, const model::CheckedText& bounded,
                       const char* context)
    {
        if (bounded.outcome == model::CheckOutcome::Kept)
            return;
        const bool low = bounded.outcome == model::CheckOutcome::RaisedToLower;
        throw RowError{caption + " " + std::string(text) + " is " + (low ? "below the lower" : "above the upper") +
                       " bound " + bounded.text + " (" + context + ")"};
    }

    // A ';' log may write its decimals with a comma whatever the run's locale says.
    const model::NumberFormat& readerOf(std::string_view text) const
    {
        return m_commaFormat && text.find(',') != std::string_view::npos ? *m_commaFormat : m_format;
    }

    const Columns& m_columns;
    std::size_t m_width;
    const BatchDefaults& m_defaults;
    const model::NumberFormat& m_format;
    const model::NumberFormat* m_commaFormat;
    // Each thread works on a copy of its own (see computeBlock), so these are never shared.
    mutable LastItem<calc::FuelKind> m_lastFuel;
    mutable LastItem<calc::TemperatureUnit> m_lastTemperatureUnit;
    mutable LastItem<calc::CombustiblesUnit> m_lastCombustiblesUnit;
};

void writeAll(std::FILE* output, const std::string& text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), output) != text.size())
        throw BatchWriteError(errno);
}

// The wide encodings a log must not be taken for bytes in: by byte-order mark, else by the NULs
// that ASCII text has in them. Empty when the start is none of them.
std::string wideEncoding(std::string_view start)
{
    const auto at = [&start](std::size_t i) { return i < start.size() ? start[i] : '\x01'; };
    if (start.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
        (start.size() >= 4 && at(0) != 0 && at(1) == 0 && at(2) == 0 && at(3) == 0))
        return "UTF-32 (little-endian)";
    if (start.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4) ||
        (start.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) != 0))
        return "UTF-32 (big-endian)";
    if (start.substr(0, 2) == "\xFF\xFE" || (start.size() >= 4 && at(0) != 0 && at(1) == 0 && at(3) == 0))
        return "UTF-16 (little-endian)";
    if (start.substr(0, 2) == "\xFE\xFF" || (start.size() >= 4 && at(0) == 0 && at(1) != 0 && at(2) == 0))
        return "UTF-16 (big-endian)";
    return {};
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Windows-1252 text in UTF-8. The five bytes it leaves unassigned keep their own code points, as
// the system's converter does.
std::string fromWindows1252(std::string_view text)
{
    static constexpr unsigned kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        text::appendUtf8(out, u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : u);
    }
    return out;
}

} // namespace

struct Batch::State {
    State(std::FILE* input, const BatchDefaults& d, const model::NumberFormat& f, BatchListener* l)
        : defaults(d)
        , format(f)
        , listener(l)
        , csv(input, d.delimiter.value_or(','))
    {
        csv.setMaxFieldBytes(defaults.maxFieldBytes);
    }

    // Fields that are not UTF-8 are Windows-1252, as German exports write the degree sign. The first
    // record that has such a field gets the notice to say, once.
    std::optional<std::string> toUtf8(CsvRecord& record)
    {
        std::optional<std::string> notice;
        if (record.ascii)
            return notice;
        for (std::size_t i = 0; i < record.fieldCount; ++i) {
            std::string& field = record.fields[i];
            if (isAscii(field) || text::isUtf8(field))
                continue;
            field = fromWindows1252(field);
            if (!saidWindows1252) {
                saidWindows1252 = true;
                notice = "line " + std::to_string(record.line) +
                         ": the input is not UTF-8; its bytes are read as Windows-1252 and written as UTF-8";
            }
        }
        return notice;
    }

    BatchDefaults defaults;
    const model::NumberFormat& format;
    BatchListener* listener;
    CsvReader csv;
    char delimiter = ',';
    CsvRecord header;
    Columns columns;
    model::NumberFormat commaFormat;
    bool readsDecimalCommas = false;
    bool saidWindows1252 = false;
};

Batch::Batch(std::FILE* input, const BatchDefaults& defaults, const model::NumberFormat& format,
             BatchListener* listener)
    : m_state(std::make_unique<State>(input, defaults, format, listener))
{
    State& s = *m_state;
    const std::string wide = wideEncoding(s.csv.start(4));
    if (!wide.empty())
        throw std::runtime_error("the input is " + wide + ", which the batch does not read: save the log as UTF-8");
    s.delimiter = defaults.delimiter ? *defaults.delimiter : s.csv.detectDelimiter();
    if (!s.csv.next(s.header))
        throw std::runtime_error("the input is empty: a header row is needed");
    if (auto notice = s.toUtf8(s.header); notice && listener)
        listener->notice(*notice);
    s.columns = mapHeader(s.header, s.defaults);
    // With ';' between the fields a comma is free to be the decimal sign, as German exports write it.
    if (s.delimiter == ';' && format.symbols.decimalPoint != ",") {
        s.commaFormat = format;
        s.commaFormat.symbols.decimalPoint = ",";
        s.commaFormat.symbols.groupSeparator = ".";
        s.readsDecimalCommas = true;
    }
}

Batch::~Batch() = default;

namespace {

// A block of rows read in order, and what computing it gave: its output text, and its messages with
// the rows they belong to, said in order when the block is written.
struct Block {
    std::vector<CsvRecord> rows;
    std::size_t count = 0;
    std::uint64_t bytesConsumed = 0; // of the input, after the block's last row
    std::optional<std::pair<std::size_t, std::string>> notice; // (row, message)

    std::string out;
    std::vector<std::pair<std::size_t, std::string>> failures; // (row, message)
    std::vector<BatchRow> kept; // instead of out, for a run into a BatchRowSink
};

// Rows per block and the input per block, small enough that the blocks in flight keep memory low,
// large enough that a thread's start is nothing against its work.
constexpr std::size_t kRowsPerBlock = 2048;
constexpr std::uint64_t kBytesPerBlock = std::uint64_t(1) << 19;

void appendHeader(std::string& out, const CsvRecord& header, char delimiter, bool flueGas)
{
    for (std::size_t i = 0; i < header.fieldCount; ++i) {
        if (i > 0)
            out += delimiter;
        text::appendCsvField(out, header.field(i), delimiter);
    }
    out += delimiter;
    text::appendCsvField(out, "Efficiency (%)", delimiter);
    out += delimiter;
    out += "Error";
    if (flueGas)
        for (const char* name : {"excess_air", "co2_dry", "air_free_combustibles_ppm"}) {
            out += delimiter;
            out += name;
        }
    out += "\r\n";
}

// The row's first `width` fields, as CSV. The fields of a plain row need no quotes: its bytes go
// back as they came.
void appendFields(std::string& out, const CsvRecord& row, std::size_t width, char delimiter)
{
    if (!row.plain) {
        for (std::size_t i = 0; i < width; ++i) {
            if (i > 0)
                out += delimiter;
            text::appendCsvField(out, row.field(i), delimiter);
        }
        return;
    }
    // Sized once and copied in, rather than grown a field and a delimiter at a time.
    std::size_t size = width - 1;
    for (std::size_t i = 0; i < width; ++i)
        size += row.field(i).size();
    const std::size_t at = out.size();
    out.resize(at + size);
    char* to = out.data() + at;
    for (std::size_t i = 0; i < width; ++i) {
        if (i > 0)
            *to++ = delimiter;
        to += row.field(i).copy(to, std::string_view::npos); // a missing field is empty, with no bytes to copy
    }
}

// The rows of a block as a BatchRowSink takes them.
void keepBlock(Block& block, const RowProcessor& processor, bool withFlueGas)
{
    block.failures.clear();
    if (block.kept.size() < block.count)
        block.kept.resize(block.count);
    for (std::size_t r = 0; r < block.count; ++r) {
        const CsvRecord& row = block.rows[r];
        BatchRow& kept = block.kept[r];
        kept.line = static_cast<long long>(row.line);
        kept.error.reset();
        kept.flueGas = {};
        try {
            processor.keep(row, kept, withFlueGas);
        } catch (const RowError& error) {
            kept.error = "line " + std::to_string(row.line) + ": " + error.message;
            block.failures.emplace_back(r, *kept.error);
        }
    }
}

// The output of every row of a block, each row on its own: the same bytes whichever thread runs it.
// With `keep` the rows are kept for a BatchRowSink instead.
void computeBlock(Block& block, const RowProcessor& shared, std::size_t width, char delimiter, bool withFlueGas,
                  bool keep)
{
    const RowProcessor processor = shared; // with the remembered items of this thread alone
    if (keep) {
        keepBlock(block, processor, withFlueGas);
        return;
    }
    block.out.clear();
    block.failures.clear();
    model::FlueGasTexts flueGas;
    std::string& out = block.out;
    for (std::size_t r = 0; r < block.count; ++r) {
        const CsvRecord& row = block.rows[r];
        appendFields(out, row, width, delimiter);
        out += delimiter;
        try {
            const RowReadings readings = processor.readings(row);
            const std::string efficiency = processor.efficiency(readings);
            if (withFlueGas)
                processor.flueGas(readings, flueGas);
            // A decimal comma in a comma-separated log is quoted, so the row keeps its columns.
            text::appendCsvField(out, efficiency, delimiter);
            out += delimiter;
        } catch (const RowError& error) {
            std::string message = "line " + std::to_string(row.line) + ": " + error.message;
            out += delimiter;
            text::appendCsvField(out, message, delimiter);
            block.failures.emplace_back(r, std::move(message));
            flueGas = {};
        }
        if (withFlueGas)
            for (const std::string* text : {&flueGas.excessAir, &flueGas.carbonDioxide, &flueGas.airFreeCombustibles}) {
                out += delimiter;
                text::appendCsvField(out, *text, delimiter);
            }
        // Fields past the header's are kept after every column the header names.
        if (hasExtraFields(row, width))
            for (std::size_t i = width; i < row.fieldCount; ++i) {
                out += delimiter;
                text::appendCsvField(out, row.field(i), delimiter);
            }
        out += "\r\n";
    }
}

} // namespace

BatchCounts Batch::run(std::FILE* output)
{
    return runTo(output, nullptr);
}

BatchCounts Batch::run(BatchRowSink& sink)
{
    return runTo(nullptr, &sink);
}

BatchCounts Batch::runTo(std::FILE* output, BatchRowSink* sink)
{
    State& s = *m_state;
    const BatchDefaults& defaults = s.defaults;
    const char delimiter = s.delimiter;
    const std::size_t width = s.header.fieldCount;
    const unsigned threads = std::max(1u, defaults.threads);

    // Whole blocks go to the output at once; a row is never written in two calls' halves apart.
    constexpr std::size_t kWriteSize = std::size_t(1) << 20;
    const bool keep = sink != nullptr;
    std::string pending;
    if (!keep) {
        pending.reserve(kWriteSize + (kWriteSize >> 2));
        appendHeader(pending, s.header, delimiter, defaults.flueGas);
    }

    const RowProcessor processor(s.columns, width, defaults, s.format,
                                 s.readsDecimalCommas ? &s.commaFormat : nullptr);
    BatchCounts counts;

    // Reads the next block in order; false at the end of the input.
    const auto readBlock = [&](Block& block) {
        block.count = 0;
        block.notice.reset();
        const std::uint64_t start = s.csv.bytesConsumed();
        while (block.count < kRowsPerBlock && s.csv.bytesConsumed() - start < kBytesPerBlock) {
            if (block.count == block.rows.size())
                block.rows.emplace_back();
            CsvRecord& row = block.rows[block.count];
            if (!s.csv.next(row))
                break;
            if (auto notice = s.toUtf8(row))
                block.notice.emplace(block.count, std::move(*notice));
            ++block.count;
        }
        block.bytesConsumed = s.csv.bytesConsumed();
        return block.count > 0;
    };
    // Writes a computed block and says its messages, in the order of its rows.
    const auto emit = [&](Block& block) {
        counts.rows += static_cast<long long>(block.count);
        counts.failed += static_cast<long long>(block.failures.size());
        if (s.listener) {
            std::size_t f = 0;
            const auto sayFailuresBefore = [&](std::size_t row) {
                for (; f < block.failures.size() && block.failures[f].first < row; ++f)
                    s.listener->rowFailed(block.failures[f].second);
            };
            if (block.notice) {
                sayFailuresBefore(block.notice->first);
                s.listener->notice(block.notice->second);
            }
            sayFailuresBefore(block.count);
        }
        if (sink)
            for (std::size_t r = 0; r < block.count; ++r)
                sink->row(block.kept[r]);
        pending += block.out;
        if (output && pending.size() >= kWriteSize) {
            writeAll(output, pending);
            pending.clear();
        }
        if (s.listener)
            s.listener->progress(block.bytesConsumed, counts.rows);
    };

    std::vector<std::unique_ptr<Block>> spare;
    const auto freshBlock = [&spare] {
        if (spare.empty())
            return std::make_unique<Block>();
        auto block = std::move(spare.back());
        spare.pop_back();
        return block;
    };
    // Blocks computed by other threads, written in the order they were read.
    std::deque<std::pair<std::future<void>, std::unique_ptr<Block>>> inFlight;
    const auto finishOldest = [&] {
        auto [done, block] = std::move(inFlight.front());
        inFlight.pop_front();
        done.get();
        emit(*block);
        spare.push_back(std::move(block));
    };
    try {
        for (;;) {
            std::unique_ptr<Block> block = freshBlock();
            if (!readBlock(*block))
                break;
            if (threads == 1) {
                computeBlock(*block, processor, width, delimiter, defaults.flueGas, keep);
                emit(*block);
                spare.push_back(std::move(block));
                continue;
            }
            Block* work = block.get();
            inFlight.emplace_back(std::async(std::launch::async,
                                             [&processor, work, width, delimiter, &defaults, keep] {
                                                 computeBlock(*work, processor, width, delimiter, defaults.flueGas,
                                                              keep);
                                             }),
                                  std::move(block));
            if (inFlight.size() >= 2 * threads)
                finishOldest();
        }
        while (!inFlight.empty())
            finishOldest();
    } catch (...) {
        for (auto& [done, block] : inFlight)
            done.wait(); // no thread may outlive the blocks it works on
        throw;
    }
    if (output)
        writeAll(output, pending);
    return counts;
}

BatchCounts runBatch(std::FILE* input, std::FILE* output, const BatchDefaults& defaults,
                     const model::NumberFormat& format, BatchListener* listener)
{
    Batch batch(input, defaults, format, listener);
    return batch.run(output);
}

const char* batchColumnsHelp()
{
    return R"help(Columns of the input (the header row names them; case, blanks and punctuation do not count,
a unit may follow in parentheses or brackets, or as the last word):
  Flue Temp      flue gas temperature; also Flue Temperature, Flue Gas Temperature, Stack Temp,
                 FT, T flue, T stack, Temp, Temperature, Abgastemperatur, Abgastemp. Unit in
                 the header: °F, F, degF, °C, C, degC; else a Temp Unit column, else
                 --temperature-unit (default Degrees F; Degrees C under --units metric or
                 metric-kwh).                                                         required
  O2             oxygen in percent; also Oxygen, Percent Oxygen, Sauerstoff.          required
  CO             combustibles; also Combustibles, Comb, CO unverdünnt. Unit in the header:
                 ppm or %; else a CO Unit column, else --combustibles-unit (default PPM).
                 Without the column the combustibles are 0.
  Fuel           Natural Gas, Light Oil, Heavy Oil or Coal (also gas, NG); also Fuel Type,
                 Brennstoff; without the column --fuel (default Natural Gas).
  An ambient or air temperature column (AT, Ambient Temp, Air Temp, Verbrennungslufttemperatur)
  is never the flue gas temperature. Two columns that could both be one reading are an error;
  --temperature-column, --oxygen-column, --combustibles-column and --fuel-column name the one
  to read, by its caption or its number (1 is the first).
  --air-temperature-column NAME: the column of that caption (unit in the header, else the flue
                 gas's) holds the combustion air temperature, kept within -40 to 400 °F or 204 °C;
                 --air-temperature T gives one for every row. Without either the air is at 60 °F.
Other columns are passed through unchanged. Two columns are appended: "Efficiency (%)", the
efficiency as the calculator shows it, and "Error", the line number and message of a row that
could not be computed (an empty or non-numeric reading, a reading beyond the calculator's bounds,
a row with too few or too many fields, a malformed quoted field, a field longer than
--max-field-bytes). The fields of a row with too many follow the last column. The oxygen is taken
as --oxygen-basis says (default Wet). With --flue-gas three more follow: excess_air and co2_dry in
percent, and air_free_combustibles_ppm (empty when the combustibles are in percent or there is no
CO column). The input is UTF-8; bytes that are not are read as Windows-1252; UTF-16 and UTF-32
are refused. With -o the result takes the file's name only once it is complete.)help";
}

} // namespace cli
