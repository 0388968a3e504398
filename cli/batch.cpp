#include "cli/batch.h"

#include "cli/csv.h"

#include "model/field_rules.h"
#include "model/items.h"
#include "model/reading.h"

#include <cctype>
#include <stdexcept>

namespace cli {

using namespace model::items;

namespace {

enum class Role { None, Fuel, Temperature, TemperatureUnit, Oxygen, Combustibles, CombustiblesUnit };

// A header cell split into its name and the unit it carries: "Flue Temp (°F)", "O2 [%]", "CO ppm".
struct HeaderCell {
    std::string name; // lower-case letters and digits only
    std::string unit; // as written, empty when none
};

std::string lettersAndDigits(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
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
        {"tempunit", Role::TemperatureUnit},
        {"temperatureunit", Role::TemperatureUnit},
        {"fluetempunit", Role::TemperatureUnit},
        {"o2", Role::Oxygen},
        {"oxygen", Role::Oxygen},
        {"percentoxygen", Role::Oxygen},
        {"co", Role::Combustibles},
        {"combustibles", Role::Combustibles},
        {"percentcombustibles", Role::Combustibles},
        {"comb", Role::Combustibles},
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

Columns mapHeader(const CsvRecord& header, const std::optional<std::string>& airTemperatureColumn)
{
    Columns columns;
    for (std::size_t i = 0; i < header.fieldCount; ++i) {
        const HeaderCell cell = splitHeader(header.field(i));
        columns.captions.emplace_back(trimmed(header.field(i)));
        // The air temperature column is the one named, whatever its name would otherwise mean.
        if (airTemperatureColumn && columns.airTemperature == Columns::kNone &&
            sameCaption(columns.captions.back(), trimmed(*airTemperatureColumn))) {
            columns.airTemperature = i;
            if (!cell.unit.empty()) {
                columns.headerAirTemperatureUnit = parseTemperatureUnit(cell.unit);
                if (!columns.headerAirTemperatureUnit)
                    throw std::runtime_error("the unit '" + cell.unit + "' of column '" + columns.captions.back() +
                                             "' is not a temperature unit (°F or °C)");
            }
            continue;
        }
        std::size_t* slot = nullptr;
        switch (roleOf(cell.name)) {
        case Role::Fuel:
            slot = &columns.fuel;
            break;
        case Role::Temperature:
            slot = &columns.temperature;
            if (!cell.unit.empty() && columns.temperature == Columns::kNone) {
                columns.headerTemperatureUnit = parseTemperatureUnit(cell.unit);
                if (!columns.headerTemperatureUnit)
                    throw std::runtime_error("the unit '" + cell.unit + "' of column '" + columns.captions.back() +
                                             "' is not a temperature unit (°F or °C)");
            }
            break;
        case Role::TemperatureUnit:
            slot = &columns.temperatureUnit;
            break;
        case Role::Oxygen:
            slot = &columns.oxygen;
            if (!cell.unit.empty() && parseCombustiblesUnit(cell.unit) != calc::CombustiblesUnit::Percent)
                throw std::runtime_error("the unit '" + cell.unit + "' of column '" + columns.captions.back() +
                                         "' is not percent: the oxygen is read in percent");
            break;
        case Role::Combustibles:
            slot = &columns.combustibles;
            if (!cell.unit.empty() && columns.combustibles == Columns::kNone) {
                columns.headerCombustiblesUnit = parseCombustiblesUnit(cell.unit);
                if (!columns.headerCombustiblesUnit)
                    throw std::runtime_error("the unit '" + cell.unit + "' of column '" + columns.captions.back() +
                                             "' is not a combustibles unit (% or ppm)");
            }
            break;
        case Role::CombustiblesUnit:
            slot = &columns.combustiblesUnit;
            break;
        case Role::None:
            break;
        }
        if (slot && *slot == Columns::kNone)
            *slot = i; // the first column of a kind counts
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

// A row that cannot be computed: the message for the error column.
struct RowError {
    std::string message;
};

// One row's reading, each number within the calculator's bounds.
struct RowReadings {
    model::Reading reading;
    bool combustiblesRead = false; // false without a combustibles column: then they are taken as 0
};

class RowProcessor {
public:
    RowProcessor(const Columns& columns, std::size_t width, const BatchDefaults& defaults,
                 const model::NumberFormat& format)
        : m_columns(columns)
        , m_width(width)
        , m_defaults(defaults)
        , m_format(format)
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
        for (std::size_t i = m_width; i < row.fieldCount; ++i) {
            if (!trimmed(row.field(i)).empty())
                throw RowError{"the row has " + std::to_string(row.fieldCount) + " fields, the header " +
                               std::to_string(m_width)};
        }

        RowReadings readings;
        model::Reading& r = readings.reading;
        r.fuel = m_defaults.fuel;
        if (m_columns.fuel != Columns::kNone)
            r.fuel = item(row, m_columns.fuel, &parseFuel, "a fuel (Natural Gas, Light Oil, Heavy Oil or Coal)");
        auto temperatureUnit = m_columns.headerTemperatureUnit.value_or(m_defaults.temperatureUnit);
        if (m_columns.temperatureUnit != Columns::kNone)
            temperatureUnit =
                item(row, m_columns.temperatureUnit, &parseTemperatureUnit, "a temperature unit (°F or °C)");
        r.combustiblesUnit = m_columns.headerCombustiblesUnit.value_or(m_defaults.combustiblesUnit);
        if (m_columns.combustiblesUnit != Columns::kNone)
            r.combustiblesUnit =
                item(row, m_columns.combustiblesUnit, &parseCombustiblesUnit, "a combustibles unit (% or ppm)");
        r.oxygenBasis = m_defaults.oxygenBasis;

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
                                                airUnit, m_format);
        } catch (const model::AirTemperatureError& error) {
            throw RowError{error.what()};
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
    }

    template <typename Kind>
    Kind item(const CsvRecord& row, std::size_t column, std::optional<Kind> (*parse)(std::string_view),
              const char* what) const
    {
        const std::string_view cell = trimmed(row.field(column));
        if (cell.empty())
            throw RowError{m_columns.captions[column] + " is empty"};
        if (const auto kind = parse(cell))
            return *kind;
        throw RowError{m_columns.captions[column] + ": '" + std::string(cell) + "' is not " + what};
    }

    calc::Extended number(const CsvRecord& row, std::size_t column) const
    {
        const std::string_view cell = row.field(column);
        // An empty cell is a reading that was not taken; the window's default would be a made-up reading.
        if (trimmed(cell).empty())
            throw RowError{m_columns.captions[column] + " is empty"};
        try {
            return m_format.read(cell);
        } catch (const model::NumberTextError& error) {
            throw RowError{m_columns.captions[column] + ": " + error.what()};
        }
    }

    // A reading beyond the bounds the calculator's checks keep is refused, not replaced by the bound.
    void within(const CsvRecord& row, std::size_t column, const model::CheckedText& bounded, const char* context) const
    {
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

    const Columns& m_columns;
    std::size_t m_width;
    const BatchDefaults& m_defaults;
    const model::NumberFormat& m_format;
};

void writeAll(std::FILE* output, const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), output) != text.size())
        throw std::runtime_error("cannot write the output");
}

} // namespace

BatchCounts runBatch(std::FILE* input, std::FILE* output, const BatchDefaults& defaults,
                     const model::NumberFormat& format, BatchListener* listener)
{
    CsvReader csv(input, defaults.delimiter.value_or(','));
    const char delimiter = defaults.delimiter ? *defaults.delimiter : csv.detectDelimiter();

    CsvRecord header;
    if (!csv.next(header))
        throw std::runtime_error("the input is empty: a header row is needed");
    const Columns columns = mapHeader(header, defaults.airTemperatureColumn);
    const std::size_t width = header.fieldCount;

    std::string line;
    for (std::size_t i = 0; i < width; ++i) {
        if (i > 0)
            line += delimiter;
        appendCsvField(line, header.field(i), delimiter);
    }
    line += delimiter;
    appendCsvField(line, "Efficiency (%)", delimiter);
    line += delimiter;
    line += "Error";
    if (defaults.flueGas)
        for (const char* name : {"excess_air", "co2_dry", "air_free_combustibles_ppm"}) {
            line += delimiter;
            line += name;
        }
    line += "\r\n";
    writeAll(output, line);

    RowProcessor processor(columns, width, defaults, format);
    BatchCounts counts;
    CsvRecord row;
    model::FlueGasTexts flueGas;
    while (csv.next(row)) {
        ++counts.rows;
        line.clear();
        for (std::size_t i = 0; i < width; ++i) {
            if (i > 0)
                line += delimiter;
            appendCsvField(line, row.field(i), delimiter);
        }
        line += delimiter;
        try {
            const RowReadings readings = processor.readings(row);
            const std::string efficiency = processor.efficiency(readings);
            if (defaults.flueGas)
                processor.flueGas(readings, flueGas);
            // A decimal comma in a comma-separated log is quoted, so the row keeps its columns.
            appendCsvField(line, efficiency, delimiter);
            line += delimiter;
        } catch (const RowError& error) {
            ++counts.failed;
            const std::string message = "line " + std::to_string(row.line) + ": " + error.message;
            line += delimiter;
            appendCsvField(line, message, delimiter);
            if (listener)
                listener->rowFailed(message);
            flueGas = {};
        }
        if (defaults.flueGas)
            for (const std::string* text : {&flueGas.excessAir, &flueGas.carbonDioxide, &flueGas.airFreeCombustibles}) {
                line += delimiter;
                appendCsvField(line, *text, delimiter);
            }
        line += "\r\n";
        writeAll(output, line);
        if (listener && (counts.rows & 0xFFF) == 0)
            listener->progress(csv.bytesConsumed(), counts.rows);
    }
    return counts;
}

const char* batchColumnsHelp()
{
    return R"help(Columns of the input (the header row names them; case, blanks and punctuation do not count,
a unit may follow in parentheses or brackets, or as the last word):
  Flue Temp      flue gas temperature; also Flue Temperature, Flue Gas Temperature, Stack Temp,
                 Temp, Temperature. Unit in the header: °F, F, degF, °C, C, degC; else a
                 Temp Unit column, else --temperature-unit (default Degrees F).      required
  O2             oxygen in percent; also Oxygen, Percent Oxygen.                      required
  CO             combustibles; also Combustibles, Comb. Unit in the header: ppm or %; else a
                 CO Unit column, else --combustibles-unit (default PPM). Without the
                 column the combustibles are 0.
  Fuel           Natural Gas, Light Oil, Heavy Oil or Coal (also gas, NG); without the column
                 --fuel (default Natural Gas).
  --air-temperature-column NAME: the column of that caption (unit in the header, else the flue
                 gas's) holds the combustion air temperature, kept within -40 to 400 °F or 204 °C;
                 --air-temperature T gives one for every row. Without either the air is at 60 °F.
Other columns are passed through unchanged. Two columns are appended: "Efficiency (%)", the
efficiency as the calculator shows it, and "Error", the line number and message of a row that
could not be computed (an empty or non-numeric reading, a reading beyond the calculator's bounds,
a row with too few fields, a malformed quoted field). The oxygen is taken as --oxygen-basis says
(default Wet). With --flue-gas three more follow: excess_air and co2_dry in percent, and
air_free_combustibles_ppm (empty when the combustibles are in percent or there is no CO column).)help";
}

} // namespace cli
