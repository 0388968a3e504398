/*
 * Turns a boiler's rating into yearly fuel use and cost through small functions without shared
 * state, which computeAnnualFuel runs in order, each result feeding a later step. The steps up to
 * the yearly consumption pass their result through store, so the next one starts from the stored
 * working real and not from the wider intermediate. The cost is only checked with checkFinite. A
 * unit, fuel or period outside the listed enumerators throws FloatError.
 */
#include "calc/annual_fuel.h"

namespace calc {

namespace {

// Factors written as 1/n are multiplications by the nearest extended value of the fraction.
constexpr Extended kBtuPerBoilerHorsepower = 33475;
constexpr Extended kPerThousand = 1.0L / 1000;
constexpr Extended kBtuPerThousandPoundsOfSteam = 970000;
constexpr Extended kPerHundred = 1.0L / 100;
constexpr Extended kPerLightOilGallonBtu = 1.0L / 140000;
constexpr Extended kPerHeavyOilGallonBtu = 1.0L / 150000;
constexpr Extended kPerCoalPoundBtu = 1.0L / 12860;
constexpr Extended kTonsPerPound = 1.0L / 2000;
constexpr Extended kMonthsPerYear = 12;
constexpr Extended kDaysPerYear = 365;

} // namespace

Extended boilerOutput(Extended rating, RatingUnit ratingUnit)
{
    switch (ratingUnit) {
    case RatingUnit::Horsepower:
        return store(rating * kBtuPerBoilerHorsepower);
    case RatingUnit::SteamPoundsPerHour:
        // The rating is scaled to thousands of pounds first: 10,000 lb/h gives 10 * 970000 =
        // 9,700,000 Btu/h. Regrouping the factors could change the last bits of the result.
        return store((rating * kPerThousand) * kBtuPerThousandPoundsOfSteam);
    case RatingUnit::BtuOutputPerHour:
        return store(rating);
    }
    throw FloatError(kInvalidOperation);
}

Extended heatInput(Extended outputBtuPerHour, Extended efficiencyPercent)
{
    // The percentage becomes a fraction before dividing: 3,347,500 Btu/h of output (100
    // horsepower) at 82.5 % needs 3,347,500 / 0.825, about 4,057,576 Btu/h.
    return store(divide(outputBtuPerHour, efficiencyPercent * kPerHundred));
}

Extended hourlyFuel(Extended heatInputBtuPerHour, FuelKind fuel)
{
    switch (fuel) {
    case FuelKind::NaturalGas:
        return store(heatInputBtuPerHour * kPerThousand);
    case FuelKind::LightOil:
        return store(heatInputBtuPerHour * kPerLightOilGallonBtu);
    case FuelKind::HeavyOil:
        return store(heatInputBtuPerHour * kPerHeavyOilGallonBtu);
    case FuelKind::Coal:
        return store(heatInputBtuPerHour * kPerCoalPoundBtu);
    }
    throw FloatError(kInvalidOperation);
}

Extended annualHours(Extended hours, OperationPeriod period)
{
    switch (period) {
    case OperationPeriod::PerYear:
        return store(hours);
    case OperationPeriod::PerMonth:
        return store(hours * kMonthsPerYear);
    case OperationPeriod::PerDay:
        return store(hours * kDaysPerYear);
    }
    throw FloatError(kInvalidOperation);
}

Extended annualConsumption(Extended hoursPerYear, Extended fuelPerHour, Extended firingRatePercent, FuelKind fuel)
{
    // The product is checked before the coal conversion and the store. For 8760 hours at 4057.576
    // cu. ft. an hour and a 75 % firing rate it is about 26,658,273 cu. ft.
    Extended consumption = checkFinite((hoursPerYear * fuelPerHour) * (firingRatePercent * kPerHundred));
    if (fuel == FuelKind::Coal)
        consumption = consumption * kTonsPerPound;
    return store(consumption);
}

Extended annualCost(Extended consumptionPerYear, Extended price, FuelKind fuel)
{
    // Gas is priced per thousand cubic feet, the other fuels per unit of consumption (gallon or
    // ton). At a price of 5, 26,658,273 cu. ft. cost about 133,291.
    if (fuel == FuelKind::NaturalGas)
        return checkFinite((consumptionPerYear * kPerThousand) * price);
    return checkFinite(consumptionPerYear * price);
}

AnnualFuelResult computeAnnualFuel(FuelKind fuel, Extended rating, RatingUnit ratingUnit, Extended efficiencyPercent,
                                   Extended hours, OperationPeriod period, Extended firingRatePercent, Extended price)
{
    AnnualFuelResult r;
    r.outputBtuPerHour = boilerOutput(rating, ratingUnit);
    r.heatInputBtuPerHour = heatInput(r.outputBtuPerHour, efficiencyPercent);
    r.fuelPerHour = hourlyFuel(r.heatInputBtuPerHour, fuel);
    r.hoursPerYear = annualHours(hours, period);
    r.consumptionPerYear = annualConsumption(r.hoursPerYear, r.fuelPerHour, firingRatePercent, fuel);
    r.costPerYear = annualCost(r.consumptionPerYear, price, fuel);
    return r;
}

} // namespace calc
