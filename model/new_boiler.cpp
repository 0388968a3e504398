#include "model/new_boiler.h"

#include "model/reading_values.h"

namespace model {

namespace {

Number numberOfValue(const ReadingValue* v)
{
    return v ? Number{v->shown, v->plain} : Number{};
}

std::string textOfValue(const ReadingValue* v, bool unit)
{
    return v ? (unit ? v->unit : v->shown) : std::string();
}

} // namespace

BoilerData boilerDataOf(const std::vector<ReadingValue>& values)
{
    const ReadingValue* rating = findValue(values, keyOf(Value::BoilerRating));
    const ReadingValue* hours = findValue(values, keyOf(Value::HoursOfOperation));
    const ReadingValue* price = findValue(values, keyOf(Value::FuelCost));
    BoilerData data;
    data.fuel = textOfValue(findValue(values, keyOf(Value::Fuel)), false);
    data.rating = numberOfValue(rating);
    data.ratingUnit = textOfValue(rating, true);
    data.hours = numberOfValue(hours);
    data.period = textOfValue(hours, true);
    data.firingRate = numberOfValue(findValue(values, keyOf(Value::FiringRate)));
    data.price = numberOfValue(price);
    data.priceUnit = textOfValue(price, true);
    return data;
}

std::optional<BoilerData> dataTakenFrom(const BoilerData& boiler, const std::vector<ReadingValue>& values)
{
    if (!boiler.rating.shown.empty() || !boiler.hours.shown.empty() || !boiler.price.shown.empty())
        return std::nullopt;
    BoilerData taken = boilerDataOf(values);
    taken.fuel = boiler.fuel; // the fuel it was made with stays
    return taken;
}

} // namespace model
