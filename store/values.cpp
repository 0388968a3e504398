#include "store/values.h"

#include "text/json.h"
#include "text/utc_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>
#include <cmath>

namespace store {

namespace {

const char* kindText(ReadingValue::Kind kind)
{
    return kind == ReadingValue::Kind::Result ? "result" : "input";
}

} // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    text::appendJsonString(out, text);
}

void encodeValues(const std::vector<ReadingValue>& values, std::string& out)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ReadingValue& v = values[i];
        if (i > 0)
            out += ',';
        out += '[';
        appendJsonString(out, v.key);
        out += ",\"";
        out += kindText(v.kind);
        out += '"';
        // Empty texts at the end are left out: a log's million readings are a third smaller so.
        const std::array<const std::string*, 4> texts = {&v.shown, &v.unit, &v.plain, &v.exact};
        std::size_t count = texts.size();
        while (count > 1 && texts[count - 1]->empty())
            --count;
        for (std::size_t t = 0; t < count; ++t) {
            out += ',';
            appendJsonString(out, *texts[t]);
        }
        out += ']';
    }
    out += ']';
}

bool decodeValues(std::string_view text, std::vector<ReadingValue>& values)
{
    values.clear();
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue& item : document.array()) {
        const QJsonArray fields = item.toArray();
        if (!item.isArray() || fields.size() < 3 || fields.size() > 6)
            return false;
        for (const QJsonValue& field : fields)
            if (!field.isString())
                return false;
        ReadingValue v;
        v.key = fields[0].toString().toStdString();
        const QString kind = fields[1].toString();
        if (kind != QLatin1String("input") && kind != QLatin1String("result"))
            return false;
        v.kind = kind == QLatin1String("result") ? ReadingValue::Kind::Result : ReadingValue::Kind::Input;
        v.shown = fields[2].toString().toStdString();
        v.unit = fields.size() > 3 ? fields[3].toString().toStdString() : std::string();
        v.plain = fields.size() > 4 ? fields[4].toString().toStdString() : std::string();
        v.exact = fields.size() > 5 ? fields[5].toString().toStdString() : std::string();
        values.push_back(std::move(v));
    }
    return true;
}

std::optional<std::int64_t> unixTimeOf(std::string_view takenAt)
{
    const QDateTime when =
        QDateTime::fromString(QString::fromUtf8(takenAt.data(), static_cast<qsizetype>(takenAt.size())), Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when.toSecsSinceEpoch();
}

std::string takenAtOf(std::int64_t unixTime)
{
    return text::utcText(static_cast<std::time_t>(unixTime));
}

TrendFigures trendFiguresOf(std::string_view takenAt, std::string_view label, const std::vector<ReadingValue>& values)
{
    const model::TrendValues numbers = model::trendValuesOf(values);
    return {unixTimeOf(takenAt), numbers.efficiency,       numbers.oxygen,
            numbers.oxygenDry,   numbers.flueTemperatureF, model::markOf(label)};
}

} // namespace store
