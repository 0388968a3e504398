#pragma once

// A boiler's data as the store keeps it beside its readings, and the rule of a boiler new to the
// store: it takes the fuel and the Fuel Cost page's data of the first reading saved into it.

#include "model/kept_reading.h"

#include <optional>
#include <string>
#include <vector>

namespace model {

struct BoilerData {
    std::string fuel; // "Natural Gas"
    Number rating;
    std::string ratingUnit;
    Number hours;
    std::string period;
    Number firingRate;
    Number price;
    std::string priceUnit;
};

// The boiler data a reading's values give: the fuel, and the rating, hours, firing rate and price
// of its Fuel Cost page with their units. Empty where the reading has none.
BoilerData boilerDataOf(const std::vector<ReadingValue>& values);

// The data a boiler takes from a reading saved into it: the reading's, when the boiler has no
// rating, hours or price yet (it is new to the store); none when it keeps its own.
std::optional<BoilerData> dataTakenFrom(const BoilerData& boiler, const std::vector<ReadingValue>& values);

} // namespace model
