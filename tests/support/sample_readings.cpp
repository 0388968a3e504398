/*
 * Fills a store by running each sample through a fresh calculator instead of storing typed-in
 * results. The temperature and oxygen of a table row go into the efficiency, the fixed boiler
 * figures are then set for the annual fuel cost, and the calculator's values become a reading. The
 * site and its boilers are added first, since a reading carries the id of its boiler.
 */
#include "tests/support/sample_readings.h"

#include "model/calculator.h"
#include "platform/numbertext.h"

namespace testing_support {

namespace {

// A natural gas reading at the given flue gas figures with the worked example's boiler data.
store::Reading sampleReading(const char* temperature, const char* oxygen, const char* label, const char* takenAt)
{
    model::Calculator c(platform::numberFormat());
    c.setText(model::Text::FlueGasTemperature, c.format().programNumber(temperature));
    c.setText(model::Text::PercentOxygen, c.format().programNumber(oxygen));
    c.calculateEfficiency();
    c.setText(model::Text::BoilerRating, "500");
    c.setText(model::Text::HoursOfOperation, "8000");
    c.setText(model::Text::FiringRate, "70");
    c.setText(model::Text::FuelCost, c.format().programNumber("5.00"));
    c.calculateAnnualFuelCost();
    store::Reading r;
    r.values = model::valuesOfCalculator(c);
    r.label = label;
    r.technician = "R. Ortiz";
    r.takenAt = takenAt;
    return r;
}

} // namespace

store::Id addSampleReadings(store::Store& store)
{
    store::Site site;
    site.name = "Northside School";
    site.client = "Northside School District";
    const store::Id siteId = store.addSite(site);
    // This boiler gets no readings here, so its id is not kept.
    store.findOrAddBoiler(siteId, "Boiler 1", "Natural Gas");
    const store::Id boilerId = store.findOrAddBoiler(siteId, "Boiler 2", "Natural Gas");
    // The rows run in time order; between the last two, on one day, oxygen falls from 10.00 to
    // 3.00 and the temperature from 600 to 540.
    const struct {
        const char* temperature;
        const char* oxygen;
        const char* label;
        const char* takenAt;
    } readings[] = {
        {"610", "9.50", "", "2026-10-02T09:12:00Z"},
        {"605", "9.80", "", "2026-10-30T10:40:00Z"},
        {"600", "10.00", "before", "2026-12-15T14:03:00Z"},
        {"540", "3.00", "after", "2026-12-15T16:20:00Z"},
    };
    for (const auto& r : readings) {
        store::Reading reading = sampleReading(r.temperature, r.oxygen, r.label, r.takenAt);
        // sampleReading does not know the boiler, so the id is set before the reading is stored.
        reading.boilerId = boilerId;
        store.addReading(reading);
    }
    return boilerId;
}

} // namespace testing_support
