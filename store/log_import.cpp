#include "store/log_import.h"

#include "store/values.h"

#include "model/items.h"
#include "model/reading_values.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace store {

namespace {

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
    return numberOf(text, format).plain;
}

class LogRows : public logs::RowSink {
public:
    LogRows(Import& import, const LogReadings& request, const model::NumberFormat& format)
        : m_import(import)
        , m_format(format)
        , m_commaFormat(format)
    {
        m_importedAt = request.takenAt;
        m_reading.label = request.label;
        m_reading.technician = request.technician;
        m_reading.note = request.note;
        m_reading.sourceFile = request.logName;
        // Filled a character at a time: a literal assigned here trips GCC 12's false -Wrestrict.
        m_commaFormat.symbols.decimalPoint.assign(1, ',');
        m_commaFormat.symbols.groupSeparator.assign(1, '.');
    }

    void row(const logs::LogRow& row) override
    {
        if (row.error)
            return;
        namespace items = model::items;
        using model::Value;
        m_reading.sourceLine = row.line;
        m_reading.takenAt = row.takenAt.empty() ? m_importedAt : row.takenAt;
        auto& v = m_reading.values;
        v.clear();
        // Each value under the key, the kind and, where it has one, the fixed unit of the model's table.
        const auto add = [&v](Value value, std::string shown, std::string unit, std::string plain, std::string exact) {
            const model::ValueRow& r = model::rowOf(value);
            v.push_back({r.key, r.isInput() ? ReadingValue::Kind::Input : ReadingValue::Kind::Result, std::move(shown),
                         r.unit.fixed ? std::string(r.unit.fixed) : std::move(unit), std::move(plain),
                         std::move(exact)});
        };
        add(Value::Fuel, items::fuelText(row.fuel), "", "", "");
        add(Value::FlueGasTemperature, row.temperature, items::temperatureUnitText(row.temperatureUnit),
            plain(row.temperature), "");
        if (!row.airTemperature.empty())
            add(Value::CombustionAirTemperature, row.airTemperature, items::temperatureUnitText(row.airTemperatureUnit),
                plain(row.airTemperature), "");
        add(Value::PercentOxygen, row.oxygen, "", plain(row.oxygen), "");
        add(Value::OxygenBasis, items::oxygenBasisText(row.oxygenBasis), "", "", "");
        const std::string combustibles = row.combustibles.empty() ? "0" : row.combustibles;
        add(Value::Combustibles, combustibles, items::combustiblesUnitText(row.combustiblesUnit), plain(combustibles),
            "");
        add(Value::Efficiency, row.efficiency, "", plain(row.efficiency), row.exactEfficiencyText);
        const auto figure = [&](Value value, const std::string& text) {
            if (!text.empty())
                add(value, text, "", plain(text), "");
        };
        figure(Value::ExcessAir, row.flueGas.excessAir);
        figure(Value::CarbonDioxide, row.flueGas.carbonDioxide);
        figure(Value::AirFreeCombustibles, row.flueGas.airFreeCombustibles);
        m_import.add(m_reading);
    }

private:
    std::string plain(const std::string& text) const
    {
        return plainOf(text, text.find(',') != std::string::npos ? m_commaFormat : m_format);
    }

    Import& m_import;
    const model::NumberFormat& m_format;
    model::NumberFormat m_commaFormat;
    Reading m_reading;
    std::string m_importedAt;
};

// The rows of an import run for the window: cancelled at any row, the failed ones told with their
// line, the others stored as the command line stores them.
class WatchedRows : public logs::RowSink {
public:
    WatchedRows(logs::RowSink& stored, const LogImportEvents& events)
        : m_stored(stored)
        , m_events(events)
    {
    }

    void row(const logs::LogRow& row) override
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
    logs::RowSink& m_stored;
    const LogImportEvents& m_events;
};

// Failed rows come to the sink with their line; the listener hears only the progress.
class ImportProgress : public logs::LogListener {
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

} // namespace

logs::LogCounts importLogRows(Import& import, logs::Log& log, const LogReadings& readings,
                              const model::NumberFormat& format)
{
    LogRows rows(import, readings, format);
    return log.run(rows);
}

logs::LogCounts importLogFile(Store& s, Id boiler, const std::string& logPath, const LogReadings& readings,
                              const logs::LogOptions& defaults, const model::NumberFormat& format,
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
        std::optional<logs::Log> log;
        try {
            log.emplace(input.get(), defaults, format, &progress);
        } catch (const logs::CsvReadError&) {
            throw;
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(logPath + ": " + error.what());
        }
        WatchedRows::checkCancel(events);
        auto import = s.beginImport(boiler);
        LogRows stored(*import, readings, format);
        WatchedRows rows(stored, events);
        const logs::LogCounts counts = log->run(rows);
        WatchedRows::checkCancel(events);
        import->commit();
        return counts;
    } catch (const logs::CsvReadError& error) {
        throw std::runtime_error("cannot read " + logPath + ": " + error.what());
    }
}

} // namespace store
