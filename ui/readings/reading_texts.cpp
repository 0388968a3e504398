#include "ui/readings/reading_texts.h"

#include "platform/numbertext.h"

#include "model/items.h"
#include "model/kept_reading.h"
#include "model/reading_values.h"

#include <QDateTime>
#include <QLocale>

namespace ui::shown {

QString qtText(const std::string& s)
{
    return QString::fromStdString(s);
}

QString localTime(const std::string& takenAt)
{
    const QDateTime when = QDateTime::fromString(qtText(takenAt), Qt::ISODate);
    return when.isValid() ? QLocale().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"))
                          : qtText(takenAt);
}

QString shownWithUnit(const store::Reading& reading, const char* key)
{
    const store::ReadingValue* v = reading.find(key);
    if (!v || v->shown.empty())
        return {};
    const std::string shown = model::shownInFormat(*v, platform::numberFormat());
    return v->unit.empty() || v->unit == "$" ? qtText(shown) : qtText(shown + " " + v->unit);
}

QString oxygenOf(const store::Reading& reading)
{
    QString oxygen = shownWithUnit(reading, model::keyOf(model::Value::PercentOxygen));
    const store::ReadingValue* basis = reading.find(model::keyOf(model::Value::OxygenBasis));
    if (!oxygen.isEmpty() && basis && basis->shown == model::items::oxygenBasisText(calc::OxygenBasis::Dry))
        oxygen += QStringLiteral(" dry");
    return oxygen;
}

QString sideTitle(const store::Reading& reading)
{
    const QString label = qtText(reading.label);
    return label.isEmpty() ? localTime(reading.takenAt) : label + QStringLiteral(", ") + localTime(reading.takenAt);
}

} // namespace ui::shown
