// The oxygen basis in the command line's flows: a dry reading reaches the efficiency as the wet
// oxygen of the same flue gas, and every flow with readings writes the excess air, the dry CO2 and
// the air-free combustibles beside its efficiency.
#include "cli/run.h"

#include "model/items.h"
#include "model/number_format.h"

#include "calc/decimal.h"
#include "calc/flue_gas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using calc::CombustiblesUnit;
using calc::FuelKind;
using calc::OxygenBasis;

namespace {

const model::NumberFormat& locale(const char* name = "C")
{
    return *model::findNamedFormat(name);
}

cli::Readings readingsAt(FuelKind fuel, const std::string& oxygen, OxygenBasis basis,
                         CombustiblesUnit unit = CombustiblesUnit::Ppm, const std::string& combustibles = "200")
{
    cli::Readings r;
    r.fuel = fuel;
    r.oxygen = oxygen;
    r.oxygenBasis = basis;
    r.combustibles = combustibles;
    r.combustiblesUnit = unit;
    return r;
}

std::string textOf(const cli::Printout& result, const char* key)
{
    const model::TableRow* row = result.find(key);
    return row ? row->value : "(none)";
}

std::vector<std::string> keysOf(const cli::Printout& result)
{
    std::vector<std::string> keys;
    for (const model::TableRow& row : result.rows)
        keys.push_back(row.key);
    return keys;
}

cli::BoilerData aBoiler()
{
    cli::BoilerData b;
    b.rating = "500";
    b.hours = "8000";
    b.firingRate = "60";
    b.price = "8";
    return b;
}

} // namespace

TEST(FlueGasFlow, a_dry_reading_has_the_efficiency_of_the_same_gas_read_wet)
{
    // The wet oxygen of each dry reading, worked by hand from the fuel's F-factors and rounded to
    // hundredths: O2w = O2d (Fd + V) / (Fw + V) with V = Fd O2d / (20.9 - O2d).
    struct Case {
        FuelKind fuel;
        const char* dry;
        const char* wet;
    };
    const Case cases[] = {
        {FuelKind::NaturalGas, "3.00", "2.53"},
        {FuelKind::LightOil, "3.00", "2.71"},
        {FuelKind::HeavyOil, "5.00", "4.57"},
        {FuelKind::Coal, "4.00", "3.73"},
    };
    for (const Case& c : cases) {
        const std::string name = model::items::fuelText(c.fuel);
        const calc::Extended wet = calc::wetOxygenFromDry(c.fuel, model::NumberFormat{}.read(c.dry));
        ASSERT_EQ(calc::formatFixed(wet, 15, 2), c.wet) << name;

        const auto efficiency = [&](const char* oxygen, OxygenBasis basis) {
            return textOf(cli::runEfficiency(readingsAt(c.fuel, oxygen, basis), locale()), "efficiency");
        };
        EXPECT_EQ(efficiency(c.dry, OxygenBasis::Dry), efficiency(c.wet, OxygenBasis::Wet)) << name;
        // The same text read as wet is another flue gas: the basis has to reach the efficiency.
        EXPECT_NE(efficiency(c.dry, OxygenBasis::Dry), efficiency(c.dry, OxygenBasis::Wet)) << name;

        // The What If's desired oxygen on its own basis.
        cli::DesiredReadings desired;
        desired.oxygen = c.dry;
        desired.oxygenBasis = OxygenBasis::Dry;
        const cli::Printout whatIf =
            cli::runWhatIf(readingsAt(c.fuel, c.wet, OxygenBasis::Wet), aBoiler(), desired, locale());
        ASSERT_FALSE(whatIf.error) << name << ": " << *whatIf.error;
        EXPECT_EQ(textOf(whatIf, "newEfficiency"), textOf(whatIf, "efficiency")) << name;
    }
}

TEST(FlueGasFlow, the_figures_beside_the_efficiency_as_worked_by_hand)
{
    // Natural gas (Fd 8710, Fc 1040): excess air O2d / (20.9 - O2d); CO2 11.94 % (20.9 - O2d) / 20.9;
    // air-free ppm 20.9 / (20.9 - O2d). At 3.00 dry: 16.76 %, 10.22 %, 200 ppm -> 233.5. At 2.53 wet
    // the dry oxygen is 3.003. At 14 dry: 202.9 %, 3.94 %, 50000 ppm -> 151449 (never grouped).
    // Coal (Fd 9780, Fc 1800) at 4.00 dry: 23.67 %, 18.40 % * 16.9 / 20.9 = 14.88 %.
    struct Case {
        const char* name;
        FuelKind fuel;
        const char* oxygen;
        OxygenBasis basis;
        CombustiblesUnit unit;
        const char* combustibles;
        const char* locale;
        const char* excessAir;
        const char* carbonDioxide;
        const char* airFree; // "(none)" when not written
    };
    const Case cases[] = {
        {"gas dry ppm", FuelKind::NaturalGas, "3.00", OxygenBasis::Dry, CombustiblesUnit::Ppm, "200", "C", "16.8",
         "10.2", "234"},
        {"gas dry percent", FuelKind::NaturalGas, "3.00", OxygenBasis::Dry, CombustiblesUnit::Percent, "0.02", "C",
         "16.8", "10.2", "(none)"},
        {"gas wet ppm", FuelKind::NaturalGas, "2.53", OxygenBasis::Wet, CombustiblesUnit::Ppm, "200", "C", "16.8",
         "10.2", "234"},
        {"gas dry decimal comma", FuelKind::NaturalGas, "3,00", OxygenBasis::Dry, CombustiblesUnit::Ppm, "200", "de_DE",
         "16,8", "10,2", "234"},
        {"gas dry high", FuelKind::NaturalGas, "14", OxygenBasis::Dry, CombustiblesUnit::Ppm, "50000", "en_US", "202.9",
         "3.9", "151449"},
        {"coal dry", FuelKind::Coal, "4.00", OxygenBasis::Dry, CombustiblesUnit::Ppm, "0", "C", "23.7", "14.9", "0"},
    };
    for (const Case& c : cases) {
        const cli::Printout result =
            cli::runEfficiency(readingsAt(c.fuel, c.oxygen, c.basis, c.unit, c.combustibles), locale(c.locale));
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        EXPECT_TRUE(result.notes.empty()) << c.name;
        EXPECT_EQ(textOf(result, "excessAir"), c.excessAir) << c.name;
        EXPECT_EQ(textOf(result, "carbonDioxide"), c.carbonDioxide) << c.name;
        EXPECT_EQ(textOf(result, "airFreeCombustibles"), c.airFree) << c.name;
        EXPECT_EQ(textOf(result, "oxygenBasis"), c.basis == OxygenBasis::Dry ? "Dry" : "Wet") << c.name;
    }
}

TEST(FlueGasFlow, captions_units_and_order_of_the_written_texts)
{
    const cli::Printout efficiency =
        cli::runEfficiency(readingsAt(FuelKind::NaturalGas, "3.00", OxygenBasis::Dry), locale());
    EXPECT_EQ(keysOf(efficiency),
              (std::vector<std::string>{"fuel", "flueGasTemperature", "percentOxygen", "oxygenBasis", "combustibles",
                                        "efficiency", "excessAir", "carbonDioxide", "airFreeCombustibles"}));
    struct Expected {
        const char* key;
        const char* caption;
        const char* unit;
    };
    for (const Expected& e : {Expected{"oxygenBasis", "Oxygen Basis", ""}, Expected{"excessAir", "Excess Air", "%"},
                              Expected{"carbonDioxide", "CO2 (dry)", "%"},
                              Expected{"airFreeCombustibles", "Air-free Combustibles", "PPM"}}) {
        const model::TableRow* row = efficiency.find(e.key);
        ASSERT_NE(row, nullptr) << e.key;
        EXPECT_EQ(std::string(row->item), e.caption) << e.key;
        EXPECT_EQ(row->unit, e.unit) << e.key;
    }

    cli::DesiredReadings desired;
    desired.oxygen = "4.00";
    const cli::Printout whatIf =
        cli::runWhatIf(readingsAt(FuelKind::NaturalGas, "3.00", OxygenBasis::Dry), aBoiler(), desired, locale());
    ASSERT_FALSE(whatIf.error) << *whatIf.error;
    EXPECT_EQ(keysOf(whatIf), (std::vector<std::string>{"fuel",
                                                        "flueGasTemperature",
                                                        "percentOxygen",
                                                        "oxygenBasis",
                                                        "combustibles",
                                                        "efficiency",
                                                        "excessAir",
                                                        "carbonDioxide",
                                                        "airFreeCombustibles",
                                                        "boilerRating",
                                                        "hoursOfOperation",
                                                        "firingRate",
                                                        "fuelCost",
                                                        "annualFuelConsumption",
                                                        "annualFuelCost",
                                                        "desiredOxygen",
                                                        "desiredOxygenBasis",
                                                        "desiredCombustibles",
                                                        "newEfficiency",
                                                        "desiredExcessAir",
                                                        "desiredCarbonDioxide",
                                                        "desiredAirFreeCombustibles",
                                                        "newAnnualFuelConsumption",
                                                        "newAnnualFuelCost",
                                                        "annualFuelSavings"}));
    // The desired figures are captioned as the desired reading's, apart from the current ones.
    EXPECT_EQ(std::string(whatIf.find("desiredExcessAir")->item), "Desired Excess Air");
    EXPECT_EQ(std::string(whatIf.find("desiredCarbonDioxide")->item), "Desired CO2 (dry)");
    EXPECT_EQ(std::string(whatIf.find("desiredAirFreeCombustibles")->item), "Desired Air-free Combustibles");
    // 4.00 dry: 4 / 16.9 = 23.67 % excess air.
    EXPECT_EQ(textOf(whatIf, "desiredExcessAir"), "23.7");
    EXPECT_EQ(textOf(whatIf, "excessAir"), "16.8");
}

TEST(FlueGasFlow, the_desired_readings_take_their_own_basis_and_unit_or_the_current_ones)
{
    struct Case {
        const char* name;
        std::optional<OxygenBasis> desiredBasis;
        std::optional<CombustiblesUnit> desiredUnit;
        CombustiblesUnit currentUnit;
        const char* desiredOxygenBasis;
        bool airFree;
        bool desiredAirFree;
    };
    const Case cases[] = {
        {"all current", std::nullopt, std::nullopt, CombustiblesUnit::Ppm, "Dry", true, true},
        {"desired wet", OxygenBasis::Wet, std::nullopt, CombustiblesUnit::Ppm, "Wet", true, true},
        {"desired in percent", std::nullopt, CombustiblesUnit::Percent, CombustiblesUnit::Ppm, "Dry", true, false},
        {"current in percent", std::nullopt, CombustiblesUnit::Ppm, CombustiblesUnit::Percent, "Dry", false, true},
    };
    for (const Case& c : cases) {
        cli::DesiredReadings desired;
        desired.oxygenBasis = c.desiredBasis;
        desired.combustiblesUnit = c.desiredUnit;
        desired.combustibles = "0.01"; // within the bounds in either unit
        const cli::Printout result =
            cli::runWhatIf(readingsAt(FuelKind::NaturalGas, "3.00", OxygenBasis::Dry, c.currentUnit, "0.01"), aBoiler(),
                           desired, locale());
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        EXPECT_EQ(textOf(result, "desiredOxygenBasis"), c.desiredOxygenBasis) << c.name;
        EXPECT_EQ(result.find("airFreeCombustibles") != nullptr, c.airFree) << c.name;
        EXPECT_EQ(result.find("desiredAirFreeCombustibles") != nullptr, c.desiredAirFree) << c.name;
        // The desired oxygen is the current text; on the current basis it is the same flue gas.
        const bool sameGas = !c.desiredBasis || *c.desiredBasis == OxygenBasis::Dry;
        EXPECT_EQ(textOf(result, "desiredExcessAir") == textOf(result, "excessAir"), sameGas) << c.name;
    }
}

TEST(FlueGasFlow, fuel_cost_from_a_typed_efficiency_has_no_readings_and_no_figures)
{
    const cli::Printout typed = cli::runFuelCost(readingsAt(FuelKind::NaturalGas, "3.00", OxygenBasis::Dry),
                                                 std::string("80"), aBoiler(), locale());
    ASSERT_FALSE(typed.error) << *typed.error;
    const cli::Printout read =
        cli::runFuelCost(readingsAt(FuelKind::NaturalGas, "3.00", OxygenBasis::Dry), std::nullopt, aBoiler(), locale());
    ASSERT_FALSE(read.error) << *read.error;
    for (const char* key : {"oxygenBasis", "excessAir", "carbonDioxide", "airFreeCombustibles"}) {
        EXPECT_EQ(typed.find(key), nullptr) << key;
        EXPECT_NE(read.find(key), nullptr) << key;
    }
}

TEST(FlueGasFlow, oxygen_basis_names)
{
    struct Case {
        const char* name;
        std::optional<OxygenBasis> basis;
    };
    for (const Case& c : {Case{"Wet", OxygenBasis::Wet}, Case{"wet", OxygenBasis::Wet}, Case{" DRY ", OxygenBasis::Dry},
                          Case{"Dry", OxygenBasis::Dry}, Case{"moist", std::nullopt}, Case{"", std::nullopt},
                          Case{"wetdry", std::nullopt}}) {
        EXPECT_EQ(model::items::parseOxygenBasis(c.name), c.basis) << "'" << c.name << "'";
        if (c.basis) {
            EXPECT_EQ(model::items::parseOxygenBasis(model::items::oxygenBasisText(*c.basis)), c.basis) << c.name;
        }
    }
}
