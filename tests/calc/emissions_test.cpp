// What an analyzer prints for a permit or an inspection, held against published worked examples
// where they exist and against hand arithmetic, shown beside each expectation, where none was found.
// Every figure is compared at the digits the program shows it with, rounded exactly.
#include "calc/decimal.h"
#include "calc/emissions.h"
#include "calc/flue_gas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using calc::Extended;
using calc::FuelKind;
using calc::Gas;

std::string shown(Extended value, int decimals)
{
    return calc::formatFixed(value, 15, decimals);
}

// EPA Method 19 (40 CFR Part 60, Appendix A-7): equation 19-1 with an O2 diluent on the dry basis,
// E = C K Fd 20.9 / (20.9 - %O2d), K from its Table 19-1. The inputs and results are those of a
// published continuous-emissions-monitoring example calculation sheet for an oil-fired source: O2
// 4.2 % dry; NOx 43.2, CO 55.0 and SO2 1.5 ppm dry; Fd 8991 dscf/MMBtu worked from the fuel's
// analysis; published NOx 0.0580, CO 0.045 and SO2 0.003 lb/MMBtu, each to its printed digits.
TEST(Emissions, method_19_rates_agree_with_the_published_example_calculation)
{
    const struct {
        Gas gas;
        Extended ppm;
        int decimals;
        const char* published;
    } rows[] = {
        {Gas::NitrogenOxides, 43.2L, 4, "0.0580"},
        {Gas::CarbonMonoxide, 55.0L, 3, "0.045"},
        {Gas::SulfurDioxide, 1.5L, 3, "0.003"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.published);
        EXPECT_EQ(shown(calc::poundsPerMillionBtu(row.ppm, row.gas, 8991, 4.2L), row.decimals), row.published);
    }
}

// The same reading with the fuel's F-factor from Method 19's Table 19-2 (oil, 9190), which the
// program takes for both oils. No published result uses the table's factor for this reading; by hand:
// 43.2 x 1.194e-7 = 5.15808e-6; x 9190 = 0.04740276; x 20.9 / 16.7 (1.2514970) = 0.0593244.
TEST(Emissions, method_19_takes_the_fuels_dry_f_factor_from_the_table_the_oxygen_basis_uses)
{
    EXPECT_EQ(shown(calc::poundsPerMillionBtu(43.2L, Gas::NitrogenOxides, FuelKind::LightOil, 4.2L), 4), "0.0593");
    EXPECT_EQ(calc::poundsPerMillionBtu(43.2L, Gas::NitrogenOxides, FuelKind::HeavyOil, 4.2L),
              calc::poundsPerMillionBtu(43.2L, Gas::NitrogenOxides, calc::fFactorsOf(FuelKind::HeavyOil).dry, 4.2L));
}

// Chimney-sweep training material on converting CO for the ordinance's limits (dry gas at 273.15 K
// and 101.325 kPa, CO's standard density 1.251 kg/m³, about 28.010 / 22.414): 640 ppm is published as
// 800.64 mg/m³ (0.80 g/m³), and the 400 mg/m³ limit of pellet and coal boilers as 320 ppm. At the
// whole mg/m³ the program shows: 640 x 28.010 / 22.414 = 799.79 -> 800; 320 -> 399.89 -> 400.
TEST(Emissions, milligrams_per_cubic_metre_agree_with_the_chimney_sweep_conversions)
{
    EXPECT_EQ(shown(calc::milligramsPerCubicMetre(640, Gas::CarbonMonoxide), 0), "800");
    EXPECT_EQ(shown(calc::milligramsPerCubicMetre(320, Gas::CarbonMonoxide), 0), "400");
}

// Analyzer makers' application notes on oxygen referencing give the rule, C_ref = C (21 - O2ref) /
// (21 - O2meas), with the reference of the fuel's rule (3 % gas and oil, 6 % solid fuels); no
// published result with these inputs was found, so each expectation is worked by hand:
//   CO 100 ppm at 8 % to 3 %: 100 x 18 / 13 = 138.46 -> 138; mg/m³ 138.46 x 28.010 / 22.414 = 173.03
//   NOx 60 ppm at 5 % to 3 %: 60 x 18 / 16 = 67.5 exactly -> 68 (a half, away from zero);
//       mg/m³ 67.5 x 46.006 / 22.414 = 138.55 -> 139
//   SO2 200 ppm at 9 % to 6 % (coal): 200 x 15 / 12 = 250; mg/m³ 250 x 64.064 / 22.414 = 714.55 -> 715
TEST(Emissions, a_gas_at_the_reference_oxygen_is_worked_by_the_rules_21)
{
    const struct {
        Gas gas;
        Extended ppm, dryOxygen, reference;
        const char* atReference;
        const char* milligrams;
    } rows[] = {
        {Gas::CarbonMonoxide, 100, 8, 3, "138", "173"},
        {Gas::NitrogenOxides, 60, 5, 3, "68", "139"},
        {Gas::SulfurDioxide, 200, 9, 6, "250", "715"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.atReference);
        const Extended corrected = calc::atReferenceOxygen(row.ppm, row.dryOxygen, row.reference);
        EXPECT_EQ(shown(corrected, 0), row.atReference);
        EXPECT_EQ(shown(calc::milligramsPerCubicMetre(corrected, row.gas), 0), row.milligrams);
    }
    EXPECT_EQ(calc::defaultReferenceOxygenPct(FuelKind::NaturalGas), 3);
    EXPECT_EQ(calc::defaultReferenceOxygenPct(FuelKind::LightOil), 3);
    EXPECT_EQ(calc::defaultReferenceOxygenPct(FuelKind::HeavyOil), 3);
    EXPECT_EQ(calc::defaultReferenceOxygenPct(FuelKind::Coal), 6);
}

// The air ratio keeps the 20.9 of the excess air the Efficiency page shows: at 3 % dry,
// 20.9 / 17.9 = 1.1676 -> 1.17, one more than its 16.8 % excess air.
TEST(Emissions, the_air_ratio_matches_the_excess_air)
{
    EXPECT_EQ(shown(calc::airRatio(3), 2), "1.17");
    for (const Extended oxygen : {0.5L, 3.0L, 7.25L, 14.0L})
        EXPECT_NEAR(static_cast<double>(calc::airRatio(oxygen) - 1 - calc::excessAirPct(oxygen) / 100), 0, 1e-9);
}

// Chimney-sweep training material gives the Siegert formula with O2, qA = (tA - tL) (A2 / (21 - O2) + B),
// and its coefficients (natural gas A2 0.66, B 0.009; heating oil EL 0.68, 0.007); no published
// worked result was found, so by hand:
//   natural gas, 150 °C flue gas, 20 °C air, 3 % O2: 130 x (0.66 / 18 + 0.009) = 5.9367 -> 5.9, net 94.1
//   light oil, 180 °C, 20 °C, 4 % O2: 160 x (0.68 / 17 + 0.007) = 7.52 -> 7.5, net 92.48 -> 92.5
//   natural gas, 200 °C, 15 °C, 6.5 % O2: 185 x (0.66 / 14.5 + 0.009) = 10.0856 -> 10.1, net 89.9
TEST(Emissions, the_flue_gas_loss_follows_the_siegert_formula_for_gas_and_light_oil)
{
    const struct {
        FuelKind fuel;
        Extended flue, air, oxygen;
        const char* loss;
        const char* net;
    } rows[] = {
        {FuelKind::NaturalGas, 150, 20, 3, "5.9", "94.1"},
        {FuelKind::LightOil, 180, 20, 4, "7.5", "92.5"},
        {FuelKind::NaturalGas, 200, 15, 6.5L, "10.1", "89.9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.loss);
        const auto loss = calc::flueGasLossPct(row.fuel, row.flue, row.air, row.oxygen);
        ASSERT_TRUE(loss);
        EXPECT_EQ(shown(*loss, 1), row.loss);
        EXPECT_EQ(shown(calc::netEfficiencyPct(*loss), 1), row.net);
    }
    // The ordinance's heavy oil and solid fuel rows are not in this form.
    EXPECT_FALSE(calc::flueGasLossPct(FuelKind::HeavyOil, 180, 20, 4));
    EXPECT_FALSE(calc::flueGasLossPct(FuelKind::Coal, 180, 20, 4));
}

// The ordinance's limits by rated output: 4 to 25 kW 11 %, over 25 to 50 kW 10 %, over 50 kW 9 %.
TEST(Emissions, the_legal_limit_of_the_loss_follows_the_boilers_output)
{
    EXPECT_FALSE(calc::flueGasLossLimitPct(3.9L));
    const struct {
        Extended kw, limit;
    } rows[] = {{4, 11}, {25, 11}, {25.1L, 10}, {50, 10}, {50.1L, 9}, {5000, 9}};
    for (const auto& row : rows) {
        const auto limit = calc::flueGasLossLimitPct(row.kw);
        ASSERT_TRUE(limit) << static_cast<double>(row.kw);
        EXPECT_EQ(*limit, row.limit) << static_cast<double>(row.kw);
    }
}

} // namespace
