#include "ui/readings/reading_texts.h"

#include "model/calculator.h"
#include "model/result_table.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <map>

namespace ui::shown {

namespace {

// The captions of the result table's keys ("Flue Gas Temperature"), from a calculator with every
// row it can show.
const std::map<std::string, std::string>& captions()
{
    static const std::map<std::string, std::string> byKey = [] {
        model::Calculator calculator;
        calculator.setText(model::Text::CombustionAirTemperature, "70");
        std::map<std::string, std::string> map;
        for (const model::TableRow& row : model::resultTable(calculator))
            map.emplace(row.key, row.item);
        return map;
    }();
    return byKey;
}

} // namespace

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A reading's time as the user's clock shows it.
QString localTime(const std::string& takenAt)
{
    const QDateTime when = QDateTime::fromString(text(takenAt), Qt::ISODate);
    return when.isValid() ? QLocale().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")) : text(takenAt);
}

QString shownWithUnit(const store::Reading& reading, const char* key)
{
    const store::ReadingValue* v = reading.find(key);
    if (!v || v->shown.empty())
        return {};
    return v->unit.empty() || v->unit == "$" ? text(v->shown) : text(v->shown + " " + v->unit);
}

QString oxygenOf(const store::Reading& reading)
{
    QString oxygen = shownWithUnit(reading, "percentOxygen");
    const store::ReadingValue* basis = reading.find("oxygenBasis");
    if (!oxygen.isEmpty() && basis && basis->shown == "Dry")
        oxygen += QStringLiteral(" dry");
    return oxygen;
}

QString captionOf(const std::string& key)
{
    const auto found = captions().find(key);
    return text(found == captions().end() ? key : found->second);
}

// The decimals a number text shows after its decimal sign ("10.00": 2).
int decimalsOf(const std::string& shown, const model::NumberFormat& format)
{
    const std::string& point = format.symbols.decimalPoint;
    const auto sign = point.empty() ? std::string::npos : shown.rfind(point);
    if (sign == std::string::npos)
        return 0;
    int decimals = 0;
    for (auto i = sign + point.size(); i < shown.size() && shown[i] >= '0' && shown[i] <= '9'; ++i)
        ++decimals;
    return std::min(decimals, 6);
}

QString sideTitle(const store::Reading& reading)
{
    const QString label = text(reading.label);
    return label.isEmpty() ? localTime(reading.takenAt) : label + QStringLiteral(", ") + localTime(reading.takenAt);
}

} // namespace ui::shown
