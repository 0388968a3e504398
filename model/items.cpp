#include "model/items.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace model::items {

namespace {

constexpr std::array<const char*, 4> kPriceUnits = {"per 1000 cu. ft.", "per Gallon", "per Gallon", "per Ton"};
constexpr std::array<const char*, 4> kConsumptionUnits = {"cu. ft.", "Gallons", "Gallons", "Tons"};
constexpr std::array<const char*, 4> kMetricPriceUnits = {"per m³", "per Litre", "per Litre", "per Tonne"};
constexpr std::array<const char*, 4> kMetricConsumptionUnits = {"m³", "Litres", "Litres", "Tonnes"};
constexpr const char* kGasEnergyPriceUnit = "per kWh";
constexpr const char* kGasEnergyUnit = "kWh";

template <typename Kind, size_t N> const char* itemText(const std::array<const char*, N>& items, Kind kind)
{
    return items.at(static_cast<size_t>(kind));
}

// Lower case, with blanks, dots, dashes, underscores and the degree sign left out.
std::string squeezed(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xB0) {
            ++i; // the degree sign in UTF-8
            continue;
        }
        if (c == 0xB0 || c == ' ' || c == '.' || c == '-' || c == '_' || c == '\t')
            continue;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); // ASCII only: no locale
    }
    return out;
}

template <typename Kind>
std::optional<Kind> lookUp(std::string_view name, std::initializer_list<std::pair<const char*, Kind>> names)
{
    const std::string key = squeezed(name);
    for (const auto& [alias, kind] : names) {
        if (key == alias)
            return kind;
    }
    return std::nullopt;
}

} // namespace

const char* fuelText(calc::FuelKind fuel)
{
    return itemText(kFuels, fuel);
}
const char* temperatureUnitText(calc::TemperatureUnit unit)
{
    return itemText(kTemperatureUnits, unit);
}
const char* combustiblesUnitText(calc::CombustiblesUnit unit)
{
    return itemText(kCombustiblesUnits, unit);
}
const char* oxygenBasisText(calc::OxygenBasis basis)
{
    return itemText(kOxygenBases, basis);
}
const char* ratingUnitText(calc::RatingUnit unit)
{
    return itemText(kRatingUnits, unit);
}
const char* periodText(calc::OperationPeriod period)
{
    return itemText(kPeriods, period);
}
const char* metricRatingUnitText(calc::MetricRatingUnit unit)
{
    return itemText(kMetricRatingUnits, unit);
}
const char* priceUnitText(calc::FuelKind fuel, const Units& units)
{
    if (!units.metric())
        return itemText(kPriceUnits, fuel);
    if (fuel == calc::FuelKind::NaturalGas && units.gas == calc::GasMeasure::KilowattHours)
        return kGasEnergyPriceUnit;
    return itemText(kMetricPriceUnits, fuel);
}
const char* consumptionUnitText(calc::FuelKind fuel, const Units& units)
{
    if (!units.metric())
        return itemText(kConsumptionUnits, fuel);
    if (fuel == calc::FuelKind::NaturalGas && units.gas == calc::GasMeasure::KilowattHours)
        return kGasEnergyUnit;
    return itemText(kMetricConsumptionUnits, fuel);
}

std::optional<calc::FuelKind> parseFuel(std::string_view name)
{
    using calc::FuelKind;
    return lookUp<FuelKind>(name, {{"naturalgas", FuelKind::NaturalGas},
                                   {"gas", FuelKind::NaturalGas},
                                   {"ng", FuelKind::NaturalGas},
                                   {"lightoil", FuelKind::LightOil},
                                   {"heavyoil", FuelKind::HeavyOil},
                                   {"coal", FuelKind::Coal}});
}

std::optional<calc::TemperatureUnit> parseTemperatureUnit(std::string_view name)
{
    using calc::TemperatureUnit;
    return lookUp<TemperatureUnit>(name, {{"degreesf", TemperatureUnit::DegreesF},
                                          {"degf", TemperatureUnit::DegreesF},
                                          {"f", TemperatureUnit::DegreesF},
                                          {"fahrenheit", TemperatureUnit::DegreesF},
                                          {"degreesc", TemperatureUnit::DegreesC},
                                          {"degc", TemperatureUnit::DegreesC},
                                          {"c", TemperatureUnit::DegreesC},
                                          {"celsius", TemperatureUnit::DegreesC}});
}

std::optional<calc::CombustiblesUnit> parseCombustiblesUnit(std::string_view name)
{
    using calc::CombustiblesUnit;
    return lookUp<CombustiblesUnit>(name, {{"percent", CombustiblesUnit::Percent},
                                           {"%", CombustiblesUnit::Percent},
                                           {"pct", CombustiblesUnit::Percent},
                                           {"ppm", CombustiblesUnit::Ppm}});
}

std::optional<calc::OxygenBasis> parseOxygenBasis(std::string_view name)
{
    using calc::OxygenBasis;
    return lookUp<OxygenBasis>(name, {{"wet", OxygenBasis::Wet}, {"dry", OxygenBasis::Dry}});
}

std::optional<calc::RatingUnit> parseRatingUnit(std::string_view name)
{
    using calc::RatingUnit;
    return lookUp<RatingUnit>(name, {{"horsepower", RatingUnit::Horsepower},
                                     {"hp", RatingUnit::Horsepower},
                                     {"bhp", RatingUnit::Horsepower},
                                     {"lbsofsteamperhour", RatingUnit::SteamPoundsPerHour},
                                     {"steam", RatingUnit::SteamPoundsPerHour},
                                     {"lb/h", RatingUnit::SteamPoundsPerHour},
                                     {"btuoutputperhour", RatingUnit::BtuOutputPerHour},
                                     {"btu", RatingUnit::BtuOutputPerHour},
                                     {"btu/h", RatingUnit::BtuOutputPerHour}});
}

std::optional<calc::MetricRatingUnit> parseMetricRatingUnit(std::string_view name)
{
    using calc::MetricRatingUnit;
    return lookUp<MetricRatingUnit>(name, {{"kw", MetricRatingUnit::Kilowatts},
                                           {"kilowatts", MetricRatingUnit::Kilowatts},
                                           {"mw", MetricRatingUnit::Megawatts},
                                           {"megawatts", MetricRatingUnit::Megawatts},
                                           {"kgofsteamperhour", MetricRatingUnit::SteamKilogramsPerHour},
                                           {"kg/h", MetricRatingUnit::SteamKilogramsPerHour},
                                           {"steam", MetricRatingUnit::SteamKilogramsPerHour},
                                           {"tofsteamperhour", MetricRatingUnit::SteamTonnesPerHour},
                                           {"t/h", MetricRatingUnit::SteamTonnesPerHour}});
}

std::optional<calc::OperationPeriod> parsePeriod(std::string_view name)
{
    using calc::OperationPeriod;
    return lookUp<OperationPeriod>(name, {{"peryear", OperationPeriod::PerYear},
                                          {"year", OperationPeriod::PerYear},
                                          {"permonth", OperationPeriod::PerMonth},
                                          {"month", OperationPeriod::PerMonth},
                                          {"perday", OperationPeriod::PerDay},
                                          {"day", OperationPeriod::PerDay}});
}

} // namespace model::items
