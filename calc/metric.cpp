#include "calc/metric.h"

#include "calc/annual_fuel.h"

namespace calc {

namespace {

constexpr Extended kThousand = 1000;

Extended steamPoundsPerHour(Extended rating, MetricRatingUnit unit)
{
    const Extended kilograms = unit == MetricRatingUnit::SteamTonnesPerHour ? rating * kThousand : rating;
    return kilograms / definition::kKilogramsPerPound;
}

} // namespace

Extended metricBoilerOutput(Extended rating, MetricRatingUnit unit)
{
    switch (unit) {
    case MetricRatingUnit::Kilowatts:
        return store(checkFinite(rating * kBtuPerHourPerKilowatt));
    case MetricRatingUnit::Megawatts:
        return store(checkFinite((rating * kThousand) * kBtuPerHourPerKilowatt));
    case MetricRatingUnit::SteamKilogramsPerHour:
    case MetricRatingUnit::SteamTonnesPerHour:
        return boilerOutput(checkFinite(steamPoundsPerHour(rating, unit)), RatingUnit::SteamPoundsPerHour);
    }
    throw FloatError(kInvalidOperation);
}

Extended metricUnitsPerChainUnit(FuelKind fuel, GasMeasure gas)
{
    switch (fuel) {
    case FuelKind::NaturalGas:
        return gas == GasMeasure::KilowattHours ? kKilowattHoursPerCubicFootOfGas : kCubicMetresPerCubicFoot;
    case FuelKind::LightOil:
    case FuelKind::HeavyOil:
        return definition::kLitresPerUsGallon;
    case FuelKind::Coal:
        return kTonnesPerTon;
    }
    throw FloatError(kInvalidOperation);
}

Extended metricUnitsPerUsPriceUnit(FuelKind fuel, GasMeasure gas)
{
    // Gas is priced per 1000 cubic feet, the other fuels per the unit they are counted in.
    const Extended perChainUnit = metricUnitsPerChainUnit(fuel, gas);
    return fuel == FuelKind::NaturalGas ? perChainUnit * kThousand : perChainUnit;
}

Extended metricConsumption(Extended chainConsumption, FuelKind fuel, GasMeasure gas)
{
    return store(checkFinite(chainConsumption * metricUnitsPerChainUnit(fuel, gas)));
}

Extended metricCost(Extended metricConsumption, Extended price)
{
    return checkFinite(metricConsumption * price);
}

MetricRating metricRatingOf(Extended rating, RatingUnit unit)
{
    switch (unit) {
    case RatingUnit::Horsepower:
        return {checkFinite(boilerOutput(rating, unit) / kBtuPerHourPerKilowatt), MetricRatingUnit::Kilowatts};
    case RatingUnit::SteamPoundsPerHour:
        return {checkFinite(rating * definition::kKilogramsPerPound), MetricRatingUnit::SteamKilogramsPerHour};
    case RatingUnit::BtuOutputPerHour:
        return {checkFinite(rating / kBtuPerHourPerKilowatt), MetricRatingUnit::Kilowatts};
    }
    throw FloatError(kInvalidOperation);
}

UsRating usRatingOf(Extended rating, MetricRatingUnit unit)
{
    switch (unit) {
    case MetricRatingUnit::Kilowatts:
        return {checkFinite(rating * kBtuPerHourPerKilowatt), RatingUnit::BtuOutputPerHour};
    case MetricRatingUnit::Megawatts:
        return {checkFinite((rating * kThousand) * kBtuPerHourPerKilowatt), RatingUnit::BtuOutputPerHour};
    case MetricRatingUnit::SteamKilogramsPerHour:
    case MetricRatingUnit::SteamTonnesPerHour:
        return {checkFinite(steamPoundsPerHour(rating, unit)), RatingUnit::SteamPoundsPerHour};
    }
    throw FloatError(kInvalidOperation);
}

} // namespace calc
