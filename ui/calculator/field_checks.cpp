#include "ui/calculator/field_checks.h"

#include "calc/kinds.h"
#include "platform/numbertext.h"

namespace ui::field_checks {

using platform::programNumber;
using platform::strToFloat;

// Each rule reads the field as the rules before it left it, so a replaced text is what the next one
// compares.

void checkTemperature(platform::EditField* field)
{
    if (field->text().isEmpty())
        field->setText(programNumber("600"));
    if (strToFloat(field->text()) < 149)
        field->setText(programNumber("149"));
    if (strToFloat(field->text()) > 1000)
        field->setText(programNumber("1000"));
}

void checkTemperatureUnit(const platform::Selector* unit, platform::EditField* field)
{
    const auto index = unit->itemIndex();
    if (index == static_cast<int>(calc::TemperatureUnit::DegreesC) && strToFloat(field->text()) > 538)
        field->setText(programNumber("538"));
    if (index == static_cast<int>(calc::TemperatureUnit::DegreesF) && strToFloat(field->text()) < 300)
        field->setText(programNumber("300"));
}

void checkOxygen(platform::EditField* field, const platform::Selector* fuel)
{
    if (field->text().isEmpty())
        field->setText(programNumber("14.0"));
    const auto index = fuel->itemIndex();
    if (index == static_cast<int>(calc::FuelKind::NaturalGas) || index == static_cast<int>(calc::FuelKind::LightOil)) {
        if (strToFloat(field->text()) < 0.2L)
            field->setText(programNumber("0.2"));
    } else if (index == static_cast<int>(calc::FuelKind::HeavyOil) || index == static_cast<int>(calc::FuelKind::Coal)) {
        if (strToFloat(field->text()) < 0.4L)
            field->setText(programNumber("0.4"));
    }
    if (strToFloat(field->text()) > 14)
        field->setText(programNumber("14.00"));
}

void checkCombustibles(platform::EditField* field, const platform::Selector* unit)
{
    const bool percent = unit->itemIndex() == static_cast<int>(calc::CombustiblesUnit::Percent);
    if (field->text().isEmpty())
        field->setText(programNumber(percent ? "1.00" : "10000"));
    if (strToFloat(field->text()) < 0)
        field->setText(programNumber("0.00"));
    if (percent) {
        if (strToFloat(field->text()) > 5)
            field->setText(programNumber("5.00"));
    } else if (strToFloat(field->text()) > 50000) {
        field->setText(programNumber("50000"));
    }
}

} // namespace ui::field_checks
