// The emissions on the command line: the flows print the model's figures when a gas, the reference
// oxygen or --emissions is given and nothing new otherwise; the batch's --emissions columns hold, row
// by row, what the efficiency command prints for the same reading and gases.
#include "cli/batch.h"
#include "cli/run.h"
#include "logs/csv_reader.h"

#include "model/calculator.h"
#include "model/items.h"
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using calc::FuelKind;
using calc::OxygenBasis;
using model::Text;

const model::NumberFormat& locale(const char* name = "C")
{
    return *model::findNamedFormat(name);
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

struct Case {
    FuelKind fuel;
    const char* oxygen;
    OxygenBasis basis;
    const char* co;
    const char* no;
    const char* no2;
    const char* so2;
};

const Case kCases[] = {
    {FuelKind::NaturalGas, "3.00", OxygenBasis::Dry, "100", "40", "5", ""},
    {FuelKind::NaturalGas, "3.00", OxygenBasis::Wet, "100", "40", "", "2"},
    {FuelKind::LightOil, "4.5", OxygenBasis::Dry, "35", "60", "4", "80"},
    {FuelKind::HeavyOil, "5.0", OxygenBasis::Wet, "", "150", "10", "400"},
    {FuelKind::Coal, "7.0", OxygenBasis::Dry, "80", "", "", "600"},
};

cli::Readings readingsOf(const Case& k)
{
    cli::Readings r;
    r.fuel = k.fuel;
    r.temperature = "400";
    r.oxygen = k.oxygen;
    r.oxygenBasis = k.basis;
    r.combustibles = "50";
    const auto given = [](const char* text) { return *text ? std::optional<std::string>(text) : std::nullopt; };
    r.carbonMonoxide = given(k.co);
    r.nitricOxide = given(k.no);
    r.nitrogenDioxide = given(k.no2);
    r.sulfurDioxide = given(k.so2);
    return r;
}

// The same reading typed into the calculator model, as the window copies its fields into it.
model::Calculator modelOf(const Case& k)
{
    model::Calculator c(locale());
    c.select(model::Choice::FuelType, static_cast<int>(k.fuel));
    c.changeFuelType();
    c.setText(Text::FlueGasTemperature, "400");
    c.setText(Text::PercentOxygen, k.oxygen);
    c.select(model::Choice::OxygenBasis, static_cast<int>(k.basis));
    c.setText(Text::PercentCombustibles, "50");
    c.setText(Text::CarbonMonoxide, k.co);
    c.setText(Text::NitricOxide, k.no);
    c.setText(Text::NitrogenDioxide, k.no2);
    c.setText(Text::SulfurDioxide, k.so2);
    EXPECT_FALSE(c.calculateEfficiency().error);
    return c;
}

const std::pair<const char*, Text> kResults[] = {
    {"lambda", Text::AirRatio},
    {"flueGasLoss", Text::FlueGasLoss},
    {"netEfficiency", Text::NetEfficiency},
    {"coAtReference", Text::CoAtReference},
    {"coMgPerM3", Text::CoMgPerM3},
    {"coLbPerMMBtu", Text::CoLbPerMMBtu},
    {"noxAtReference", Text::NoxAtReference},
    {"noxMgPerM3", Text::NoxMgPerM3},
    {"noxLbPerMMBtu", Text::NoxLbPerMMBtu},
    {"so2AtReference", Text::So2AtReference},
    {"so2MgPerM3", Text::So2MgPerM3},
    {"so2LbPerMMBtu", Text::So2LbPerMMBtu},
};

} // namespace

TEST(EmissionsFlow, each_fuel_and_basis_prints_the_models_figures)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::string(model::items::fuelText(k.fuel)) + " " + k.oxygen +
                     (k.basis == OxygenBasis::Dry ? " dry" : " wet"));
        const cli::Printout printed = cli::runEfficiency(readingsOf(k), locale());
        ASSERT_FALSE(printed.error);
        const model::Calculator c = modelOf(k);
        for (const auto& [key, text] : kResults) {
            const std::string expected = c.text(text).empty() ? "(none)" : c.text(text);
            EXPECT_EQ(textOf(printed, key), expected) << key;
        }
        EXPECT_EQ(textOf(printed, "efficiencyBasis"), "Gross (higher heating value)");
        EXPECT_EQ(textOf(printed, "referenceOxygen"), k.fuel == FuelKind::Coal ? "6" : "3");
    }
    // Hand-worked for the first case (natural gas, 3.00 % dry, 400 F, air at 60 F): lambda 20.9/17.9 =
    // 1.1676; qA = (204.44 - 15.56) x (0.66/18 + 0.009) = 8.626; CO 100 at 3 %: 100 x 7.268e-8 x 8710
    // x 1.1676 = 0.07391 lb/MMBtu; NOx 40 + 5 = 45 ppm, 45 x 46.006/22.414 = 92.37 mg/m³.
    const cli::Printout first = cli::runEfficiency(readingsOf(kCases[0]), locale());
    EXPECT_EQ(textOf(first, "lambda"), "1.17");
    EXPECT_EQ(textOf(first, "flueGasLoss"), "8.6");
    EXPECT_EQ(textOf(first, "coLbPerMMBtu"), "0.0739");
    EXPECT_EQ(textOf(first, "noxMgPerM3"), "92");
    EXPECT_EQ(first.find("noxMgPerM3")->unit, "mg/m³");
    // Heavy oil has no Siegert row; SO2 not measured has no rows.
    const cli::Printout heavy = cli::runEfficiency(readingsOf(kCases[3]), locale());
    EXPECT_EQ(textOf(heavy, "flueGasLoss"), "Not applicable");
    const cli::Printout coal = cli::runEfficiency(readingsOf(kCases[4]), locale());
    EXPECT_EQ(textOf(coal, "noxAtReference"), "(none)");
}

TEST(EmissionsFlow, without_the_options_nothing_is_added_and_with_emissions_alone_the_flue_gas_figures)
{
    cli::Readings plain;
    plain.oxygen = "3.00";
    plain.oxygenBasis = OxygenBasis::Dry;
    const std::vector<std::string> before = keysOf(cli::runEfficiency(plain, locale()));
    EXPECT_EQ(before,
              (std::vector<std::string>{"fuel", "flueGasTemperature", "percentOxygen", "oxygenBasis", "combustibles",
                                        "efficiency", "excessAir", "carbonDioxide", "airFreeCombustibles"}));
    cli::Readings asked = plain;
    asked.emissions = true;
    std::vector<std::string> expected = before;
    expected.push_back("efficiencyBasis");
    // The combustibles (200 PPM by default) stand in for the CO.
    for (const char* key : {"referenceOxygen", "coSource", "lambda", "flueGasLoss", "netEfficiency", "coAtReference",
                            "coMgPerM3", "coLbPerMMBtu"})
        expected.push_back(key);
    const cli::Printout printed = cli::runEfficiency(asked, locale());
    EXPECT_EQ(keysOf(printed), expected);
    EXPECT_EQ(textOf(printed, "coSource"), "Combustibles (PPM)");
    // The reference oxygen alone reports them as well, kept within its bounds with a note.
    cli::Readings reference = plain;
    reference.referenceOxygen = "25";
    const cli::Printout bounded = cli::runEfficiency(reference, locale());
    EXPECT_EQ(textOf(bounded, "referenceOxygen"), "20");
    ASSERT_EQ(bounded.notes.size(), 1u);
    EXPECT_EQ(bounded.notes.front().caption, "Reference Oxygen");
}

TEST(EmissionsFlow, a_gas_that_is_no_number_is_the_programs_number_error_before_any_calculation)
{
    cli::Readings r;
    r.nitricOxide = "forty";
    const cli::Printout printed = cli::runEfficiency(r, locale());
    ASSERT_TRUE(printed.error);
    cli::Readings oxygen;
    oxygen.oxygen = "forty";
    EXPECT_EQ(*printed.error, *cli::runEfficiency(oxygen, locale()).error);
    EXPECT_EQ(printed.find("efficiency"), nullptr);
}

TEST(EmissionsFlow, fuel_cost_adds_the_legal_limit_of_the_loss_for_the_boiler_output)
{
    cli::BoilerData boiler;
    boiler.rating = "20";
    boiler.hours = "2000";
    boiler.firingRate = "50";
    boiler.price = "1";
    boiler.metricRatingUnit = calc::MetricRatingUnit::Kilowatts;
    cli::Settings metric;
    metric.units = *model::parseUnits("metric");
    cli::Readings r;
    r.fuel = FuelKind::NaturalGas;
    r.temperature = "150";
    r.temperatureUnit = calc::TemperatureUnit::DegreesC;
    r.oxygen = "3.0";
    r.oxygenBasis = OxygenBasis::Dry;
    r.nitrogenOxides = "40";
    const cli::Printout printed = cli::runFuelCost(r, std::nullopt, boiler, locale(), metric);
    ASSERT_FALSE(printed.error);
    // By hand: (150 - 15.6) x (0.66/18 + 0.009) = 6.138 -> 6.1 %, within the 11 % of 4 to 25 kW.
    EXPECT_EQ(textOf(printed, "flueGasLoss"), "6.1");
    EXPECT_EQ(textOf(printed, "flueGasLossLimit"), "11");
    EXPECT_EQ(printed.find("flueGasLossLimit")->unit, "%");
    EXPECT_EQ(textOf(printed, "flueGasLossWithinLimit"), "Yes");
    // Without the emissions the same run has no such rows.
    r.nitrogenOxides.reset();
    EXPECT_EQ(cli::runFuelCost(r, std::nullopt, boiler, locale(), metric).find("flueGasLossLimit"), nullptr);
}

namespace {

std::vector<std::vector<std::string>> batchOf(const std::string& csv, const cli::BatchDefaults& defaults,
                                              const char* name = "C")
{
    std::FILE* input = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* output = open_memstream(&buffer, &size);
    cli::runBatch(input, output, defaults, locale(name), nullptr);
    std::fclose(input);
    std::fclose(output);
    const std::string written(buffer, size);
    std::free(buffer);
    std::FILE* back = fmemopen(const_cast<char*>(written.data()), written.size(), "rb");
    logs::CsvReader reader(back, ',');
    reader.detectDelimiter();
    logs::CsvRecord record;
    std::vector<std::vector<std::string>> rows;
    while (reader.next(record))
        rows.emplace_back(record.fields.begin(), record.fields.begin() + static_cast<long>(record.fieldCount));
    std::fclose(back);
    return rows;
}

const std::vector<std::string> kEmissionColumns = {
    "lambda",      "flue_gas_loss",        "net_efficiency", "co_at_reference_ppm", "co_mg_m3",
    "co_lb_mmbtu", "nox_at_reference_ppm", "nox_mg_m3",      "nox_lb_mmbtu",        "so2_at_reference_ppm",
    "so2_mg_m3",   "so2_lb_mmbtu",
};

} // namespace

TEST(EmissionsFlow, the_batch_appends_the_efficiency_commands_emissions_after_the_flue_gas_columns)
{
    std::string csv = "Fuel,Flue Temp (F),O2 (%),CO (ppm),NO (ppm),NO2 [ppm],SO2 ppm\r\n";
    for (const Case& k : kCases)
        csv += std::string(model::items::fuelText(k.fuel)) + ",400," + k.oxygen + "," + (*k.co ? k.co : "50") + "," +
               k.no + "," + k.no2 + "," + k.so2 + "\r\n";
    for (const OxygenBasis basis : {OxygenBasis::Wet, OxygenBasis::Dry}) {
        cli::BatchDefaults defaults;
        defaults.oxygenBasis = basis;
        defaults.flueGas = true;
        defaults.emissions = true;
        const auto rows = batchOf(csv, defaults);
        ASSERT_EQ(rows.size(), std::size(kCases) + 1);
        const std::vector<std::string> tail(rows[0].end() - 12, rows[0].end());
        EXPECT_EQ(tail, kEmissionColumns);
        EXPECT_EQ(rows[0][rows[0].size() - 13], "air_free_combustibles_ppm");
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            Case k = kCases[i];
            k.basis = basis;
            if (!*k.co)
                k.co = "50"; // the combustibles column is the CO
            SCOPED_TRACE(std::to_string(i));
            const cli::Printout command = cli::runEfficiency(readingsOf(k), locale());
            ASSERT_FALSE(command.error);
            for (std::size_t column = 0; column < std::size(kResults); ++column) {
                const model::TableRow* row = command.find(kResults[column].first);
                EXPECT_EQ(rows[i + 1][rows[i + 1].size() - 12 + column], row ? row->value : "")
                    << kResults[column].first;
            }
        }
    }
    // Without --emissions the gas columns are passed through and nothing is appended.
    cli::BatchDefaults plain;
    const auto rows = batchOf(csv, plain);
    EXPECT_EQ(rows[0].back(), "Error");
}

TEST(EmissionsFlow, the_batch_reads_german_captions_and_refuses_a_gas_unit_other_than_ppm)
{
    cli::BatchDefaults defaults;
    defaults.emissions = true;
    defaults.oxygenBasis = OxygenBasis::Dry;
    const auto rows = batchOf("Abgastemperatur (°C);Sauerstoff (%);CO unverdünnt (ppm);Stickoxide (ppm);"
                              "Schwefeldioxid (ppm)\r\n150;3,0;0;40;x\r\n",
                              defaults, "de_DE");
    ASSERT_EQ(rows.size(), 2u);
    // CO 0 ppm. NOx 40 at 3.0 % to 3 %: 40; 40 x 46.006/22.414 = 82.10 mg/m³; 40 x 1.194e-7 x 8710 x
    // 20.9/17.9 = 0.04857 lb/MMBtu. SO2 that is no number: its columns empty, the row computed.
    const std::vector<std::string> expectedTail = {"0", "0", "0,0000", "40", "82", "0,0486", "", "", ""};
    EXPECT_EQ(std::vector<std::string>(rows[1].end() - 9, rows[1].end()), expectedTail);
    EXPECT_EQ(rows[1][6], ""); // no error

    EXPECT_THROW(batchOf("Flue Temp,O2,NOx (mg/m3)\r\n400,3,40\r\n", defaults), std::runtime_error);
    // Without --emissions such a column is only passed through.
    EXPECT_NO_THROW(batchOf("Flue Temp,O2,NOx (mg/m3)\r\n400,3,40\r\n", cli::BatchDefaults{}));
}
