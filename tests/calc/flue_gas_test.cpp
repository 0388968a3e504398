// The analyzer figures worked from the F-factors, against values worked by hand from the same
// factors (the F-factor table of EPA Method 19, 40 CFR Part 60 Appendix A-7, Table 19-2) and
// against the CO2 maxima that combustion analyzer handbooks print for each fuel.
#include "calc/flue_gas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using calc::Extended;
using calc::FuelKind;

// Worked by hand: V = Fd O2d / (20.9 - O2d), O2w = O2d (Fd + V) / (Fw + V),
// excess air = 100 O2d / (20.9 - O2d), CO2d = (Fc / Fd) 100 (20.9 - O2d) / 20.9.
struct Worked {
    FuelKind fuel;
    double dryOxygen, wetOxygen, excessAir, carbonDioxide;
};

const Worked kWorked[] = {
    {FuelKind::NaturalGas, 2, 1.6705, 10.582, 10.7977}, {FuelKind::NaturalGas, 3, 2.5277, 16.760, 10.2264},
    {FuelKind::NaturalGas, 6, 5.1925, 40.268, 8.5125},  {FuelKind::NaturalGas, 10, 8.9785, 91.743, 6.2272},
    {FuelKind::LightOil, 2, 1.7999, 10.582, 13.9730},   {FuelKind::LightOil, 3, 2.7142, 16.760, 13.2336},
    {FuelKind::LightOil, 6, 5.5164, 40.268, 11.0157},   {FuelKind::LightOil, 10, 9.3974, 91.743, 8.0585},
    {FuelKind::HeavyOil, 2, 1.7999, 10.582, 13.9730},   {FuelKind::HeavyOil, 10, 9.3974, 91.743, 8.0585},
    {FuelKind::Coal, 2, 1.8527, 10.582, 16.6437},       {FuelKind::Coal, 3, 2.7899, 16.760, 15.7631},
    {FuelKind::Coal, 6, 5.6460, 40.268, 13.1212},       {FuelKind::Coal, 10, 9.5615, 91.743, 9.5987},
};

TEST(FlueGas, figures_match_the_hand_worked_table_for_every_fuel)
{
    for (const Worked& w : kWorked) {
        SCOPED_TRACE(testing::Message() << "fuel " << static_cast<int>(w.fuel) << ", " << w.dryOxygen << " % dry");
        EXPECT_NEAR(static_cast<double>(calc::wetOxygenFromDry(w.fuel, w.dryOxygen)), w.wetOxygen, 5e-5);
        EXPECT_NEAR(static_cast<double>(calc::excessAirPct(w.dryOxygen)), w.excessAir, 5e-4);
        EXPECT_NEAR(static_cast<double>(calc::dryCarbonDioxidePct(w.fuel, w.dryOxygen)), w.carbonDioxide, 5e-5);
    }
}

// Analyzer handbooks: natural gas at 3 % dry oxygen is 16.8 % excess air (lambda 1.168) and about
// 10.2 % CO2, of a maximum of 11.7 to 12.0 %; fuel oil No. 2 15.4 to 15.6 %; bituminous coal 18.2
// to 18.6 %.
TEST(FlueGas, natural_gas_at_three_percent_reads_as_the_analyzer_tables)
{
    EXPECT_NEAR(static_cast<double>(calc::excessAirPct(3)), 16.8, 0.05);
    EXPECT_NEAR(static_cast<double>(calc::dryCarbonDioxidePct(FuelKind::NaturalGas, 3)), 10.2, 0.05);
    const struct {
        FuelKind fuel;
        double low, high;
    } maxima[] = {{FuelKind::NaturalGas, 11.7, 12.0}, {FuelKind::LightOil, 15.4, 15.6}, {FuelKind::Coal, 18.2, 18.6}};
    for (const auto& m : maxima) {
        const auto maximum = static_cast<double>(calc::maximumCarbonDioxidePct(m.fuel));
        EXPECT_GE(maximum, m.low) << static_cast<int>(m.fuel);
        EXPECT_LE(maximum, m.high) << static_cast<int>(m.fuel);
    }
    EXPECT_NEAR(static_cast<double>(calc::wetOxygenFromDry(FuelKind::NaturalGas, 3)), 2.53, 0.005);
}

TEST(FlueGas, dry_and_wet_convert_into_each_other_over_the_pages_range)
{
    for (const FuelKind fuel : {FuelKind::NaturalGas, FuelKind::LightOil, FuelKind::HeavyOil, FuelKind::Coal}) {
        for (Extended dry = 0.2L; dry <= 14; dry += 0.05L) {
            const Extended wet = calc::wetOxygenFromDry(fuel, dry);
            EXPECT_LT(wet, dry);
            EXPECT_NEAR(static_cast<double>(calc::dryOxygenFromWet(fuel, wet)), static_cast<double>(dry), 1e-9);
        }
        EXPECT_EQ(calc::wetOxygenFromDry(fuel, 0), 0);
    }
}

TEST(FlueGas, air_free_scales_by_the_excess_air)
{
    EXPECT_NEAR(static_cast<double>(calc::airFree(100, 3)), 116.760, 5e-4);
    EXPECT_EQ(calc::airFree(250, 0), 250);
    EXPECT_NEAR(static_cast<double>(calc::airFree(100, 10)), 191.743, 5e-4);
}

// Worked by hand for coal at 3 % read: wet, O2d = 20.9 Fw 3 / (20.9 Fd + 3 (Fw - Fd)) = 3.22312 %,
// 18.2335 % excess air and 15.5666 % CO2; dry, the table's row above.
TEST(FlueGas, a_wet_reading_reaches_the_efficiency_as_typed_and_a_dry_one_converted)
{
    const Extended typed = calc::store(3.0L);
    const calc::FlueGasFigures wet = calc::flueGasFigures(FuelKind::Coal, typed, calc::OxygenBasis::Wet);
    EXPECT_EQ(wet.wetOxygenPct, typed);
    EXPECT_NEAR(static_cast<double>(wet.dryOxygenPct), 3.223121, 5e-7);
    EXPECT_NEAR(static_cast<double>(wet.excessAirPct), 18.23354, 5e-5);
    EXPECT_NEAR(static_cast<double>(wet.dryCarbonDioxidePct), 15.56657, 5e-5);

    const calc::FlueGasFigures dry = calc::flueGasFigures(FuelKind::Coal, typed, calc::OxygenBasis::Dry);
    EXPECT_EQ(dry.dryOxygenPct, typed);
    EXPECT_NEAR(static_cast<double>(dry.wetOxygenPct), 2.789887, 5e-7);
    EXPECT_NEAR(static_cast<double>(dry.excessAirPct), 16.75978, 5e-5);
    EXPECT_NEAR(static_cast<double>(dry.dryCarbonDioxidePct), 15.76306, 5e-5);

    // The efficiency takes the wet reading: as typed, or the dry one converted.
    EXPECT_EQ(calc::wetOxygenOf(FuelKind::Coal, typed, calc::OxygenBasis::Wet), typed);
    EXPECT_EQ(calc::wetOxygenOf(FuelKind::Coal, typed, calc::OxygenBasis::Dry), dry.wetOxygenPct);
}

} // namespace
