// The veltrix-calc program as a user runs it: exit status, standard output and standard error for
// usage errors, help and version, and a batch through standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/veltrix-calc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string slurp(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Runs the program with the given shell-quoted arguments, optionally feeding standard input.
    Outcome run(const std::string& arguments, const std::string& input = {})
    {
        const std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
        std::ofstream(in, std::ios::binary) << input;
        const std::string command =
            std::string(VELTRIX_CALC_PATH) + " " + arguments + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    std::string dir;
};

} // namespace

TEST_F(CommandTest, usage_errors_exit_with_2_and_say_why_on_standard_error)
{
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case& c : {
             Case{"", "no command given"},
             Case{"calculate", "unknown command 'calculate'"},
             Case{"efficiency --fuel wood", "'wood' is not a choice of --fuel"},
             Case{"efficiency --temperature-unit K", "'K' is not a choice of --temperature-unit"},
             Case{"efficiency --rating 5", "option --rating does not belong to efficiency"},
             Case{"efficiency --oxygen", "option --oxygen needs a value"},
             Case{"efficiency --oxygen 3 --oxygen 4", "option --oxygen is given twice"},
             Case{"fuel-cost --hours 1 --firing-rate 1 --price 1", "fuel-cost needs --rating"},
             Case{"fuel-cost --efficiency 80 --oxygen 3 --rating 1 --hours 1 --firing-rate 1 --price 1",
                  "--efficiency stands in for the readings: --oxygen cannot go with it"},
             Case{"efficiency --locale xx_YY", "unknown locale 'xx_YY'"},
             Case{"efficiency extra", "unexpected argument 'extra'"},
             Case{"batch", "batch needs one input"},
             Case{"batch /nonexistent/log.csv", "cannot open /nonexistent/log.csv"},
             Case{"batch - --json", "--json does not belong to batch"},
             Case{"batch - --delimiter x", "the delimiter must be , ; or tab"},
             Case{"efficiency --oxygen-basis moist", "'moist' is not a choice of --oxygen-basis (Wet, Dry)"},
             Case{"what-if --rating 1 --hours 1 --firing-rate 1 --price 1 --desired-oxygen-basis ''",
                  "'' is not a choice of --desired-oxygen-basis (Wet, Dry)"},
             Case{"batch - --oxygen-basis wetdry", "'wetdry' is not a choice of --oxygen-basis (Wet, Dry)"},
             Case{"efficiency --desired-oxygen-basis dry",
                  "option --desired-oxygen-basis does not belong to efficiency"},
             Case{"fuel-cost --efficiency 80 --oxygen-basis dry --rating 1 --hours 1 --firing-rate 1 --price 1",
                  "--efficiency stands in for the readings: --oxygen-basis cannot go with it"},
             Case{"efficiency --flue-gas", "--flue-gas does not belong to efficiency"},
             Case{"batch - --air-temperature 70 --air-temperature-column AT",
                  "give --air-temperature or --air-temperature-column, not both"},
             Case{"batch - --air-temperature warm", "--air-temperature: 'warm' is not a valid floating point value"},
             Case{"efficiency --air-temperature-column AT",
                  "option --air-temperature-column does not belong to efficiency"},
             // The units and the currency: each refusal lists every choice there is.
             Case{"efficiency --units kelvin", "'kelvin' is not a choice of --units (us, metric, metric-kwh)\n"},
             Case{"batch - --units ''", "'' is not a choice of --units (us, metric, metric-kwh)\n"},
             Case{"what-if --currency XYZ --rating 1 --hours 1 --firing-rate 1 --price 1",
                  "'XYZ' is not a choice of --currency (USD, EUR, GBP, CHF, CAD, AUD, NZD, PLN, SEK, NOK, DKK, CZK, "
                  "HUF, JPY, CNY, INR, ZAR, MXN, BRL)\n"},
             Case{"batch - --currency €", "'€' is not a choice of --currency (USD, EUR,"},
             Case{"store list sites --units metric", "option --units does not belong to store"},
             // A rating unit of the other system would read the rating as a number of the wrong unit.
             Case{"fuel-cost --units metric --rating 1 --rating-unit hp --hours 1 --firing-rate 1 --price 1",
                  "'hp' is a US rating unit; under --units metric --rating-unit is one of kW, MW, kg of Steam per "
                  "Hour, t of Steam per Hour; also kg/h, t/h\n"},
             Case{"what-if --units metric-kwh --rating 1 --rating-unit 'BTU Output per Hour' --hours 1 --firing-rate 1 "
                  "--price 1",
                  "'BTU Output per Hour' is a US rating unit; under --units metric-kwh --rating-unit is one of kW,"},
             Case{"fuel-cost --units metric --rating 1 --rating-unit furlong --hours 1 --firing-rate 1 --price 1",
                  "'furlong' is not a choice of --rating-unit under --units metric (kW, MW, kg of Steam per Hour, t "
                  "of Steam per Hour; also kg/h, t/h)\n"},
             Case{"fuel-cost --rating 1 --rating-unit kW --hours 1 --firing-rate 1 --price 1",
                  "'kW' is a metric rating unit: it needs --units metric or metric-kwh; under US units --rating-unit "
                  "is one of Horsepower, lbs. of Steam per Hour, BTU Output per Hour\n"},
             Case{"fuel-cost --units us --rating 1 --rating-unit t/h --hours 1 --firing-rate 1 --price 1",
                  "'t/h' is a metric rating unit: it needs --units metric or metric-kwh;"},
             Case{"fuel-cost --rating 1 --rating-unit furlong --hours 1 --firing-rate 1 --price 1",
                  "'furlong' is not a choice of --rating-unit (Horsepower, lbs. of Steam per Hour, BTU Output per "
                  "Hour)\n"},
         }) {
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_NE(r.err.find(std::string("veltrix-calc: ") + c.message), std::string::npos)
            << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find("Try 'veltrix-calc --help'."), std::string::npos) << c.arguments;
    }
}

TEST_F(CommandTest, help_names_every_option_and_version_the_release)
{
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"--fuel",
                               "--flue-temperature",
                               "--temperature-unit",
                               "--oxygen",
                               "--combustibles",
                               "--combustibles-unit",
                               "--rating",
                               "--rating-unit",
                               "--hours",
                               "--period",
                               "--firing-rate",
                               "--price",
                               "--desired-oxygen",
                               "--desired-combustibles",
                               "--desired-combustibles-unit",
                               "--oxygen-basis",
                               "--desired-oxygen-basis",
                               "--flue-gas",
                               "--efficiency",
                               "--json",
                               "--locale",
                               "-o FILE",
                               "--delimiter",
                               "--no-progress",
                               "--temperature-column",
                               "--oxygen-column",
                               "--combustibles-column",
                               "--fuel-column",
                               "--max-field-bytes",
                               "--threads",
                               "--units",
                               "metric-kwh",
                               "--currency",
                               "Abgastemperatur",
                               "Flue Temp",
                               "O2",
                               "CO",
                               "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    const std::string firstLine = std::string("veltrix-calc ") + VELTRIX_VERSION_TEXT + "\n";
    EXPECT_EQ(version.out.substr(0, firstLine.size()), firstLine);
    // It says which libraries it is built on and under which licences, and that it has no Qt.
    for (const char* line : {"no Qt library and no font", "GNU C Library, LGPL-2.1-or-later",
                             "GPL-3.0-or-later with the GCC Runtime Library Exception", "veltrix-efficiency --version"})
        EXPECT_NE(version.out.find(line), std::string::npos) << line << " in\n" << version.out;
}

TEST_F(CommandTest, a_bounded_reading_is_said_on_standard_error_and_the_result_printed)
{
    const Outcome r =
        run("efficiency --flue-temperature 1200 --oxygen '' --combustibles-unit Percent --combustibles 6");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Flue Gas Temperature:  1000 Degrees F\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Percent Oxygen:        14.0 %\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Combustibles:          5.00 Percent\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "veltrix-calc: note: Flue Gas Temperature '1200' replaced by 1000, the upper bound\n"
                     "veltrix-calc: note: Percent Oxygen '' replaced by 14.0, the default for an empty field\n"
                     "veltrix-calc: note: Combustibles '6' replaced by 5.00, the upper bound\n");
}

// The combustion air in the temperature unit given: bounded and said as the other readings are, a
// row of its own, and the message when it takes the flue gas temperature out of range.
TEST_F(CommandTest, the_air_temperature_is_bounded_printed_and_its_range_error_said)
{
    const Outcome warm = run("efficiency --temperature-unit C --flue-temperature 300 --air-temperature 32.2");
    EXPECT_EQ(warm.status, 0) << warm.err;
    EXPECT_NE(warm.out.find("Combustion Air Temperature:  32.2 Degrees C\n"), std::string::npos) << warm.out;
    const Outcome untouched = run("efficiency --temperature-unit C --flue-temperature 300");
    EXPECT_EQ(untouched.out.find("Combustion Air"), std::string::npos) << untouched.out;

    const Outcome hot = run("efficiency --temperature-unit C --flue-temperature 300 --air-temperature 250 --json");
    EXPECT_EQ(hot.status, 1);
    EXPECT_NE(hot.out.find("\"combustionAirTemperature\": \"204\""), std::string::npos) << hot.out;
    EXPECT_EQ(hot.err, "veltrix-calc: note: Combustion Air Temperature '250' replaced by 204, the upper bound\n"
                       "veltrix-calc: A flue gas temperature of 300 Degrees C with combustion air at 204 Degrees C "
                       "counts as 111.6 Degrees C with air at 15.6 Degrees C, outside the 149 to 538 Degrees C the "
                       "efficiency is worked out for. Check both temperatures.\n");
}

TEST_F(CommandTest, batch_from_standard_input_keeps_going_and_exits_1_when_a_row_failed)
{
    // The worked values at 600 F, 10 %, 200 ppm and at 350 F, 3 %, no combustibles: 69.81374, 83.52133.
    const std::string log = "Flue Temp (F),O2 (%),CO (ppm)\r\n600,10.00,200\r\n600,x,200\r\n350,3,0\r\n";
    const Outcome r = run("batch -", log);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Flue Temp (F),O2 (%),CO (ppm),Efficiency (%),Error\r\n"
                     "600,10.00,200,69.8,\r\n"
                     "600,x,200,,line 3: O2 (%): 'x' is not a valid floating point value\r\n"
                     "350,3,0,83.5,\r\n");
    EXPECT_EQ(r.err, "veltrix-calc: line 3: O2 (%): 'x' is not a valid floating point value\n"
                     "veltrix-calc: 1 of 3 rows could not be computed\n");

    const Outcome clean = run("batch - -o '" + dir + "/result.csv'", "Flue Temp,O2,CO\n600,10.00,200\n");
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, ""); // no progress bar: standard error is not a terminal
    EXPECT_EQ(slurp(dir + "/result.csv"), "Flue Temp,O2,CO,Efficiency (%),Error\r\n600,10.00,200,69.8,\r\n");
}

TEST_F(CommandTest, batch_refuses_to_write_over_its_input)
{
    std::ofstream(dir + "/log.csv") << "Flue Temp,O2\n600,10\n";
    const Outcome r = run("batch '" + dir + "/log.csv' -o '" + dir + "/log.csv'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(slurp(dir + "/log.csv"), "Flue Temp,O2\n600,10\n");
}

TEST_F(CommandTest, a_wet_oxygen_basis_is_what_every_command_always_did_and_a_dry_one_is_not)
{
    const std::string boiler = " --rating 500 --hours 8000 --firing-rate 60 --price 8";
    const std::string commands[] = {"efficiency --oxygen 3.00",
                                    "efficiency --json --fuel coal --locale de_DE",
                                    "fuel-cost --oxygen 3.00" + boiler,
                                    "fuel-cost --json --oxygen 5" + boiler,
                                    "what-if --desired-oxygen 3" + boiler,
                                    "what-if --json --combustibles-unit % --combustibles 0.5" + boiler};
    for (const std::string& command : commands) {
        const Outcome plain = run(command);
        ASSERT_EQ(plain.status, 0) << command << ": " << plain.err;
        for (const char* wet : {"--oxygen-basis wet", "--oxygen-basis ' WET '", "--oxygen-basis=Wet"}) {
            const Outcome r = run(command + " " + wet);
            EXPECT_EQ(r.status, plain.status) << command << " " << wet;
            EXPECT_EQ(r.out, plain.out) << command << " " << wet;
            EXPECT_EQ(r.err, plain.err) << command << " " << wet;
        }
        const Outcome dry = run(command + " --oxygen-basis dry");
        EXPECT_EQ(dry.status, 0) << command << ": " << dry.err;
        EXPECT_NE(dry.out, plain.out) << command;
    }
}

TEST_F(CommandTest, batch_takes_the_oxygen_basis_and_writes_the_figures_the_efficiency_command_prints)
{
    // The text after a caption of the plain output, without its unit.
    const auto shown = [](const std::string& out, const std::string& caption) {
        const auto start = out.find(caption + ":");
        if (start == std::string::npos)
            return std::string("(none)");
        const auto text = out.find_first_not_of(' ', start + caption.size() + 1);
        return out.substr(text, out.find_first_of(" \n", text) - text);
    };
    const Outcome single = run("efficiency --fuel coal --flue-temperature 450 --oxygen 6.5 --oxygen-basis Dry "
                               "--combustibles 80");
    ASSERT_EQ(single.status, 0) << single.err;
    const Outcome batch = run("batch - --fuel coal --oxygen-basis Dry --flue-gas", "Flue Temp,O2,CO\n450,6.5,80\n");
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out, "Flue Temp,O2,CO,Efficiency (%),Error,excess_air,co2_dry,air_free_combustibles_ppm\r\n"
                         "450,6.5,80," +
                             shown(single.out, "Efficiency") + ",," + shown(single.out, "Excess Air") + "," +
                             shown(single.out, "CO2 (dry)") + "," + shown(single.out, "Air-free Combustibles") +
                             "\r\n");
}

// Text from a log or a command line reaches standard error with its control characters shown, not
// acted on or cut; the output file keeps the bytes as they were; JSON stays valid UTF-8.
TEST_F(CommandTest, messages_show_control_characters_and_json_stays_utf8)
{
    using namespace std::string_literals;
    const std::string log = "Flue Temp,O2,Fuel\n600,10,\x1b[2J\x07wood\n600,10,c\0al\n"s;
    const Outcome batch = run("batch -", log);
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "veltrix-calc: line 2: Fuel: '\\x1b[2J\\x07wood' is not a fuel (Natural Gas, Light Oil, "
                         "Heavy Oil or Coal)\n"
                         "veltrix-calc: line 3: Fuel: 'c\\x00al' is not a fuel (Natural Gas, Light Oil, Heavy Oil or "
                         "Coal)\n"
                         "veltrix-calc: 2 of 2 rows could not be computed\n");
    EXPECT_NE(batch.out.find("\x1b[2J\x07wood,,\"line 2: Fuel: '\x1b[2J\x07wood' is not a fuel"), std::string::npos);
    EXPECT_NE(batch.out.find("c\0al,,\"line 3: Fuel: 'c\0al'"s), std::string::npos);

    const Outcome json = run("efficiency --json --flue-temperature \"$(printf '6\\377\\0330')\"");
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"error\": \"'6\\\\xff\\u001b0' is not a valid floating point value\""),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.err, "veltrix-calc: '6\xff\\x1b" "0' is not a valid floating point value\n");
}

TEST_F(CommandTest, batch_says_once_that_it_reads_windows_1252_and_checks_its_new_options)
{
    const Outcome r = run("batch - --temperature-column 2", "Zeit;Abgas [\xB0" "C];O2\n1;200;5,5\n2;210;5\xB5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veltrix-calc: note: line 1: the input is not UTF-8; its bytes are read as Windows-1252 and "
                     "written as UTF-8\n"
                     "veltrix-calc: line 3: O2: '5\xC2\xB5' is not a valid floating point value\n"
                     "veltrix-calc: 1 of 2 rows could not be computed\n");
    EXPECT_EQ(r.out.rfind("Zeit;Abgas [\xC2\xB0" "C];O2;Efficiency (%);Error\r\n1;200;5,5;", 0), 0u) << r.out;

    for (const char* bad : {"0", "-1", "1k", ""}) {
        const Outcome usage = run(std::string("batch - --max-field-bytes '") + bad + "'", "Flue Temp,O2\n600,3\n");
        EXPECT_EQ(usage.status, 2) << bad;
        EXPECT_NE(usage.err.find("--max-field-bytes needs a whole number above 0"), std::string::npos) << usage.err;
    }
}

namespace {

// The definitions the metric figures below are worked out from, each exact by law, and the heat
// values the annual fuel chain takes for each fuel.
constexpr long double kJoulesPerBtu = 1055.05585262L;
constexpr long double kJoulesPerKilowattHour = 3600000.0L;
constexpr long double kMetresPerFoot = 0.3048L;
constexpr long double kLitresPerGallon = 3.785411784L;
constexpr long double kKilogramsPerPound = 0.45359237L;
constexpr long double kGasBtuPerCubicFoot = 1000;
constexpr long double kSteamBtuPerPound = 970;
constexpr long double kHeavyOilBtuPerGallon = 150000;
constexpr long double kLightOilBtuPerGallon = 140000;
constexpr long double kCoalBtuPerPound = 12860;
constexpr long double kBtuPerKilowattHour = kJoulesPerKilowattHour / kJoulesPerBtu;

// A whole amount with the locale's group sign: 483105.46 and "." give "483.105".
std::string grouped(long double value, const std::string& separator)
{
    std::string digits = std::to_string(std::llround(value));
    for (long at = static_cast<long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), separator);
    return digits;
}

// What the plain output shows after a caption, unit and all; "(none)" without such a line.
std::string shownAfter(const std::string& out, const std::string& caption)
{
    const std::string lines = "\n" + out;
    const auto start = lines.find("\n" + caption + ":");
    if (start == std::string::npos)
        return "(none)";
    const auto text = lines.find_first_not_of(' ', start + caption.size() + 2);
    return lines.substr(text, lines.find('\n', text) - text);
}

// Where each line's text starts after its caption, in characters, so that "Fuel Cost (€)" counts
// as the thirteen it shows.
std::set<std::size_t> valueColumns(const std::string& out)
{
    std::set<std::size_t> columns;
    std::size_t begin = 0;
    while (begin < out.size()) {
        const std::size_t end = out.find('\n', begin);
        const std::string line = out.substr(begin, end - begin);
        const std::string head = line.substr(0, line.find_first_not_of(' ', line.find(':') + 1));
        columns.insert(static_cast<std::size_t>(std::count_if(
            head.begin(), head.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })));
        begin = end == std::string::npos ? out.size() : end + 1;
    }
    return columns;
}

} // namespace

// The annual fuel chain under metric units and a chosen currency, worked out here from the
// definitions of the kWh, the BTU, the foot, the gallon and the pound, and the heat values of the
// fuels. The efficiency is given, so that the figures are the chain's alone.
TEST_F(CommandTest, metric_units_and_a_chosen_currency_give_the_figures_worked_out_by_hand)
{
    struct Case {
        const char* name;
        std::string arguments;
        const char* separator; // the locale's group sign
        long double consumption;
        long double cost;
        std::string costShown;  // the cost as the locale writes the currency, {} standing for the digits
        const char* ratingUnit; // as the rating's selector shows it
        const char* priceUnit;
        const char* consumptionUnit;
        const char* unitsCaption;
        const char* code;
        const char* priceCaption;
    };
    const auto shownAs = [](const std::string& form, const std::string& digits) {
        return form.substr(0, form.find("{}")) + digits + form.substr(form.find("{}") + 2);
    };
    // 1000 kW at 80 % takes 1250 kW of gas; 8000 hours at 50 % firing make 5,000,000 kWh of it. A
    // cubic foot of gas holds 1000 BTU, 1000 × 1055.05585262 / 3,600,000 kWh, and is 0.3048³ m³.
    const long double gasKilowattHours = 1000.0L / 0.80L * 8000 * 0.50L;
    const long double gasCubicMetres =
        gasKilowattHours * kBtuPerKilowattHour / kGasBtuPerCubicFoot * kMetresPerFoot * kMetresPerFoot * kMetresPerFoot;
    // 2 MW at 85 % in light oil of 140,000 BTU per gallon, 12 hours a day all year at 60 % firing.
    const long double oilLitres =
        2000 * kBtuPerKilowattHour / 0.85L / kLightOilBtuPerGallon * (12 * 365) * 0.60L * kLitresPerGallon;
    // 10 t of steam per hour is 10,000 / 0.45359237 lb, each taking 970 BTU; at 82 % in coal of
    // 12,860 BTU per pound, 6000 hours at 70 %, in tonnes: the pound cancels out of the chain.
    const long double coalTonnes = 10000 / kKilogramsPerPound * kSteamBtuPerPound / 0.82L / kCoalBtuPerPound * 6000 *
                                   0.70L * kKilogramsPerPound / 1000;
    // 5000 kg of steam per hour at 84 % in heavy oil of 150,000 BTU per gallon, 300 hours a month
    // at 75 %.
    const long double heavyOilLitres = 5000 / kKilogramsPerPound * kSteamBtuPerPound / 0.84L / kHeavyOilBtuPerGallon *
                                       (300 * 12) * 0.75L * kLitresPerGallon;
    const std::string nbsp = "\xC2\xA0";
    const Case cases[] = {
        {"gas in m3, EUR under de_DE",
         "fuel-cost --locale de_DE --units metric --currency EUR --efficiency 80 --rating 1000 --rating-unit kW "
         "--hours 8000 --firing-rate 50 --price 0,80",
         ".", gasCubicMetres, gasCubicMetres * 0.80L, "{}" + nbsp + "€", "kW", "per m³", "m³", "Metric (gas in m³)",
         "EUR", "Fuel Cost (€)"},
        {"gas in kWh, CHF",
         "fuel-cost --units metric-kwh --currency chf --efficiency 80 --rating 1 --rating-unit MW --hours 8000 "
         "--firing-rate 50 --price 0.075",
         ",", gasKilowattHours, gasKilowattHours * 0.075L, "CHF{}", "MW", "per kWh", "kWh", "Metric (gas in kWh)",
         "CHF", "Fuel Cost (CHF)"},
        {"light oil in litres, PLN",
         "fuel-cost --units metric --currency PLN --fuel light-oil --efficiency 85 --rating 2 --rating-unit "
         "megawatts --hours 12 --period day --firing-rate 60 --price 4.50",
         ",", oilLitres, oilLitres * 4.50L, "zł{}", "MW", "per Litre", "Litres", "Metric (gas in m³)", "PLN",
         "Fuel Cost (zł)"},
        {"coal in tonnes, CHF under de_DE",
         "fuel-cost --locale de_DE --units metric --currency CHF --fuel coal --efficiency 82 --rating 10 "
         "--rating-unit t/h --hours 6000 --firing-rate 70 --price 150",
         ".", coalTonnes, coalTonnes * 150, "{}" + nbsp + "CHF", "t of Steam per Hour", "per Tonne", "Tonnes",
         "Metric (gas in m³)", "CHF", "Fuel Cost (CHF)"},
        {"heavy oil, PLN under fr_FR",
         "fuel-cost --locale fr_FR --units metric-kwh --currency pln --fuel heavy-oil --efficiency 84 --rating 5000 "
         "--rating-unit 'kg of Steam per Hour' --hours 300 --period month --firing-rate 75 --price 3,25",
         "\xE2\x80\xAF", heavyOilLitres, heavyOilLitres * 3.25L, "{}" + nbsp + "zł", "kg of Steam per Hour",
         "per Litre", "Litres", "Metric (gas in kWh)", "PLN", "Fuel Cost (zł)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string consumption = grouped(c.consumption, c.separator);
        const std::string cost = shownAs(c.costShown, grouped(c.cost, c.separator));

        const Outcome plain = run(c.arguments);
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.err, "");
        EXPECT_EQ(shownAfter(plain.out, "Annual Fuel Consumption"), consumption + " " + c.consumptionUnit) << plain.out;
        EXPECT_EQ(shownAfter(plain.out, "Annual Fuel Cost"), cost) << plain.out;
        EXPECT_EQ(shownAfter(plain.out, "Units"), c.unitsCaption);
        EXPECT_EQ(shownAfter(plain.out, "Currency"), c.code);
        EXPECT_EQ(shownAfter(plain.out, "Boiler Rating").substr(shownAfter(plain.out, "Boiler Rating").find(' ') + 1),
                  c.ratingUnit);
        EXPECT_NE(shownAfter(plain.out, c.priceCaption).find(std::string(" ") + c.priceUnit), std::string::npos)
            << plain.out;
        EXPECT_EQ(valueColumns(plain.out).size(), 1u) << plain.out; // one column of values, "€" or not

        // The same texts under the same keys, each unit in its member.
        const Outcome json = run(c.arguments + " --json");
        ASSERT_EQ(json.status, 0) << json.err;
        for (const std::string& member :
             {"\"annualFuelConsumption\": \"" + consumption + "\"",
              std::string("\"annualFuelConsumptionUnit\": \"") + c.consumptionUnit + "\"",
              "\"annualFuelCost\": \"" + cost + "\"", std::string("\"boilerRatingUnit\": \"") + c.ratingUnit + "\"",
              std::string("\"fuelCostUnit\": \"") + c.priceUnit + "\"",
              std::string("\"units\": \"") + c.unitsCaption + "\"", std::string("\"currency\": \"") + c.code + "\""})
            EXPECT_NE(json.out.find(member), std::string::npos) << member << " in\n" << json.out;
    }
}

// What If under metric units: the costs come from the efficiencies as shown, so the figures follow
// from the two printed efficiencies and the boiler data alone. Gas counted in kWh is the heat input
// itself: kW / efficiency × hours × firing rate.
TEST_F(CommandTest, what_if_under_metric_units_saves_what_its_two_efficiencies_work_out_to)
{
    const Outcome r = run("what-if --units metric-kwh --currency CHF --rating 1000 --hours 8000 --firing-rate 50 "
                          "--price 0.08 --desired-oxygen 3");
    ASSERT_EQ(r.status, 0) << r.err;
    // A metric window starts in Degrees C, at the designed 600 Degrees F rounded in them.
    EXPECT_EQ(shownAfter(r.out, "Flue Gas Temperature"), "315.6 Degrees C");
    const long double current = std::stold(shownAfter(r.out, "Efficiency")) / 100;
    const long double desired = std::stold(shownAfter(r.out, "New Efficiency")) / 100;
    ASSERT_GT(desired, current);
    const long double now = 1000 / current * 8000 * 0.50L, then = 1000 / desired * 8000 * 0.50L;
    EXPECT_EQ(shownAfter(r.out, "Annual Fuel Consumption"), grouped(now, ",") + " kWh");
    EXPECT_EQ(shownAfter(r.out, "New Annual Fuel Consumption"), grouped(then, ",") + " kWh");
    EXPECT_EQ(shownAfter(r.out, "Annual Fuel Cost"), "CHF" + grouped(now * 0.08L, ","));
    EXPECT_EQ(shownAfter(r.out, "New Annual Fuel Cost"), "CHF" + grouped(then * 0.08L, ","));
    EXPECT_EQ(shownAfter(r.out, "Annual Fuel Savings"), "CHF" + grouped((now - then) * 0.08L, ","));
    EXPECT_EQ(shownAfter(r.out, "Fuel Cost (CHF)"), "0.08 per kWh");
}

// The default units are the US ones as before: naming them changes no byte, and a currency only
// its rows and symbol.
TEST_F(CommandTest, the_us_units_named_change_nothing)
{
    const std::string boiler = " --rating 500 --hours 8000 --firing-rate 70 --price 5.00";
    const std::vector<std::string> commands = {
        "efficiency", "fuel-cost --json" + boiler,
        "what-if --locale de_DE --price=5,00 --rating 500 --hours 8000 --firing-rate 70 --desired-oxygen 3",
        "fuel-cost --rating-unit steam --efficiency 80 --rating 500 --hours 8000 --firing-rate 70 --price 5"};
    for (const std::string& command : commands) {
        const Outcome plain = run(command);
        const Outcome us = run(command + " --units us");
        EXPECT_EQ(us.status, plain.status) << command;
        EXPECT_EQ(us.out, plain.out) << command;
        EXPECT_EQ(us.err, plain.err) << command;
    }
    const std::string log = "Flue Temp,O2,CO\n600,10.00,200\n";
    EXPECT_EQ(run("batch - --units us --currency EUR", log).out, run("batch -", log).out);

    const Outcome dollars = run("fuel-cost --currency USD" + boiler);
    const Outcome plain = run("fuel-cost" + boiler);
    ASSERT_EQ(dollars.status, 0) << dollars.err;
    EXPECT_EQ(dollars.out, plain.out.substr(0, plain.out.find("Boiler Rating")) + "Currency:                 USD\n" +
                               plain.out.substr(plain.out.find("Boiler Rating")));
}

// A log under metric units is in Degrees C where its header and the options name no unit; a unit
// in the header or --temperature-unit still says.
TEST_F(CommandTest, batch_under_metric_units_reads_a_log_without_a_temperature_unit_in_degrees_c)
{
    const std::string log = "Flue Temp,O2,CO\n250,4,100\n";
    const Outcome metric = run("batch - --units metric", log);
    ASSERT_EQ(metric.status, 0) << metric.err;
    EXPECT_EQ(metric.out, run("batch - --temperature-unit C", log).out);
    const Outcome single = run("efficiency --units metric --flue-temperature 250 --oxygen 4 --combustibles 100");
    EXPECT_EQ(metric.out, "Flue Temp,O2,CO,Efficiency (%),Error\r\n250,4,100," +
                              shownAfter(single.out, "Efficiency").substr(0, 4) + ",\r\n");
    // Read in Degrees F, 250 is below the window's bound of 300.
    EXPECT_EQ(run("batch - --units metric-kwh --temperature-unit F", log).status, 1);
    EXPECT_EQ(run("batch - --units metric", "Flue Temp (°F),O2,CO\n250,4,100\n").status, 1);
}

// The emissions' --json keys as a permit's report reads them: each gas's figures with a unit
// member, the flue gas figures, the limit once the boiler data are in, and the efficiency's basis.
TEST_F(CommandTest, the_emission_options_add_their_json_keys_by_name)
{
    const Outcome r = run("fuel-cost --units metric --rating 20 --hours 2000 --firing-rate 50 --price 1 "
                          "--fuel gas --oxygen 3.00 --oxygen-basis dry --co 100 --no 40 --no2 5 --so2 10 "
                          "--reference-oxygen 3 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* key :
         {"efficiencyBasis", "referenceOxygen", "lambda", "flueGasLoss", "netEfficiency", "flueGasLossLimit",
          "flueGasLossWithinLimit", "coAtReference", "coMgPerM3", "coLbPerMMBtu", "noxAtReference", "noxMgPerM3",
          "noxLbPerMMBtu", "so2AtReference", "so2MgPerM3", "so2LbPerMMBtu"})
        EXPECT_NE(r.out.find(std::string("\n  \"") + key + "\": "), std::string::npos) << key;
    for (const char* gas : {"co", "nox", "so2"}) {
        EXPECT_NE(r.out.find(std::string("\"") + gas + "AtReferenceUnit\": \"PPM\""), std::string::npos) << gas;
        EXPECT_NE(r.out.find(std::string("\"") + gas + "MgPerM3Unit\": \"mg/m³\""), std::string::npos) << gas;
        EXPECT_NE(r.out.find(std::string("\"") + gas + "LbPerMMBtuUnit\": \"lb/MMBtu\""), std::string::npos) << gas;
    }
    EXPECT_NE(r.out.find("\"efficiencyBasis\": \"Gross (higher heating value)\""), std::string::npos);

    // --efficiency has no readings to work emissions from.
    const Outcome refused = run("fuel-cost --efficiency 80 --rating 20 --hours 2000 --firing-rate 50 --price 1 --co 5");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--co cannot go with it"), std::string::npos) << refused.err;
}
