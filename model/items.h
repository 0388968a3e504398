#pragma once

#include "calc/kinds.h"
#include "model/units.h"

#include <array>
#include <optional>
#include <string_view>

// The item texts of the calculator's selectors and the unit texts that follow the fuel, each once
// for every front end. The order of a list is the order of its kind's values (calc/kinds.h).
namespace model::items {

inline constexpr std::array<const char*, 4> kFuels = {"Natural Gas", "Light Oil", "Heavy Oil", "Coal"};
inline constexpr std::array<const char*, 2> kTemperatureUnits = {"Degrees F", "Degrees C"};
inline constexpr std::array<const char*, 2> kCombustiblesUnits = {"Percent", "PPM"};
inline constexpr std::array<const char*, 2> kOxygenBases = {"Wet", "Dry"};
inline constexpr std::array<const char*, 3> kRatingUnits = {"Horsepower", "lbs. of Steam per Hour",
                                                            "BTU Output per Hour"};
inline constexpr std::array<const char*, 4> kMetricRatingUnits = {"kW", "MW", "kg of Steam per Hour",
                                                                  "t of Steam per Hour"};
inline constexpr std::array<const char*, 3> kPeriods = {"per Year", "per Month", "per Day"};

const char* fuelText(calc::FuelKind fuel);
const char* temperatureUnitText(calc::TemperatureUnit unit);
const char* combustiblesUnitText(calc::CombustiblesUnit unit);
const char* oxygenBasisText(calc::OxygenBasis basis);
const char* ratingUnitText(calc::RatingUnit unit);
const char* periodText(calc::OperationPeriod period);
const char* metricRatingUnitText(calc::MetricRatingUnit unit);

// The units of a fuel's price and of its consumption: "per 1000 cu. ft." and "cu. ft." for gas
// under US units, "per m³" and "m³" (or "per kWh" and "kWh") under metric ones.
const char* priceUnitText(calc::FuelKind fuel, const Units& units = {});
const char* consumptionUnitText(calc::FuelKind fuel, const Units& units = {});

// A selector item named by its text or a short form, case, blanks, dots, dashes and the degree sign
// aside ("natural gas", "gas", "Degrees C", "c", "°F", "ppm", "%", "Dry", "hp", "steam", "btu",
// "per month", "day").
std::optional<calc::FuelKind> parseFuel(std::string_view name);
std::optional<calc::TemperatureUnit> parseTemperatureUnit(std::string_view name);
std::optional<calc::CombustiblesUnit> parseCombustiblesUnit(std::string_view name);
std::optional<calc::OxygenBasis> parseOxygenBasis(std::string_view name);
std::optional<calc::RatingUnit> parseRatingUnit(std::string_view name);
// "kW", "MW", "kg of Steam per Hour", "t of Steam per Hour" and "kg/h", "t/h", "steam".
std::optional<calc::MetricRatingUnit> parseMetricRatingUnit(std::string_view name);
std::optional<calc::OperationPeriod> parsePeriod(std::string_view name);

} // namespace model::items
