// A log with good and bad rows through the batch: every row back, in order, with its input fields
// as read and either the efficiency as the calculator shows it or its line number and message.
#include "cli/batch.h"
#include "cli/run.h"
#include "logs/csv_reader.h"

#include "model/items.h"
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Collected : cli::BatchListener {
    std::vector<std::string> failures;
    void rowFailed(const std::string& message) override { failures.push_back(message); }
    void progress(std::uint64_t, long long) override {}
};

struct BatchRun {
    std::vector<std::vector<std::string>> rows; // the output, header first
    std::vector<std::string> failures;
    cli::BatchCounts counts;
};

BatchRun runOn(const std::string& csv, const cli::BatchDefaults& defaults = {}, const char* locale = "C")
{
    std::FILE* input = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* output = open_memstream(&buffer, &size);
    Collected listener;
    BatchRun run;
    try {
        run.counts = cli::runBatch(input, output, defaults, *model::findNamedFormat(locale), &listener);
    } catch (...) {
        std::fclose(input);
        std::fclose(output);
        std::free(buffer);
        throw;
    }
    std::fclose(input);
    std::fclose(output);
    const std::string written(buffer, size);
    std::free(buffer);

    // The output must itself be well-formed CSV with CRLF line ends.
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
    std::FILE* back = fmemopen(const_cast<char*>(written.data()), written.size(), "rb");
    logs::CsvReader reader(back, defaults.delimiter.value_or(','));
    if (!defaults.delimiter)
        reader.detectDelimiter();
    logs::CsvRecord record;
    while (reader.next(record)) {
        EXPECT_EQ(record.problem, "");
        run.rows.emplace_back(record.fields.begin(), record.fields.begin() + static_cast<long>(record.fieldCount));
    }
    std::fclose(back);
    run.failures = listener.failures;
    return run;
}

// The efficiency of one reading as the Efficiency page shows it, by the flow on texts.
std::string shown(calc::FuelKind fuel, const char* t, calc::TemperatureUnit tu, const char* o, const char* k,
                  calc::CombustiblesUnit ku)
{
    cli::Readings readings{fuel, t, tu, o, k, ku};
    const cli::Printout result = cli::runEfficiency(readings, *model::findNamedFormat("C"));
    return result.find("efficiency")->value;
}

} // namespace

TEST(Batch, every_row_comes_back_in_order_with_its_result_or_its_error)
{
    const std::string csv = "\xEF\xBB\xBF"
                            "Date,Fuel,Flue Temp (\xC2\xB0"
                            "F),O2 (%),CO (ppm),Note\r\n"
                            "2026-01-05,Natural Gas,600,10.00,200,first\r\n"
                            "2026-01-05,Light Oil,600,10.00,200,\"tuned, burner 2\"\r\n"
                            "2026-01-05,Heavy Oil,600,10.00,200,\r\n"
                            "2026-01-05,Coal,600,10.00,200,\"two\r\nlines\"\r\n"
                            "2026-01-06,Natural Gas,abc,10.00,200,\r\n"
                            "2026-01-06,Natural Gas,600,,200,\r\n"
                            "2026-01-06,Natural Gas,1200,10,200,\r\n"
                            "2026-01-06,Coal,600,0.3,200,\r\n"
                            "2026-01-06,Natural Gas,600\r\n"
                            "2026-01-06,Wood,600,10,200,\r\n"
                            "2026-01-06,Natural Gas,600,10.00,60000,\r\n"
                            "2026-01-06,Natural Gas,250,10.00,200,\r\n"
                            "2026-01-07,Natural Gas, 350 ,3,0,last\r\n";
    const BatchRun run = runOn(csv);

    struct Expected {
        const char* efficiency;
        const char* error;
    };
    const std::string last = shown(calc::FuelKind::NaturalGas, "350", calc::TemperatureUnit::DegreesF, "3", "0",
                                   calc::CombustiblesUnit::Ppm);
    const std::vector<Expected> expected = {
        {"69.8", ""}, // the worked values of the four fuels at 600 F, 10 %, 200 ppm
        {"74.9", ""},
        {"75.3", ""},
        {"75.8", ""},
        {"", "line 7: Flue Temp (\xC2\xB0"
             "F): 'abc' is not a valid floating point value"},
        {"", "line 8: O2 (%) is empty"},
        {"", "line 9: Flue Temp (\xC2\xB0"
             "F) 1200 is above the upper bound 1000 (Degrees F)"},
        {"", "line 10: O2 (%) 0.3 is below the lower bound 0.4 (Coal)"},
        {"", "line 11: the row has 3 fields, the header 6"},
        {"", "line 12: Fuel: 'Wood' is not a fuel (Natural Gas, Light Oil, Heavy Oil or Coal)"},
        {"", "line 13: CO (ppm) 60000 is above the upper bound 50000 (PPM)"},
        {"", "line 14: Flue Temp (\xC2\xB0"
             "F) 250 is below the lower bound 300 (Degrees F)"},
        {last.c_str(), ""},
    };

    ASSERT_EQ(run.rows.size(), expected.size() + 1);
    EXPECT_EQ(run.rows[0], (std::vector<std::string>{"Date", "Fuel",
                                                     "Flue Temp (\xC2\xB0"
                                                     "F)",
                                                     "O2 (%)", "CO (ppm)", "Note", "Efficiency (%)", "Error"}));
    EXPECT_EQ(run.counts.rows, static_cast<long long>(expected.size()));
    EXPECT_EQ(run.counts.failed, 8);

    // Read the input the same way to compare the kept fields.
    std::FILE* input = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    logs::CsvReader reader(input);
    logs::CsvRecord record;
    ASSERT_TRUE(reader.next(record));
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(reader.next(record));
        const std::vector<std::string>& row = run.rows[i + 1];
        ASSERT_EQ(row.size(), 8u) << "row " << i;
        for (std::size_t f = 0; f < 6; ++f)
            EXPECT_EQ(row[f], std::string(record.field(f))) << "row " << i << " field " << f;
        EXPECT_EQ(row[6], expected[i].efficiency) << "row " << i;
        EXPECT_EQ(row[7], expected[i].error) << "row " << i;
        if (*expected[i].error)
            failures.emplace_back(expected[i].error);
    }
    std::fclose(input);
    EXPECT_EQ(run.failures, failures); // the same messages, in order, to standard error
    EXPECT_EQ(last, "83.5");           // the worked value at 350 F, 3 %, no combustibles (83.52133)
}

TEST(Batch, units_from_the_header_a_unit_column_or_the_defaults)
{
    using calc::CombustiblesUnit;
    using calc::FuelKind;
    using calc::TemperatureUnit;
    const std::string celsius =
        shown(FuelKind::NaturalGas, "300", TemperatureUnit::DegreesC, "3", "0", CombustiblesUnit::Percent);
    EXPECT_EQ(celsius, "78.3"); // the worked value at 300 C converted to 572 F

    struct Case {
        const char* name;
        std::string csv;
        cli::BatchDefaults defaults;
        std::vector<std::string> efficiencies;
    };
    cli::BatchDefaults celsiusPercent;
    celsiusPercent.temperatureUnit = TemperatureUnit::DegreesC;
    celsiusPercent.combustiblesUnit = CombustiblesUnit::Percent;
    cli::BatchDefaults coal;
    coal.fuel = FuelKind::Coal;
    const Case cases[] = {
        {"units in the header", "Flue Temp [C],O2,Combustibles %\n300,3,0\n", {}, {"78.3"}},
        {"a unit column per row",
         "Temp Unit,Flue Temp,O2,CO,CO Unit\nC,300,3,0,%\nF,600,10,200,ppm\n",
         {},
         {"78.3", "69.8"}},
        {"units from the options", "Stack Temp,Oxygen,CO\n300,3,0\n", celsiusPercent, {"78.3"}},
        {"no combustibles column", "Flue Temperature,O2\n572,3\n", {}, {"78.3"}},
        {"fuel from the options", "Flue Temp (F),O2 (%),CO (ppm)\n600,10.00,200\n", coal, {"75.8"}},
        {"short fuel names",
         "Fuel,Flue Temp (F),O2 (%),CO (ppm)\ngas,600,10,200\nlight oil,600,10,200\n",
         {},
         {"69.8", "74.9"}},
    };
    for (const Case& c : cases) {
        const BatchRun run = runOn(c.csv, c.defaults);
        ASSERT_EQ(run.rows.size(), c.efficiencies.size() + 1) << c.name;
        for (std::size_t i = 0; i < c.efficiencies.size(); ++i) {
            EXPECT_EQ(run.rows[i + 1][run.rows[i + 1].size() - 2], c.efficiencies[i]) << c.name;
            EXPECT_EQ(run.rows[i + 1].back(), "") << c.name;
        }
    }
}

TEST(Batch, a_german_log_with_semicolons_and_decimal_commas)
{
    // Abgastemperatur is a flue gas temperature too: the option says which of the two is read.
    cli::BatchDefaults defaults;
    defaults.temperatureColumn = "Flue Temp (F)";
    const BatchRun run =
        runOn("Abgastemperatur;Flue Temp (F);O2 (%);CO (ppm)\nx;600;10,00;200\ny;600;10.00;200\n", defaults, "de_DE");
    ASSERT_EQ(run.rows.size(), 3u);
    EXPECT_EQ(run.rows[1][4], "69,8");
    EXPECT_EQ(run.rows[2][5], "line 3: O2 (%): '10.00' is not a valid floating point value");
}

TEST(Batch, an_efficiency_with_a_decimal_comma_in_a_comma_separated_log_stays_one_field)
{
    const BatchRun run = runOn("Flue Temp,O2,CO\n600,\"10,00\",200\n", {}, "de_DE");
    ASSERT_EQ(run.rows.size(), 2u);
    ASSERT_EQ(run.rows[1].size(), run.rows[0].size());
    EXPECT_EQ(run.rows[1][3], "69,8");
    EXPECT_EQ(run.rows[1][4], "");
}

TEST(Batch, a_file_without_the_needed_columns_is_refused_before_any_row)
{
    struct Case {
        std::string csv;
        const char* message;
    };
    for (const Case& c :
         {Case{"", "the input is empty: a header row is needed"},
          Case{"O2,CO\n3,0\n", "the header has no flue temperature column (such as 'Flue Temp (\xC2\xB0"
                               "F)')"},
          Case{"Flue Temp,CO\n300,0\n", "the header has no oxygen column (such as 'O2 (%)')"},
          Case{"Flue Temp (K),O2\n300,3\n", "the unit 'K' of column 'Flue Temp (K)' is not a temperature unit (\xC2\xB0"
                                            "F or \xC2\xB0"
                                            "C)"}}) {
        try {
            runOn(c.csv);
            ADD_FAILURE() << "no error for " << c.csv;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

namespace {

// One log row's readings, as a CSV line and as the Efficiency page's fields.
struct LogRow {
    calc::FuelKind fuel;
    const char* temperature;
    calc::TemperatureUnit temperatureUnit;
    const char* oxygen;
    const char* combustibles;
    calc::CombustiblesUnit combustiblesUnit;
};

const LogRow kLogRows[] = {
    {calc::FuelKind::NaturalGas, "600", calc::TemperatureUnit::DegreesF, "3.00", "200", calc::CombustiblesUnit::Ppm},
    {calc::FuelKind::LightOil, "350", calc::TemperatureUnit::DegreesF, "5.5", "0", calc::CombustiblesUnit::Ppm},
    {calc::FuelKind::HeavyOil, "300", calc::TemperatureUnit::DegreesC, "8", "0.05", calc::CombustiblesUnit::Percent},
    {calc::FuelKind::Coal, "700", calc::TemperatureUnit::DegreesF, "12.5", "1500", calc::CombustiblesUnit::Ppm},
};

std::string logOf(const LogRow* rows, std::size_t count)
{
    std::string csv = "Fuel,Flue Temp,Temp Unit,O2 (%),CO,CO Unit\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        const LogRow& r = rows[i];
        csv += std::string(model::items::fuelText(r.fuel)) + "," + r.temperature + "," +
               model::items::temperatureUnitText(r.temperatureUnit) + "," + r.oxygen + "," + r.combustibles + "," +
               model::items::combustiblesUnitText(r.combustiblesUnit) + "\r\n";
    }
    return csv;
}

cli::Printout efficiencyCommand(const LogRow& r, calc::OxygenBasis basis)
{
    cli::Readings readings{r.fuel, r.temperature, r.temperatureUnit, r.oxygen, r.combustibles, r.combustiblesUnit};
    readings.oxygenBasis = basis;
    return cli::runEfficiency(readings, *model::findNamedFormat("C"));
}

std::string textOr(const cli::Printout& result, const char* key, const char* absent)
{
    const model::TableRow* row = result.find(key);
    return row ? row->value : absent;
}

} // namespace

TEST(Batch, each_row_on_the_oxygen_basis_with_the_flue_gas_figures_of_the_efficiency_command)
{
    const std::string csv = logOf(kLogRows, std::size(kLogRows)) + "Coal,700,Degrees F,x,1500,PPM\r\n";
    for (const calc::OxygenBasis basis : {calc::OxygenBasis::Wet, calc::OxygenBasis::Dry}) {
        const char* name = model::items::oxygenBasisText(basis);
        cli::BatchDefaults defaults;
        defaults.oxygenBasis = basis;
        defaults.flueGas = true;
        const BatchRun run = runOn(csv, defaults);
        ASSERT_EQ(run.rows.size(), std::size(kLogRows) + 2) << name;
        EXPECT_EQ(run.rows[0], (std::vector<std::string>{"Fuel", "Flue Temp", "Temp Unit", "O2 (%)", "CO", "CO Unit",
                                                         "Efficiency (%)", "Error", "excess_air", "co2_dry",
                                                         "air_free_combustibles_ppm"}))
            << name;
        for (std::size_t i = 0; i < std::size(kLogRows); ++i) {
            const std::vector<std::string>& row = run.rows[i + 1];
            ASSERT_EQ(row.size(), 11u) << name << " row " << i;
            const cli::Printout command = efficiencyCommand(kLogRows[i], basis);
            ASSERT_FALSE(command.error) << name << " row " << i;
            EXPECT_EQ(row[6], textOr(command, "efficiency", "")) << name << " row " << i;
            EXPECT_EQ(row[7], "") << name << " row " << i;
            EXPECT_EQ(row[8], textOr(command, "excessAir", "")) << name << " row " << i;
            EXPECT_EQ(row[9], textOr(command, "carbonDioxide", "")) << name << " row " << i;
            EXPECT_EQ(row[10], textOr(command, "airFreeCombustibles", "")) << name << " row " << i;
        }
        // A row that cannot be computed keeps the columns, empty.
        const std::vector<std::string>& failed = run.rows.back();
        ASSERT_EQ(failed.size(), 11u) << name;
        EXPECT_EQ(failed[6], "") << name;
        EXPECT_NE(failed[7], "") << name;
        EXPECT_EQ((std::vector<std::string>(failed.begin() + 8, failed.end())), (std::vector<std::string>{"", "", ""}))
            << name;
    }
    // The same text on the other basis is another flue gas, so the basis has to reach each row.
    for (const LogRow& r : kLogRows) {
        EXPECT_NE(textOr(efficiencyCommand(r, calc::OxygenBasis::Dry), "efficiency", ""),
                  textOr(efficiencyCommand(r, calc::OxygenBasis::Wet), "efficiency", ""))
            << model::items::fuelText(r.fuel);
    }
}

TEST(Batch, flue_gas_columns_only_when_asked_and_no_air_free_figure_without_a_combustibles_reading)
{
    cli::BatchDefaults plain;
    plain.oxygenBasis = calc::OxygenBasis::Dry;
    const BatchRun without = runOn(logOf(kLogRows, 1), plain);
    ASSERT_EQ(without.rows.size(), 2u);
    EXPECT_EQ(without.rows[0].back(), "Error");
    EXPECT_EQ(without.rows[1].size(), 8u);

    // No CO column: the efficiency takes 0, but there is no measured value to correct to air-free.
    cli::BatchDefaults flueGas;
    flueGas.oxygenBasis = calc::OxygenBasis::Dry;
    flueGas.flueGas = true;
    const BatchRun noCo = runOn("Flue Temp;O2\n600;3,00\n", flueGas, "de_DE");
    ASSERT_EQ(noCo.rows.size(), 2u);
    ASSERT_EQ(noCo.rows[1].size(), 7u);
    EXPECT_EQ((std::vector<std::string>(noCo.rows[1].begin() + 3, noCo.rows[1].end())),
              (std::vector<std::string>{"", "16,8", "10,2", ""}));

    // A figure with a decimal comma in a comma-separated log is quoted, so it stays one field.
    const BatchRun commas = runOn("Flue Temp,O2,CO\n600,\"3,00\",200\n", flueGas, "de_DE");
    ASSERT_EQ(commas.rows.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(commas.rows[1].end() - 3, commas.rows[1].end())),
              (std::vector<std::string>{"16,8", "10,2", "234"}));
}

// The combustion air, for the whole log or from a column in the unit its header gives: each row as
// the efficiency command computes the same reading with the same air; past the bounds or the range,
// the row's error; a column asked for that the header lacks, refused before any row.
TEST(Batch, the_combustion_air_from_an_option_or_a_column_is_taken_as_the_efficiency_command_takes_it)
{
    const std::string log = "Flue Temp (\xC2\xB0"
                            "F),O2 (%),AT [\xC2\xB0"
                            "C]\n"
                            "600,3,32.2\n600,3,15.6\n330,3,40\n600,3,205\n600,3,\n";
    auto withAir = [](const char* flue, const char* air, calc::TemperatureUnit unit) {
        cli::Readings readings{calc::FuelKind::NaturalGas, flue, unit, "3", "0", calc::CombustiblesUnit::Ppm};
        readings.airTemperature = air;
        return cli::runEfficiency(readings, *model::findNamedFormat("C"));
    };
    // 32.2 C is 89.96 F: the efficiency of 600 F flue gas with air at 89.96 F.
    const std::string at90 = withAir("600", "89.96", calc::TemperatureUnit::DegreesF).find("efficiency")->value;

    cli::BatchDefaults byColumn;
    byColumn.airTemperatureColumn = "at [\xC2\xB0"
                                    "c]";
    const BatchRun run = runOn(log, byColumn);
    ASSERT_EQ(run.rows.size(), 6u);
    EXPECT_EQ(run.rows[1][3], at90);
    EXPECT_EQ(run.rows[2][3], shown(calc::FuelKind::NaturalGas, "600", calc::TemperatureUnit::DegreesF, "3", "0",
                                    calc::CombustiblesUnit::Ppm))
        << "15.6 C is the air the curves are fitted for";
    EXPECT_EQ(run.rows[3][4],
              "line 4: A flue gas temperature of 330 Degrees F with combustion air at 40 Degrees C counts as 286.0 "
              "Degrees F with air at 60 Degrees F, outside the 300 to 1000 Degrees F the efficiency is worked out "
              "for. Check both temperatures.");
    EXPECT_EQ(run.rows[4][4], "line 5: AT [\xC2\xB0"
                              "C] 205 is above the upper bound 204 (Degrees C)");
    EXPECT_EQ(run.rows[5][4], "line 6: AT [\xC2\xB0"
                              "C] is empty");
    EXPECT_EQ(run.counts.failed, 3);

    // One air temperature for every row, in the flue gas temperature's unit.
    cli::BatchDefaults byOption;
    byOption.airTemperature = "90";
    const BatchRun all = runOn(log, byOption);
    const std::string at90F = withAir("600", "90", calc::TemperatureUnit::DegreesF).find("efficiency")->value;
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(all.rows[static_cast<std::size_t>(row)][3],
                  row == 3 ? withAir("330", "90", calc::TemperatureUnit::DegreesF).find("efficiency")->value : at90F)
            << row;
    EXPECT_EQ(all.counts.failed, 0);

    cli::BatchDefaults missing;
    missing.airTemperatureColumn = "Air Temp";
    try {
        runOn(log, missing);
        ADD_FAILURE() << "no error for a missing air temperature column";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the header has no column 'Air Temp' for --air-temperature-column");
    }
}

namespace {

cli::BatchDefaults withColumns(const char* temperature, const char* oxygen = nullptr,
                               const char* combustibles = nullptr, const char* fuel = nullptr)
{
    cli::BatchDefaults defaults;
    const auto set = [](std::optional<std::string>& option, const char* text) {
        if (text)
            option = text;
    };
    set(defaults.temperatureColumn, temperature);
    set(defaults.oxygenColumn, oxygen);
    set(defaults.combustiblesColumn, combustibles);
    set(defaults.fuelColumn, fuel);
    return defaults;
}

} // namespace

TEST(Batch, a_log_that_cannot_be_read_rightly_is_refused_saying_why)
{
    struct Case {
        std::string csv;
        cli::BatchDefaults defaults;
        const char* message;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE" "F\0T\0,\0O\0002\0", 12), {}, "the input is UTF-16 (little-endian)"},
        {std::string("\xFE\xFF\0F\0T\0,\0O\0002", 12), {}, "the input is UTF-16 (big-endian)"},
        {std::string("F\0T\0,\0O\0002\0", 10), {}, "the input is UTF-16 (little-endian)"},
        {std::string("\xFF\xFE\0\0F\0\0\0", 8), {}, "the input is UTF-32 (little-endian)"},
        {std::string("\0\0\0F\0\0\0T", 8), {}, "the input is UTF-32 (big-endian)"},
        {"Temp,Flue Temp (F),O2\n600,600,3\n", {},
         "two columns could be the flue temperature: 'Temp' (column 1) and 'Flue Temp (F)' (column 2); choose one "
         "with --temperature-column"},
        {"Flue Temp,O2,Oxygen (%)\n600,3,3\n", {},
         "two columns could be the oxygen: 'O2' (column 2) and 'Oxygen (%)' (column 3); choose one with "
         "--oxygen-column"},
        {"Flue Temp,O2,CO,Comb\n600,3,0,0\n", {},
         "two columns could be the combustibles: 'CO' (column 3) and 'Comb' (column 4); choose one with "
         "--combustibles-column"},
        {"Flue Temp,O2\n600,3\n", withColumns("Stack"), "the header has no column 'Stack' for --temperature-column"},
        {"Flue Temp,O2\n600,3\n", withColumns(nullptr, "3"), "--oxygen-column 3: the header has 2 columns"},
        {"A,B\n600,3\n", withColumns("1", "A"), "column 'A' is chosen for two readings"},
    };
    for (const Case& c : cases) {
        try {
            runOn(c.csv, c.defaults);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

// Headers as analyzers export them, each refused before or read to the wrong columns: the efficiency
// must be the one of the readings in the columns they name.
TEST(Batch, export_headers_in_english_and_german_are_read_to_their_columns)
{
    using calc::CombustiblesUnit;
    using calc::FuelKind;
    using calc::TemperatureUnit;
    struct Case {
        const char* name;
        std::string csv;
        cli::BatchDefaults defaults;
        LogRow reading;
    };
    const LogRow gasC{FuelKind::NaturalGas, "200", TemperatureUnit::DegreesC, "5.5", "100", CombustiblesUnit::Ppm};
    const LogRow oilF{FuelKind::LightOil, "450", TemperatureUnit::DegreesF, "4.25", "0.5", CombustiblesUnit::Percent};
    const Case cases[] = {
        {"FT in brackets", "FT [\xC2\xB0" "C],O2 [%],CO [ppm]\n200,5.5,100\n", {}, gasC},
        {"German, semicolons and decimal commas",
         "Zeit;Abgastemperatur [\xC2\xB0" "C];Sauerstoff [%];CO unverd\xC3\xBCnnt [ppm]\n12:00;200;5,5;100\n", {},
         gasC},
        {"German abbreviations, Windows-1252",
         "Zeit;Abgastemp. [\xB0" "C];O2 [%];CO unverd\xFCnnt (ppm)\r\n12:00;200;5,5;100\r\n", {}, gasC},
        {"an ambient column beside the flue's",
         "AT [\xC2\xB0" "C],T flue [\xC2\xB0" "C],Ambient Temp,O2 (%),CO (ppm)\n21,200,20,5.5,100\n", {}, gasC},
        {"air temperature and stack temperature",
         "Air Temp (F),Stack Temp (F),Fuel,O2,CO (%)\n70,450,Light Oil,4.25,0.5\n", {}, oilF},
        {"columns chosen by caption and number",
         "Zeit;Messwert 1 (F);Rest-O2;Brennstoff;Unverbranntes (%)\n1;450;4,25;Light Oil;0,5\n",
         withColumns("2", "Rest-O2", "unverbranntes (%)", "4"), oilF},
    };
    for (const Case& c : cases) {
        const BatchRun run = runOn(c.csv, c.defaults);
        const LogRow& r = c.reading;
        const std::string expected = shown(r.fuel, r.temperature, r.temperatureUnit, r.oxygen, r.combustibles,
                                           r.combustiblesUnit);
        ASSERT_EQ(run.rows.size(), 2u) << c.name;
        const auto& row = run.rows[1];
        EXPECT_EQ(row[row.size() - 2], expected) << c.name;
        EXPECT_EQ(row.back(), "") << c.name;
        EXPECT_EQ(run.counts.failed, 0) << c.name;
    }
}

TEST(Batch, bytes_that_are_not_utf8_are_windows_1252_said_once_and_written_as_utf8)
{
    struct Notices : Collected {
        std::vector<std::string> notices;
        void notice(const std::string& message) override { notices.push_back(message); }
    };
    const std::string csv = "Flue Temp [\xB0" "F],O2,Note\n600,10.00,Kessel gr\xFCn\n600,10.00,\xE2\x82\xAC ok\n"
                            "600,10.00,\x80\x93\n";
    std::FILE* input = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* output = open_memstream(&buffer, &size);
    Notices listener;
    cli::runBatch(input, output, {}, *model::findNamedFormat("C"), &listener);
    std::fclose(input);
    std::fclose(output);
    const std::string written(buffer, size);
    std::free(buffer);
    EXPECT_EQ(written, "Flue Temp [\xC2\xB0" "F],O2,Note,Efficiency (%),Error\r\n"
                       "600,10.00,Kessel gr\xC3\xBCn,69.9,\r\n"
                       "600,10.00,\xE2\x82\xAC ok,69.9,\r\n"
                       "600,10.00,\xE2\x82\xAC\xE2\x80\x9C,69.9,\r\n"); // \x93 is a left double quote
    EXPECT_EQ(listener.notices, std::vector<std::string>{"line 1: the input is not UTF-8; its bytes are read as "
                                                         "Windows-1252 and written as UTF-8"});
}

// A row with more fields than the header is an error whose fields all come back, after the columns
// the header names, so that every column stays under its caption.
TEST(Batch, a_row_with_extra_fields_keeps_them_after_the_named_columns)
{
    for (const bool flueGas : {false, true}) {
        cli::BatchDefaults defaults;
        defaults.flueGas = flueGas;
        const BatchRun run = runOn("Flue Temp,O2\n600,10,note,\"a,b\"\n600,10,,\n", defaults);
        ASSERT_EQ(run.rows.size(), 3u);
        const std::vector<std::string> empties(flueGas ? 3 : 0, "");
        std::vector<std::string> extra = {"600", "10", "",
                                          "line 2: the row has 4 fields, the header 2; the extra fields follow the "
                                          "last column"};
        extra.insert(extra.end(), empties.begin(), empties.end());
        extra.insert(extra.end(), {"note", "a,b"});
        EXPECT_EQ(run.rows[1], extra) << flueGas;
        // Empty fields after the last (a trailing delimiter) are no extra fields, as before.
        EXPECT_EQ(run.rows[2][2], "69.9");
        EXPECT_EQ(run.rows[2].size(), run.rows[0].size());
        EXPECT_EQ(run.counts.failed, 1);
    }
}

// Blocks of rows computed on several threads are written, and their messages said, exactly as one
// thread writes and says them: a log with every kind of bad row, long enough for many blocks.
TEST(Batch, the_same_bytes_and_messages_for_1_2_and_8_threads)
{
    struct Events : Collected {
        std::vector<std::string> events;
        void rowFailed(const std::string& message) override { events.push_back(message); }
        void notice(const std::string& message) override { events.push_back("note: " + message); }
    };
    std::string csv = "Fuel,Flue Temp,Temp Unit,O2 (%),CO (ppm),Note\r\n";
    const char* const kinds[] = {"Natural Gas,600,F,10.00,200,ok", "Coal,300,C,8,50,ok", "Light Oil,abc,F,3,0,",
                                 "Heavy Oil,600,F,,200,", "Natural Gas,1250,F,3,0,", "Coal,600,F,0.3,0,",
                                 "Natural Gas,600", "Wood,600,F,3,0,", "Natural Gas,600,K,3,0,",
                                 "Natural Gas,600,F,3,0,extra,fields", "Natural Gas,\"6\"00,F,3,0,",
                                 "Light Oil,450,F,4.25,60000,", "Natural Gas,600,F,3,0,gr\xFCn"};
    for (int i = 0; i < 30000; ++i)
        csv += std::string(kinds[(i * 7 + i / 13) % std::size(kinds)]) + "\r\n";
    csv += "Natural Gas,600,F,\"3\r\n";
    for (const bool flueGas : {false, true}) {
        std::string outputs[3];
        std::vector<std::string> events[3];
        const unsigned threadCounts[] = {1, 2, 8};
        for (int t = 0; t < 3; ++t) {
            cli::BatchDefaults defaults;
            defaults.flueGas = flueGas;
            defaults.threads = threadCounts[t];
            std::FILE* input = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
            char* buffer = nullptr;
            std::size_t size = 0;
            std::FILE* output = open_memstream(&buffer, &size);
            Events listener;
            const cli::BatchCounts counts =
                cli::runBatch(input, output, defaults, *model::findNamedFormat("C"), &listener);
            std::fclose(input);
            std::fclose(output);
            outputs[t].assign(buffer, size);
            std::free(buffer);
            events[t] = listener.events;
            EXPECT_EQ(counts.rows, 30001);
            EXPECT_EQ(static_cast<std::size_t>(counts.failed) + 1, events[t].size()); // and the one notice
        }
        EXPECT_GT(outputs[0].size(), csv.size());
        for (int t = 1; t < 3; ++t) {
            EXPECT_TRUE(outputs[t] == outputs[0]) << threadCounts[t] << " threads, flue gas " << flueGas;
            EXPECT_TRUE(events[t] == events[0]) << threadCounts[t] << " threads, flue gas " << flueGas;
        }
    }
}

TEST(Batch, a_quote_in_a_note_costs_no_reading_and_with_one_line_rows_a_stray_quote_costs_its_line_alone)
{
    const std::string log = "Flue Temp (F),O2 (%),Note\n"
                            "400,4.5,6\" duct\n"
                            "410,4.5,\"damper open\n"
                            "420,4.5,ok\n"
                            "430,4.5,\"closed\"\n";
    // By default the open quote runs on to the next quote, taking the rows after it into its note
    // (which the reading does not need).
    const BatchRun asBefore = runOn(log);
    EXPECT_EQ(asBefore.counts.rows, 2);
    EXPECT_EQ(asBefore.failures, std::vector<std::string>{});
    cli::BatchDefaults oneLine;
    oneLine.oneLinePerRow = true;
    const BatchRun lineByLine = runOn(log, oneLine);
    EXPECT_EQ(lineByLine.counts.rows, 4);
    EXPECT_EQ(lineByLine.failures, std::vector<std::string>{});
    ASSERT_EQ(lineByLine.rows.size(), 5u);
    for (std::size_t row = 1; row < 5; ++row)
        EXPECT_EQ(lineByLine.rows[row].back(), "") << row; // the error column is empty
    // An open quote in a column the reading needs still costs the row.
    const BatchRun needed = runOn("Flue Temp (F),O2 (%)\n400,\"4.5\n410,4.5\n", oneLine);
    EXPECT_EQ(needed.failures, std::vector<std::string>{"line 2: a quote opened in a field is not closed on its line"});
    EXPECT_EQ(needed.counts.failed, 1);
}
