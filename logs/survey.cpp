#include "logs/survey.h"

#include "logs/log.h"

namespace logs {

char decimalSignFor(char delimiter, const model::NumberFormat& locale)
{
    if (delimiter == ',')
        return '.';
    if (delimiter == ';')
        return ',';
    return locale.symbols.decimalPoint == "," ? ',' : '.';
}

LogSurvey surveyLog(std::FILE* input, const LogOptions& base, const model::NumberFormat& format)
{
    LogOptions options = base;
    options.threads = 1;
    const Log log(input, options, format, nullptr);
    const Columns& columns = log.columns();
    LogSurvey survey;
    survey.captions = columns.captions;
    survey.options = base;
    survey.options.delimiter = log.delimiter();
    survey.options.decimalSign = base.decimalSign ? *base.decimalSign : decimalSignFor(log.delimiter(), format);
    survey.temperatureUnitFromHeader = columns.headerTemperatureUnit.has_value();
    if (columns.headerTemperatureUnit)
        survey.options.temperatureUnit = *columns.headerTemperatureUnit;
    survey.combustiblesUnitFromHeader = columns.headerCombustiblesUnit.has_value();
    if (columns.headerCombustiblesUnit)
        survey.options.combustiblesUnit = *columns.headerCombustiblesUnit;
    survey.oxygenBasisFromHeader = columns.headerOxygenBasis.has_value();
    if (columns.headerOxygenBasis)
        survey.options.oxygenBasis = *columns.headerOxygenBasis;
    if (!base.airTemperature && !base.airTemperatureColumn && columns.airTemperatureFound != Columns::kNone)
        survey.options.airTemperatureColumn = columns.captions[columns.airTemperatureFound];
    survey.hasFuelColumn = columns.fuel != Columns::kNone;
    survey.hasTimeColumn = columns.date != Columns::kNone || columns.time != Columns::kNone;
    return survey;
}

namespace {

struct FirstRows : RowSink {
    struct Enough {};
    std::size_t count = 0;
    std::vector<LogRow> rows;
    void row(const LogRow& r) override
    {
        if (rows.size() == count)
            throw Enough{};
        rows.push_back(r);
    }
};

} // namespace

std::vector<LogRow> previewLog(std::FILE* input, const LogOptions& options, const model::NumberFormat& format,
                               std::size_t count)
{
    LogOptions one = options;
    one.threads = 1;
    Log log(input, one, format, nullptr);
    FirstRows first;
    first.count = count;
    try {
        log.run(first);
    } catch (const FirstRows::Enough&) {
    }
    return std::move(first.rows);
}

} // namespace logs
