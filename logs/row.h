#pragma once

// A row of a log to a reading, each number within the calculator's bounds, and to the figures the
// calculator shows for it.

#include "logs/columns.h"
#include "logs/csv_reader.h"
#include "logs/log_time.h"
#include "logs/options.h"
#include "logs/time_zone.h"

#include "model/field_rules.h"
#include "model/items.h"
#include "model/number_format.h"
#include "model/reading.h"

#include "calc/decimal.h"
#include "calc/efficiency.h"
#include "calc/emissions.h"
#include "calc/kinds.h"

#include <optional>
#include <string>
#include <string_view>

namespace logs {

// A row that cannot be computed: the message for the error column.
struct RowError {
    std::string message;
};

// One row's reading, each number within the calculator's bounds.
struct RowReadings {
    model::Reading reading;
    bool combustiblesRead = false; // false without a combustibles column: then they are taken as 0
    calc::TemperatureUnit temperatureUnit = calc::TemperatureUnit::DegreesF;
    // The flue gas and combustion air temperatures as the row gives them, in degrees C, for the
    // flue gas loss (which takes the temperatures as typed): the air at 60 degrees F without one.
    calc::Extended flueCelsius = 0;
    calc::Extended airCelsius = 0;
};

// How a log's rows tell when they were taken: the zone of their wall clock and the order of day and
// month, decided once per log.
struct LogTimes {
    TimeZone zone;
    DateOrder order = DateOrder::MonthFirst;
};

class RowProcessor {
public:
    // commaFormat, when not null, reads the numbers written with a decimal comma; times, when not
    // null, reads each kept row's time from the log's date and time columns; readFormat, when not
    // null, reads every number of the log (its decimal sign chosen for it).
    RowProcessor(const Columns& columns, std::size_t width, const LogOptions& defaults,
                 const model::NumberFormat& format, const model::NumberFormat* commaFormat,
                 const LogTimes* times = nullptr, const model::NumberFormat* readFormat = nullptr)
        : m_columns(columns)
        , m_width(width)
        , m_defaults(defaults)
        , m_format(format)
        , m_commaFormat(commaFormat)
        , m_times(times)
        , m_readFormat(readFormat)
    {
    }

    // The readings of one row; throws RowError.
    RowReadings readings(const CsvRecord& row) const
    {
        // A field in doubt costs the row only when the reading needs it: a note such as 6" duct does not.
        if (!row.problem.empty() && needs(row.problemField))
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
            r.fuel = item(row, m_columns.fuel, &model::items::parseFuel,
                          "a fuel (Natural Gas, Light Oil, Heavy Oil or Coal)", m_lastFuel);
        auto temperatureUnit = m_columns.headerTemperatureUnit.value_or(m_defaults.temperatureUnit);
        if (m_columns.temperatureUnit != Columns::kNone)
            temperatureUnit = item(row, m_columns.temperatureUnit, &model::items::parseTemperatureUnit,
                                   "a temperature unit (°F or °C)", m_lastTemperatureUnit);
        r.combustiblesUnit = m_columns.headerCombustiblesUnit.value_or(m_defaults.combustiblesUnit);
        if (m_columns.combustiblesUnit != Columns::kNone)
            r.combustiblesUnit = item(row, m_columns.combustiblesUnit, &model::items::parseCombustiblesUnit,
                                      "a combustibles unit (% or ppm)", m_lastCombustiblesUnit);
        r.oxygenBasis = m_defaults.oxygenBasis;
        readings.temperatureUnit = temperatureUnit;

        const calc::Extended temperature = number(row, m_columns.temperature);
        within(row, m_columns.temperature, model::boundFlueTemperature(temperature, temperatureUnit, m_format),
               model::items::temperatureUnitText(temperatureUnit));
        const calc::Extended oxygen = number(row, m_columns.oxygen);
        within(row, m_columns.oxygen, model::boundOxygen(oxygen, r.fuel, m_format), model::items::fuelText(r.fuel));
        calc::Extended combustibles = 0;
        if (m_columns.combustibles != Columns::kNone) {
            combustibles = number(row, m_columns.combustibles);
            readings.combustiblesRead = true;
            within(row, m_columns.combustibles, model::boundCombustibles(combustibles, r.combustiblesUnit, m_format),
                   model::items::combustiblesUnitText(r.combustiblesUnit));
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
            r.temperatureF = forAir(row, r.temperatureF, temperatureUnit, readings);
        if (m_defaults.emissions) {
            try {
                readings.flueCelsius = temperatureUnit == calc::TemperatureUnit::DegreesC
                                           ? calc::store(temperature)
                                           : calc::celsiusFromFahrenheit(calc::store(temperature));
                // The default air as the window's field has it in the flue gas's unit: 15.6 or 60 F.
                if (!(m_defaults.airTemperature || m_columns.airTemperature != Columns::kNone))
                    readings.airCelsius = temperatureUnit == calc::TemperatureUnit::DegreesC
                                              ? calc::store(15.6L)
                                              : calc::celsiusFromFahrenheit(60);
            } catch (const calc::FloatError& error) {
                throw RowError{error.what()};
            }
        }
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
    void keep(const CsvRecord& row, LogRow& kept, bool withFlueGas) const
    {
        const RowReadings r = readings(row);
        kept.takenAt.clear();
        if (m_times)
            kept.takenAt = takenAt(row);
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

    // The emissions of a row's reading. A gas column's empty cell is a gas not measured; a cell that
    // is no number, or below 0, a gas given without figures: the row's other results stand. Without
    // a combustibles column there is no CO to take.
    model::Emissions emissions(const CsvRecord& row, const RowReadings& r) const
    {
        model::GasReadings gases;
        if (!r.combustiblesRead)
            gases.carbonMonoxide.given = true;
        gases.nitricOxide = gas(row, m_columns.nitricOxide);
        gases.nitrogenDioxide = gas(row, m_columns.nitrogenDioxide);
        gases.nitrogenOxides = gas(row, m_columns.nitrogenOxides);
        gases.sulfurDioxide = gas(row, m_columns.sulfurDioxide);
        return model::emissionsOf(r.reading, r.flueCelsius, r.airCelsius, gases,
                                  calc::defaultReferenceOxygenPct(r.reading.fuel), m_format);
    }

    // The UTC time of a row from its date and time columns; throws RowError.
    std::string takenAt(const CsvRecord& row) const
    {
        const bool hasDate = m_columns.date != Columns::kNone, hasTime = m_columns.time != Columns::kNone;
        const std::string_view date = hasDate ? row.field(m_columns.date) : std::string_view();
        const std::string_view time = hasTime ? row.field(m_columns.time) : std::string_view();
        // A date alone is its midnight only in a log that has no time column: else the time was not taken.
        if (hasTime && trimmed(time).empty())
            throw RowError{m_columns.captions[m_columns.time] + " is empty"};
        try {
            return utcTextOf(readWallTime(date, time, m_times->order), m_times->zone);
        } catch (const TimeTextError& error) {
            std::string cells;
            if (hasDate)
                cells = m_columns.captions[m_columns.date] + " '" + std::string(trimmed(date)) + "'";
            if (hasTime)
                cells += (cells.empty() ? "" : ", ") + m_columns.captions[m_columns.time] + " '" +
                         std::string(trimmed(time)) + "'";
            throw RowError{cells + " " + error.what()};
        }
    }

private:
    model::GasReading gas(const CsvRecord& row, std::size_t column) const
    {
        model::GasReading gas;
        if (column == Columns::kNone)
            return gas;
        const std::string_view cell = trimmed(row.field(column));
        if (cell.empty())
            return gas;
        gas.given = true;
        try {
            const calc::Extended ppm = calc::store(readerOf(cell).read(cell));
            if (ppm >= 0)
                gas.ppm = ppm;
        } catch (const model::NumberTextError&) {
        } catch (const calc::FloatError&) {
        }
        return gas;
    }

    // Whether a row's reading, or its time when times are read, comes from the column.
    bool needs(std::size_t column) const
    {
        if (column == CsvRecord::kAllFields)
            return true;
        const Columns& c = m_columns;
        for (const std::size_t used : {c.fuel, c.temperature, c.temperatureUnit, c.oxygen, c.combustibles,
                                       c.combustiblesUnit, c.airTemperature}) {
            if (used == column)
                return true;
        }
        if (m_defaults.emissions) {
            for (const std::size_t gas : {c.nitricOxide, c.nitrogenDioxide, c.nitrogenOxides, c.sulfurDioxide}) {
                if (gas == column)
                    return true;
            }
        }
        return m_times && (column == c.date || column == c.time);
    }

    // The flue gas temperature with the row's combustion air, bounded as the window's field is.
    calc::Extended forAir(const CsvRecord& row, calc::Extended temperatureF, calc::TemperatureUnit unit,
                          RowReadings& readings) const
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
               model::boundAirTemperature(air, airUnit, m_format), model::items::temperatureUnitText(airUnit));
        if (m_defaults.emissions) {
            try {
                readings.airCelsius = airUnit == calc::TemperatureUnit::DegreesC
                                          ? calc::store(air)
                                          : calc::celsiusFromFahrenheit(calc::store(air));
            } catch (const calc::FloatError& error) {
                throw RowError{error.what()};
            }
        }
        try {
            return model::flueTemperatureForAir(temperatureF, trimmed(row.field(m_columns.temperature)), unit, airText,
                                                airUnit, column ? readerOf(airText) : m_format);
        } catch (const model::AirTemperatureError& error) {
            throw RowError{error.what()};
        } catch (const calc::FloatError& error) {
            throw RowError{error.what()};
        }
    }

    // The last item text a column held and what it named: a log repeats its fuel and units row
    // after row, and this saves matching the names again.
    template <typename Kind> struct LastItem {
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
        if (m_readFormat)
            return *m_readFormat;
        return m_commaFormat && text.find(',') != std::string_view::npos ? *m_commaFormat : m_format;
    }

    const Columns& m_columns;
    std::size_t m_width;
    const LogOptions& m_defaults;
    const model::NumberFormat& m_format;
    const model::NumberFormat* m_commaFormat;
    const LogTimes* m_times;
    const model::NumberFormat* m_readFormat;
    // Each thread works on a copy of its own (see computeBlock), so these are never shared.
    mutable LastItem<calc::FuelKind> m_lastFuel;
    mutable LastItem<calc::TemperatureUnit> m_lastTemperatureUnit;
    mutable LastItem<calc::CombustiblesUnit> m_lastCombustiblesUnit;
};

} // namespace logs
