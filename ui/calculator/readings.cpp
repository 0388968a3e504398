#include "ui/calculator/readings.h"

#include "calc/efficiency.h"
#include "calc/kinds.h"
#include "platform/errorbox.h"
#include "platform/numbertext.h"

#include <stdexcept>

namespace ui::readings {

using calc::Extended;

namespace {

class NoItemSelected : public std::runtime_error {
public:
    NoItemSelected(const platform::Selector* selector, const QString& listName)
        : std::runtime_error(
              platform::errorMessage(QStringLiteral("\"%1\" is not an item of the %2 list. Choose one of its items.")
                                         .arg(selector->currentText(), listName)))
    {
    }
};

} // namespace

Extended readStored(const QLineEdit* field)
{
    return calc::store(platform::strToFloat(field->text()));
}

Extended temperatureF(const QLineEdit* field, const platform::Selector* unit)
{
    const Extended temperature = readStored(field);
    if (unit->itemIndex() == static_cast<int>(calc::TemperatureUnit::DegreesC))
        return calc::fahrenheitFromCelsius(temperature);
    return temperature;
}

Extended combustiblesPercent(const QLineEdit* field, const platform::Selector* unit)
{
    if (unit->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent))
        return readStored(field);
    return calc::percentFromPpm(readStored(field));
}

calc::OxygenBasis oxygenBasis(const platform::Selector* basis)
{
    return static_cast<calc::OxygenBasis>(requireItem(basis, QStringLiteral("oxygen basis")));
}

std::optional<Extended> combustiblesPpm(const QLineEdit* field, const platform::Selector* unit)
{
    if (unit->itemIndex() != static_cast<int>(calc::CombustiblesUnit::Ppm))
        return std::nullopt;
    return readStored(field);
}

int requireItem(const platform::Selector* selector, const QString& listName)
{
    if (selector->itemIndex() < 0)
        throw NoItemSelected(selector, listName);
    return selector->itemIndex();
}

bool isFuelIndex(int index)
{
    return index >= 0 && index < 4;
}

} // namespace ui::readings
