#include "model/field_rules.h"

namespace model {

using calc::CombustiblesUnit;
using calc::Extended;
using calc::FuelKind;
using calc::TemperatureUnit;

namespace {

// The field as a check edits it: each rule reads the text as it stands after the rules before it.
class TextField {
public:
    TextField(std::string_view text, const NumberFormat& format)
        : m_checked{std::string(text), CheckOutcome::Kept}
        , m_format(format)
    {
    }
    bool empty() const { return m_checked.text.empty(); }
    Extended number() const { return m_format.read(m_checked.text); }
    void replace(const char* plainText, Extended, CheckOutcome why)
    {
        m_checked.text = m_format.programNumber(plainText);
        m_checked.outcome = why;
    }
    CheckedText result() const { return m_checked; }

private:
    CheckedText m_checked;
    const NumberFormat& m_format;
};

// A number already read, run through the same rules: a replacement puts the bound's value in its place.
class NumberField {
public:
    NumberField(Extended value, const NumberFormat& format)
        : m_value(value)
        , m_format(format)
    {
    }
    static bool empty() { return false; }
    Extended number() const { return m_value; }
    void replace(const char* plainText, Extended value, CheckOutcome why)
    {
        m_value = value;
        m_checked.text = m_format.programNumber(plainText);
        m_checked.outcome = why;
    }
    CheckedText result() const { return m_checked; }

private:
    Extended m_value;
    CheckedText m_checked;
    const NumberFormat& m_format;
};

// The rules, written once for both kinds of field. A bound's text and value are the same number.

template <typename Field> void temperatureRules(Field& field)
{
    if (field.empty())
        field.replace("600", 600, CheckOutcome::Defaulted);
    if (field.number() < 149)
        field.replace("149", 149, CheckOutcome::RaisedToLower);
    if (field.number() > 1000)
        field.replace("1000", 1000, CheckOutcome::LoweredToUpper);
}

template <typename Field> void temperatureUnitRules(Field& field, std::optional<TemperatureUnit> unit)
{
    if (unit == TemperatureUnit::DegreesC && field.number() > 538)
        field.replace("538", 538, CheckOutcome::LoweredToUpper);
    if (unit == TemperatureUnit::DegreesF && field.number() < 300)
        field.replace("300", 300, CheckOutcome::RaisedToLower);
}

template <typename Field> void oxygenRules(Field& field, std::optional<FuelKind> fuel)
{
    if (field.empty())
        field.replace("14.0", 14, CheckOutcome::Defaulted);
    if (fuel == FuelKind::NaturalGas || fuel == FuelKind::LightOil) {
        if (field.number() < 0.2L)
            field.replace("0.2", 0.2L, CheckOutcome::RaisedToLower);
    } else if (fuel == FuelKind::HeavyOil || fuel == FuelKind::Coal) {
        if (field.number() < 0.4L)
            field.replace("0.4", 0.4L, CheckOutcome::RaisedToLower);
    }
    if (field.number() > 14)
        field.replace("14.00", 14, CheckOutcome::LoweredToUpper);
}

template <typename Field> void combustiblesRules(Field& field, std::optional<CombustiblesUnit> unit)
{
    const bool percent = unit == CombustiblesUnit::Percent;
    if (field.empty())
        field.replace(percent ? "1.00" : "10000", percent ? 1 : 10000, CheckOutcome::Defaulted);
    if (field.number() < 0)
        field.replace("0.00", 0, CheckOutcome::RaisedToLower);
    if (percent) {
        if (field.number() > 5)
            field.replace("5.00", 5, CheckOutcome::LoweredToUpper);
    } else if (field.number() > 50000) {
        field.replace("50000", 50000, CheckOutcome::LoweredToUpper);
    }
}

bool celsius(std::optional<TemperatureUnit> unit)
{
    return unit == TemperatureUnit::DegreesC;
}

template <typename Field> void airTemperatureRules(Field& field, std::optional<TemperatureUnit> unit)
{
    if (field.empty()) {
        if (celsius(unit))
            field.replace("15.6", 15.6L, CheckOutcome::Defaulted);
        else
            field.replace("60", 60, CheckOutcome::Defaulted);
    }
    if (field.number() < -40)
        field.replace("-40", -40, CheckOutcome::RaisedToLower);
    if (celsius(unit)) {
        if (field.number() > 204)
            field.replace("204", 204, CheckOutcome::LoweredToUpper);
    } else if (field.number() > 400) {
        field.replace("400", 400, CheckOutcome::LoweredToUpper);
    }
}

// A gas is measured or not: an empty field stays empty.
template <typename Field> void gasRules(Field& field)
{
    if (field.empty())
        return;
    if (field.number() < 0)
        field.replace("0", 0, CheckOutcome::RaisedToLower);
}

template <typename Field> void referenceOxygenRules(Field& field, std::optional<FuelKind> fuel)
{
    if (field.empty()) {
        if (fuel == FuelKind::Coal)
            field.replace("6", 6, CheckOutcome::Defaulted);
        else
            field.replace("3", 3, CheckOutcome::Defaulted);
    }
    if (field.number() < 0)
        field.replace("0", 0, CheckOutcome::RaisedToLower);
    if (field.number() > 20)
        field.replace("20", 20, CheckOutcome::LoweredToUpper);
}

} // namespace

CheckedText checkGas(std::string_view text, const NumberFormat& format)
{
    TextField field(text, format);
    gasRules(field);
    return field.result();
}

CheckedText checkReferenceOxygen(std::string_view text, std::optional<FuelKind> fuel, const NumberFormat& format)
{
    TextField field(text, format);
    referenceOxygenRules(field, fuel);
    return field.result();
}

std::string defaultReferenceOxygen(std::optional<FuelKind> fuel, const NumberFormat& format)
{
    return checkReferenceOxygen({}, fuel, format).text;
}

CheckedText boundGas(Extended value, const NumberFormat& format)
{
    NumberField field(value, format);
    gasRules(field);
    return field.result();
}

CheckedText checkFlueTemperature(std::string_view text, const NumberFormat& format)
{
    TextField field(text, format);
    temperatureRules(field);
    return field.result();
}

CheckedText checkTemperatureUnit(std::string_view temperatureText, std::optional<TemperatureUnit> unit,
                                 const NumberFormat& format)
{
    TextField field(temperatureText, format);
    temperatureUnitRules(field, unit);
    return field.result();
}

CheckedText checkOxygen(std::string_view text, std::optional<FuelKind> fuel, const NumberFormat& format)
{
    TextField field(text, format);
    oxygenRules(field, fuel);
    return field.result();
}

CheckedText checkCombustibles(std::string_view text, std::optional<CombustiblesUnit> unit, const NumberFormat& format)
{
    TextField field(text, format);
    combustiblesRules(field, unit);
    return field.result();
}

CheckedText checkAirTemperature(std::string_view text, std::optional<TemperatureUnit> unit, const NumberFormat& format)
{
    TextField field(text, format);
    airTemperatureRules(field, unit);
    return field.result();
}

std::string defaultAirTemperature(std::optional<TemperatureUnit> unit, const NumberFormat& format)
{
    return checkAirTemperature({}, unit, format).text;
}

bool isDefaultAirTemperature(std::string_view text, std::optional<TemperatureUnit> unit, const NumberFormat& format)
{
    const std::string fitted = defaultAirTemperature(unit, format);
    if (text == fitted)
        return true;
    try {
        return format.read(text) == format.read(fitted);
    } catch (const NumberTextError&) {
        return false;
    }
}

CheckedText boundFlueTemperature(Extended value, std::optional<TemperatureUnit> unit, const NumberFormat& format)
{
    NumberField field(value, format);
    temperatureRules(field);
    temperatureUnitRules(field, unit);
    return field.result();
}

CheckedText boundOxygen(Extended value, std::optional<FuelKind> fuel, const NumberFormat& format)
{
    NumberField field(value, format);
    oxygenRules(field, fuel);
    return field.result();
}

CheckedText boundCombustibles(Extended value, std::optional<CombustiblesUnit> unit, const NumberFormat& format)
{
    NumberField field(value, format);
    combustiblesRules(field, unit);
    return field.result();
}

CheckedText boundAirTemperature(Extended value, std::optional<TemperatureUnit> unit, const NumberFormat& format)
{
    NumberField field(value, format);
    airTemperatureRules(field, unit);
    return field.result();
}

} // namespace model
