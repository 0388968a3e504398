#include "ui/calculator/preferences.h"

#include <QSettings>
#include <QStandardPaths>

namespace ui::preferences {

namespace {

const QString kUnits = QStringLiteral("calculator/units");
const QString kCurrency = QStringLiteral("calculator/currency");

// One file in the user's configuration folder (XDG_CONFIG_HOME), read afresh each time: the choices
// are read once per window and written once per change.
QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
}

QVariant valueOf(const QString& key)
{
    return QSettings(path(), QSettings::IniFormat).value(key);
}

void write(const QString& key, const QString& value)
{
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace

model::Units units()
{
    const QString name = valueOf(kUnits).toString();
    // A name this version does not know (one of a later version, or an edited file) is the default.
    return model::parseUnits(name.toStdString()).value_or(model::Units{});
}

void setUnits(const model::Units& units)
{
    write(kUnits, QString::fromStdString(model::unitsName(units)));
}

const model::Currency* currency()
{
    const QString code = valueOf(kCurrency).toString();
    return code.isEmpty() ? nullptr : model::findCurrency(code.toStdString());
}

void setCurrency(const model::Currency* currency)
{
    // The locale's own currency is written as an empty code, so that a choice of it lasts too.
    write(kCurrency, currency ? QString::fromLatin1(currency->code) : QString());
}

} // namespace ui::preferences
