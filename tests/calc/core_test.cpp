// The calculation core against the worked values of the model, digit for digit.
#include "calc/annual_fuel.h"
#include "calc/decimal.h"
#include "calc/efficiency.h"
#include "calc/what_if.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace calc;

namespace {

Extended parse(const std::string& text)
{
    Extended value = 0;
    EXPECT_TRUE(parseDecimal(text, ".", value)) << text;
    return value;
}

// True when the value shows the same significant digits as the expected decimal text.
::testing::AssertionResult sameDigits(Extended value, const std::string& expected, int significant)
{
    const DecimalDigits got = roundDecimal(value, significant, INT_MAX / 2);
    const DecimalDigits want = roundDecimal(parse(expected), significant, INT_MAX / 2);
    if (got.negative == want.negative && got.digits == want.digits && got.exponent == want.exponent)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << formatGeneral(value, 18) << " does not show as " << expected;
}

// The value written with as many decimals as the expected text has.
std::string withDecimalsOf(Extended value, const std::string& expected)
{
    const auto point = expected.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(expected.size() - point - 1);
    return formatFixed(value, 30, decimals);
}

std::string floatErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FloatError& error) {
        return error.what();
    }
    return "no error";
}

struct CoefficientCase {
    const char* name;
    FuelKind fuel;
    Extended t, o, k;
    const char *a, *b, *c, *d, *e, *numerator, *denominator, *result;
};

// Cases print by name, so that the names of the tests they make stay the same from build to build.
void PrintTo(const CoefficientCase& c, std::ostream* os)
{
    *os << c.name;
}

const CoefficientCase kCoefficientCases[] = {
    {"gas_600F", FuelKind::NaturalGas, 600, 10, 0.02L, "0.7931663", "-0.04262946", "-0.03374577", "-0.04754437",
     "-0.001118865", "0.3661967", "0.5245339", "69.81374"},
    {"light_oil_600F", FuelKind::LightOil, 600, 10, 0.02L, "0.8389064", "-0.04433792", "-0.03254635", "-0.04724601",
     "-0.001449849", "0.3948762", "0.5275109", "74.85651"},
    {"heavy_oil_600F", FuelKind::HeavyOil, 600, 10, 0.02L, "0.8447664", "-0.04470262", "-0.03283590", "-0.04729635",
     "-0.001378800", "0.3970835", "0.5270089", "75.34664"},
    {"coal_600F", FuelKind::Coal, 600, 10, 0.02L, "0.8513255", "-0.04514436", "-0.03364647", "-0.04731136",
     "-0.001383368", "0.3992089", "0.5268587", "75.77154"},
    {"gas_350F", FuelKind::NaturalGas, 350, 3, 0, "0.8445055", "-0.04258284", "-0.03438040", "-0.04727588",
     "-0.002227694", "0.7167570", "0.8581724", "83.52133"},
    {"light_oil_350F", FuelKind::LightOil, 350, 3, 0, "0.8879076", "-0.04430682", "-0.03318747", "-0.04703823",
     "-0.002350032", "0.7549871", "0.8588853", "87.90314"},
    {"heavy_oil_350F", FuelKind::HeavyOil, 350, 3, 0, "0.8943131", "-0.04468888", "-0.03338537", "-0.04710206",
     "-0.002063773", "0.7602464", "0.8586938", "88.53522"},
    {"coal_350F", FuelKind::Coal, 350, 3, 0, "0.9022575", "-0.04513926", "-0.03419570", "-0.04711127", "-0.002058464",
     "0.7668398", "0.8586662", "89.30592"},
};

class CoefficientTable : public ::testing::TestWithParam<CoefficientCase> {};

} // namespace

TEST_P(CoefficientTable, coefficients_terms_and_efficiency_match_the_worked_values)
{
    const CoefficientCase& c = GetParam();
    const Extended t = store(c.t), o = store(c.o), k = store(c.k);
    const EfficiencyCoefficients co = computeCoefficients(c.fuel, t);
    EXPECT_TRUE(sameDigits(co.numeratorConstant, c.a, 7));
    EXPECT_TRUE(sameDigits(co.numeratorOxygen, c.b, 7));
    EXPECT_TRUE(sameDigits(co.numeratorCombustibles, c.c, 7));
    EXPECT_TRUE(sameDigits(co.denominatorOxygen, c.d, 7));
    EXPECT_TRUE(sameDigits(co.denominatorCombustibles, c.e, 7));
    const Extended numerator = store(co.numeratorCombustibles * k + (co.numeratorOxygen * o + co.numeratorConstant));
    const Extended denominator = store(co.denominatorCombustibles * k + (co.denominatorOxygen * o + 1));
    EXPECT_TRUE(sameDigits(numerator, c.numerator, 7));
    EXPECT_TRUE(sameDigits(denominator, c.denominator, 7));
    EXPECT_TRUE(sameDigits(computeEfficiency(c.fuel, t, o, k), c.result, 7));
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, CoefficientTable, ::testing::ValuesIn(kCoefficientCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Efficiency, further_points_of_the_input_range)
{
    struct Case {
        FuelKind fuel;
        Extended t, o, k;
        const char* expected;
    } cases[] = {
        {FuelKind::NaturalGas, 600, 0, 0, "79.31663"},       {FuelKind::LightOil, 600, 0, 0, "83.89064"},
        {FuelKind::HeavyOil, 600, 0, 0, "84.47664"},         {FuelKind::Coal, 600, 0, 0, "85.13255"},
        {FuelKind::NaturalGas, 149, 0.2L, 0, "88.56180"},    {FuelKind::HeavyOil, 149, 0.4L, 0, "93.38346"},
        {FuelKind::NaturalGas, 1000, 14, 5, "-15.19776"},    {FuelKind::NaturalGas, 572, 3, 0, "78.25887"},
        {FuelKind::NaturalGas, 1832, 10, 0.02L, "23.85013"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameDigits(computeEfficiency(c.fuel, store(c.t), store(c.o), store(c.k)), c.expected, 7))
            << c.expected;
}

TEST(Efficiency, page_conversions_of_celsius_and_ppm)
{
    EXPECT_EQ(fahrenheitFromCelsius(300), 572);
    EXPECT_EQ(fahrenheitFromCelsius(1000), 1832);
    EXPECT_EQ(percentFromPpm(200), store(0.02L));
    // 300 degrees C, 3 % oxygen, no combustibles shows 78.3; 1000 degrees C at the initial readings 23.9.
    EXPECT_EQ(formatFixed(computeEfficiency(FuelKind::NaturalGas, fahrenheitFromCelsius(300), 3, 0), 5, 1), "78.3");
    EXPECT_EQ(formatFixed(computeEfficiency(FuelKind::NaturalGas, fahrenheitFromCelsius(1000), 10, percentFromPpm(200)),
                          5, 1),
              "23.9");
}

TEST(Efficiency, temperature_of_zero_or_below_fails_like_the_hardware)
{
    EXPECT_EQ(floatErrorOf([] { computeEfficiency(FuelKind::NaturalGas, 0, 3, 0); }), kDivisionByZero);
    EXPECT_EQ(floatErrorOf([] { computeEfficiency(FuelKind::Coal, -40, 3, 0); }), kInvalidOperation);
    EXPECT_EQ(floatErrorOf([] { computeCoefficients(FuelKind::LightOil, -1e-30L); }), kInvalidOperation);
}

TEST(Efficiency, every_result_in_the_page_range_is_finite)
{
    for (int fuel = 0; fuel < 4; ++fuel)
        for (Extended t : {149.0L, 300.0L, 1000.0L, 1832.0L})
            for (Extended o : {0.2L, 14.0L})
                for (Extended k : {0.0L, 5.0L}) {
                    const Extended e = computeEfficiency(static_cast<FuelKind>(fuel), t, o, k);
                    EXPECT_TRUE(std::isfinite(e));
                    EXPECT_GT(e, -62);
                    EXPECT_LT(e, 95);
                }
}

namespace {

struct AnnualCase {
    const char* name;
    FuelKind fuel;
    Extended rating;
    RatingUnit unit;
    Extended efficiency, hours;
    OperationPeriod period;
    Extended firingRate, price;
    const char *output, *input, *fuelPerHour, *hoursPerYear, *consumption, *shownConsumption, *cost;
};

void PrintTo(const AnnualCase& c, std::ostream* os)
{
    *os << c.name;
}

const AnnualCase kAnnualCases[] = {
    {"natural_gas", FuelKind::NaturalGas, 100, RatingUnit::Horsepower, 82.5L, 8760, OperationPeriod::PerYear, 75, 5.00L,
     "3347500", "4057575.76", "4057.5758", "8760", "26658272.73", "26,658,273", "133291.36"},
    {"light_oil", FuelKind::LightOil, 20000, RatingUnit::SteamPoundsPerHour, 85.0L, 16, OperationPeriod::PerDay, 60,
     1.10L, "19400000", "22823529.41", "163.0252", "5840", "571240.34", "571,240", "628364.37"},
    {"heavy_oil", FuelKind::HeavyOil, 10000000, RatingUnit::BtuOutputPerHour, 80.0L, 500, OperationPeriod::PerMonth, 50,
     0.90L, "10000000", "12500000", "83.3333", "6000", "250000", "250,000", "225000"},
    {"coal", FuelKind::Coal, 200, RatingUnit::Horsepower, 78.0L, 6000, OperationPeriod::PerYear, 80, 45.00L, "6695000",
     "8583333.33", "667.4443", "6000", "1601.87", "1,602", "72083.98"},
};

class AnnualTable : public ::testing::TestWithParam<AnnualCase> {};

} // namespace

TEST_P(AnnualTable, every_step_matches_the_worked_example)
{
    const AnnualCase& c = GetParam();
    // The page hands over the values read from its fields.
    const AnnualFuelResult r =
        computeAnnualFuel(c.fuel, parse(formatGeneral(c.rating, 18)), c.unit, parse(formatFixed(c.efficiency, 5, 1)),
                          c.hours, c.period, c.firingRate, parse(formatFixed(c.price, 5, 2)));
    EXPECT_EQ(withDecimalsOf(r.outputBtuPerHour, c.output), c.output);
    EXPECT_EQ(withDecimalsOf(r.heatInputBtuPerHour, c.input), c.input);
    EXPECT_EQ(withDecimalsOf(r.fuelPerHour, c.fuelPerHour), c.fuelPerHour);
    EXPECT_EQ(withDecimalsOf(r.hoursPerYear, c.hoursPerYear), c.hoursPerYear);
    EXPECT_EQ(withDecimalsOf(r.consumptionPerYear, c.consumption), c.consumption);
    EXPECT_EQ(formatNumber(r.consumptionPerYear, 15, 0), c.shownConsumption);
    EXPECT_EQ(withDecimalsOf(r.costPerYear, c.cost), c.cost);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, AnnualTable, ::testing::ValuesIn(kAnnualCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnnualFuel, unit_factors_and_periods)
{
    EXPECT_EQ(boilerOutput(1000, RatingUnit::SteamPoundsPerHour), 970000);
    EXPECT_EQ(boilerOutput(1, RatingUnit::Horsepower), 33475);
    EXPECT_EQ(annualHours(24, OperationPeriod::PerDay), 8760);
    EXPECT_EQ(annualHours(730, OperationPeriod::PerMonth), 8760);
    EXPECT_EQ(heatInput(3347500, 100), 3347500);
    EXPECT_EQ(heatInput(3347500, 50), 6695000);
    EXPECT_EQ(annualConsumption(8760, 4000, 0, FuelKind::NaturalGas), 0);
    EXPECT_EQ(annualCost(0, 5, FuelKind::NaturalGas), 0);
    // Coal is counted in tons of 2000 lb and priced per ton; gas per 1000 cu. ft.
    EXPECT_EQ(annualConsumption(2000, 1, 100, FuelKind::Coal), 1);
    EXPECT_EQ(store(annualCost(1000, 5, FuelKind::NaturalGas)), 5);
    EXPECT_EQ(annualCost(1000, 5, FuelKind::LightOil), 5000);
}

TEST(AnnualFuel, faults_carry_the_platform_messages)
{
    EXPECT_EQ(floatErrorOf([] { heatInput(3347500, 0); }), kDivisionByZero);
    EXPECT_EQ(floatErrorOf([] { heatInput(0, 0); }), kInvalidOperation);
    EXPECT_EQ(floatErrorOf([] { boilerOutput(1e36L, RatingUnit::Horsepower); }), kOverflow);
    EXPECT_EQ(floatErrorOf([] { annualCost(1e38L, 1e4931L, FuelKind::Coal); }), kOverflow);
    EXPECT_EQ(floatErrorOf([] {
                  computeAnnualFuel(FuelKind::NaturalGas, 100, RatingUnit::Horsepower, 0, 8760,
                                    OperationPeriod::PerYear, 75, 5);
              }),
              kDivisionByZero);
    // Below the range of the working real a value quietly becomes zero.
    EXPECT_EQ(boilerOutput(1e-40L, RatingUnit::BtuOutputPerHour), 0);
    EXPECT_FALSE(std::signbit(boilerOutput(-1e-40L, RatingUnit::BtuOutputPerHour)));
}

TEST(AnnualFuel, negative_inputs_are_computed_like_any_other)
{
    const AnnualFuelResult r =
        computeAnnualFuel(FuelKind::LightOil, -100, RatingUnit::Horsepower, 80, 100, OperationPeriod::PerYear, 50, 2);
    EXPECT_LT(r.consumptionPerYear, 0);
    EXPECT_LT(r.costPerYear, 0);
}

TEST(WorkingReal, store_rounds_to_forty_bits_with_ties_away_from_zero)
{
    const Extended ulpAtOne = std::ldexp(1.0L, -39);
    struct Case {
        Extended in, out;
    } cases[] = {
        {1 + ulpAtOne / 2, 1 + ulpAtOne},                 // tie goes up
        {-(1 + ulpAtOne / 2), -(1 + ulpAtOne)},           // and away from zero when negative
        {1 + ulpAtOne / 4, 1},                            // below half goes down
        {1 + ulpAtOne * 3 / 4, 1 + ulpAtOne},             // above half goes up
        {workingRealMax(), workingRealMax()},             // largest stays
        {std::ldexp(1.0L, -128), std::ldexp(1.0L, -128)}, // smallest stays
        {std::ldexp(1.0L, -129), 0},                      // below the range becomes zero
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store(cases[i].in), cases[i].out) << i;
    // 0.1 keeps 40 bits: the stored value differs from the extended one by less than half a unit.
    EXPECT_LE(std::fabs(store(0.1L) - 0.1L), std::ldexp(1.0L, -44));
    EXPECT_NE(store(0.1L), 0.1L);
    EXPECT_EQ(floatErrorOf([] { store(std::ldexp(1.0L, 127)); }), kOverflow);
    EXPECT_EQ(floatErrorOf([] { store(workingRealMax() * (1 + std::ldexp(1.0L, -41))); }), kOverflow);
    EXPECT_EQ(floatErrorOf([] { store(std::nanl("")); }), kInvalidOperation);
}

TEST(WhatIf, worked_example_through_the_model)
{
    const Extended current = computeEfficiency(FuelKind::NaturalGas, 600, 10, percentFromPpm(200));
    EXPECT_EQ(formatFixed(current, 5, 1), "69.8");
    const AnnualFuelResult now =
        computeAnnualFuel(FuelKind::NaturalGas, 500, RatingUnit::Horsepower, shownEfficiency(current), 8000,
                          OperationPeriod::PerYear, 70, parse("5.00"));
    EXPECT_EQ(withDecimalsOf(now.consumptionPerYear, "134283667.62"), "134283667.62");
    EXPECT_EQ(withDecimalsOf(now.costPerYear, "671418.338"), "671418.338");
    const Extended currentAnnualCost = store(now.costPerYear);

    const WhatIfResult r = computeWhatIf(FuelKind::NaturalGas, 600, 3, percentFromPpm(200), 500, RatingUnit::Horsepower,
                                         8000, OperationPeriod::PerYear, 70, parse("5.00"), currentAnnualCost);
    EXPECT_EQ(withDecimalsOf(r.newEfficiencyPercent, "77.5187746"), "77.5187746");
    EXPECT_EQ(withDecimalsOf(r.newConsumptionPerYear, "120941935.48"), "120941935.48");
    EXPECT_EQ(formatNumber(r.newConsumptionPerYear, 15, 0), "120,941,935");
    EXPECT_EQ(withDecimalsOf(r.newCostPerYear, "604709.677"), "604709.677");
    EXPECT_EQ(formatNumber(r.newCostPerYear, 15, 0), "604,710");
    EXPECT_EQ(withDecimalsOf(r.savingsPerYear, "66708.661"), "66708.661");
    // Shown costs differ by 66,708 while the savings, from the unrounded costs, shows 66,709.
    EXPECT_EQ(formatNumber(r.savingsPerYear, 15, 0), "66,709");
}

TEST(WhatIf, savings_edge_cases)
{
    const auto run = [](Extended oxygen, Extended combustibles, Extended current) {
        return computeWhatIf(FuelKind::NaturalGas, 600, oxygen, combustibles, 500, RatingUnit::Horsepower, 8000,
                             OperationPeriod::PerYear, 70, 5, current);
    };
    // Same readings: only the residue of storing the current cost remains.
    const WhatIfResult same = run(10, percentFromPpm(200), 0);
    const WhatIfResult again = run(10, percentFromPpm(200), store(same.newCostPerYear));
    EXPECT_LT(std::fabs(again.savingsPerYear), 0.01L);
    // No current cost yet: the savings is minus the new cost.
    EXPECT_EQ(same.savingsPerYear, store(-same.newCostPerYear));
    // More oxygen than now costs more.
    EXPECT_LT(run(14, percentFromPpm(200), store(same.newCostPerYear)).savingsPerYear, 0);
    // A new efficiency that shows as 0.0 divides by zero.
    EXPECT_EQ(floatErrorOf([] {
                  computeWhatIf(FuelKind::NaturalGas, 1000, 14, 3.5L, 500, RatingUnit::Horsepower, 8000,
                                OperationPeriod::PerYear, 70, 5, 0);
              }),
              kDivisionByZero);
    // A negative efficiency gives a negative cost and a savings larger than the current cost.
    const WhatIfResult negative = computeWhatIf(FuelKind::NaturalGas, 1000, 14, 5, 500, RatingUnit::Horsepower, 8000,
                                                OperationPeriod::PerYear, 70, 5, 1000);
    EXPECT_EQ(formatFixed(negative.newEfficiencyPercent, 5, 1), "-15.2");
    EXPECT_LT(negative.newCostPerYear, 0);
    EXPECT_GT(negative.savingsPerYear, 1000);
}

TEST(DecimalText, rounding_is_once_and_half_away_from_zero)
{
    struct Case {
        Extended value;
        int precision, decimals;
        const char* fixed;
    } cases[] = {
        {0.25L, 5, 1, "0.3"},
        {-0.25L, 5, 1, "-0.3"},
        {2.5L, 15, 0, "3"},
        {-2.5L, 15, 0, "-3"},
        {69.8137L, 5, 1, "69.8"},
        {0.04L, 5, 1, "0.0"},
        {-0.04L, 5, 1, "0.0"},
        {5, 5, 1, "5.0"},
        {99999.4L, 5, 1, "99999.0"},
        {12345.67L, 5, 1, "12346.0"},
        {99999.96L, 5, 1, "1E5"},
        {Extended(0.15), 5, 1, "0.1"}, // the double 0.15 lies just below 0.15: rounded once, from the exact value
        {99999.94L, 5, 1, "1E5"},      // five significant digits carry into a sixth integer digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.precision, c.decimals), c.fixed) << formatGeneral(c.value, 20);
}

TEST(DecimalText, number_form_groups_thousands_and_goes_scientific_beyond_precision)
{
    EXPECT_EQ(formatNumber(26658272.73L, 15, 0), "26,658,273");
    EXPECT_EQ(formatNumber(-1234567, 15, 0), "-1,234,567");
    EXPECT_EQ(formatNumber(999, 15, 0), "999");
    EXPECT_EQ(formatNumber(0.4L, 15, 0), "0");
    EXPECT_EQ(formatNumber(999999999999999.0L, 15, 0), "999,999,999,999,999");
    EXPECT_EQ(formatNumber(1e20L, 15, 0), "1E20");
    EXPECT_EQ(formatNumber(123456789012345678.0L, 15, 0), "1.23456789012346E17");
    EXPECT_EQ(formatNumber(-1e300L, 15, 0), "-1E300");
    EXPECT_EQ(formatGeneral(0.00001L, 15), "1E-5");
}

TEST(DecimalText, parse_accepts_plain_decimal_text_only)
{
    struct Case {
        const char* text;
        bool accepted;
        Extended value;
    } cases[] = {
        {"600", true, 600},    {" 10.00 ", true, 10}, {"-5", true, -5},         {"+5", true, 5},    {".5", true, 0.5L},
        {"5.", true, 5},       {"1e3", true, 1000},   {"1.5E-2", true, 0.015L}, {"", false, 0},     {"   ", false, 0},
        {"abc", false, 0},     {"1,000", false, 0},   {"$5", false, 0},         {"inf", false, 0},  {"nan", false, 0},
        {"0x10", false, 0},    {"5abc", false, 0},    {"1e", false, 0},         {".", false, 0},    {"--5", false, 0},
        {"1e99999", false, 0}, {"1e-99999", true, 0}, {"5 5", false, 0},        {"\t7\t", true, 7},
    };
    for (const Case& c : cases) {
        Extended value = -1;
        EXPECT_EQ(parseDecimal(c.text, ".", value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    Extended value = 0;
    EXPECT_TRUE(parseDecimal("10,25", ",", value));
    EXPECT_EQ(value, 10.25L);
    EXPECT_FALSE(parseDecimal("10.25", ",", value));
}

// The C library in its plain locale, as a reference: correctly rounded both ways, and exact when
// asked for every digit. The core itself never calls it, so that the process's locale cannot reach
// the numbers.
class PlainCLibrary {
public:
    PlainCLibrary()
        : m_plain(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
        , m_previous(uselocale(m_plain))
    {
    }
    ~PlainCLibrary()
    {
        uselocale(m_previous);
        freelocale(m_plain);
    }
    PlainCLibrary(const PlainCLibrary&) = delete;
    PlainCLibrary& operator=(const PlainCLibrary&) = delete;

    static std::string allDigits(Extended magnitude)
    {
        int binaryExponent = 0;
        std::frexp(magnitude, &binaryExponent);
        std::vector<char> buffer(static_cast<size_t>(std::max(0, 64 - binaryExponent)) + 5100);
        std::snprintf(buffer.data(), buffer.size(), "%.*Lf", std::max(0, 64 - binaryExponent), magnitude);
        std::string text(buffer.data());
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        text.erase(0, text.find_first_not_of('0'));
        text.erase(text.find_last_not_of('0') + 1);
        return text;
    }

private:
    locale_t m_plain;
    locale_t m_previous;
};

Extended randomExtended(std::mt19937_64& random)
{
    // Random significand and exponent over the whole range, subnormals included.
    std::uniform_int_distribution<int> exponent(-16445, 16383);
    const Extended significand = static_cast<Extended>(random() | (std::uint64_t(1) << 63));
    return std::ldexp(significand, exponent(random) - 63);
}

TEST(DecimalText, every_digit_agrees_with_the_c_library_over_the_whole_range)
{
    const PlainCLibrary reference;
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 1500; ++i) {
        const Extended value = i < 300 ? randomExtended(random)
                                        : std::ldexp(static_cast<Extended>(random() >> (i % 60)), int(random() % 200) - 100);
        if (value == 0)
            continue;
        const DecimalDigits all = roundDecimal(value, INT_MAX / 2, INT_MAX / 2);
        ASSERT_EQ(all.digits, PlainCLibrary::allDigits(value)) << formatGeneral(value, 20);
    }
}

TEST(DecimalText, parse_gives_the_nearest_extended_value_as_the_c_library_does)
{
    const PlainCLibrary reference;
    std::mt19937_64 random(7);
    std::vector<std::string> texts = {"0.1", "1e4932", "1.18973149535723176502e4932", "1.2e4932", "3.6e-4951",
                                      "1.8e-4951", "1.9e-4951", "1e-4951", "123456789012345678901234567890",
                                      "0.000000000000000000000000000001", "9007199254740993", "18446744073709551617"};
    for (int i = 0; i < 10000; ++i) {
        std::string text;
        const int digits = 1 + int(random() % 40);
        for (int d = 0; d < digits; ++d)
            text += char('0' + random() % 10);
        if (random() % 2)
            text.insert(random() % text.size(), ".");
        text += "e" + std::to_string(int(random() % 9900) - 4960);
        texts.push_back(text);
    }
    // Exact halfway points between neighbouring values: the tie goes to the even significand.
    for (int i = 0; i < 2000; ++i) {
        const Extended value = i % 8 == 0 ? randomExtended(random) : std::ldexp(Extended(random() | 1ULL << 63), -63);
        const Extended next = std::nextafter(value, std::numeric_limits<Extended>::infinity());
        if (std::isinf(next))
            continue;
        const DecimalDigits low = roundDecimal(value, INT_MAX / 2, INT_MAX / 2);
        const DecimalDigits high = roundDecimal(next, INT_MAX / 2, INT_MAX / 2);
        // (low + high) / 2 from the exact digits: adding and halving decimal strings.
        const int exponent = std::max(low.exponent, high.exponent) + 1;
        const auto padded = [&](const DecimalDigits& d, size_t length) {
            std::string s(static_cast<size_t>(exponent - d.exponent), '0');
            s += d.digits;
            s.resize(length, '0');
            return s;
        };
        const size_t length = std::max(low.digits.size(), high.digits.size()) + size_t(exponent) + 2;
        const std::string a = padded(low, length), b = padded(high, length);
        std::string sum(length, '0');
        int carry = 0;
        for (size_t k = length; k-- > 0;) {
            const int s = (a[k] - '0') + (b[k] - '0') + carry;
            sum[k] = char('0' + s % 10);
            carry = s / 10;
        }
        std::string half;
        int remainder = 0;
        for (const char c : sum) {
            const int v = remainder * 10 + (c - '0');
            half += char('0' + v / 2);
            remainder = v % 2;
        }
        half += remainder ? "5" : "";
        texts.push_back("0." + half + "e" + std::to_string(exponent));
    }
    for (const std::string& text : texts) {
        errno = 0;
        const Extended expected = std::strtold(text.c_str(), nullptr);
        Extended got = -1;
        const bool accepted = parseDecimal(text, ".", got);
        if (std::isinf(expected)) {
            EXPECT_FALSE(accepted) << text;
            continue;
        }
        ASSERT_TRUE(accepted) << text;
        ASSERT_EQ(std::memcmp(&got, &expected, 10), 0) << text << " gives " << formatGeneral(got, 21) << " not "
                                                       << formatGeneral(expected, 21);
    }
}

TEST(DecimalText, locale_symbols_and_digits_are_written_and_read_back)
{
    NumberSymbols arabic;
    arabic.decimalPoint = "\u066B";
    arabic.groupSeparator = "\u066C";
    arabic.minusSign = "\u061C-";
    arabic.plusSign = "\u061C+";
    arabic.zeroDigit = "\u0660";
    EXPECT_EQ(formatFixed(69.8137L, 5, 1, arabic), "\u0666\u0669\u066B\u0668");
    EXPECT_EQ(formatNumber(-120941935.48L, 15, 0, arabic),
              "\u061C-\u0661\u0662\u0660\u066C\u0669\u0664\u0661\u066C\u0669\u0663\u0665");
    EXPECT_EQ(formatGeneral(1e20L, 15, arabic), "\u0661E\u0662\u0660");

    struct Case {
        std::string text;
        bool accepted;
        Extended value;
    } cases[] = {
        {"\u0661\u0660\u066B\u0660\u0660", true, 10},   // Arabic-Indic digits and separator
        {"10\u066B5", true, 10.5L},                      // digits 0 to 9 typed on a Latin keyboard
        {"\u061C-\u0665", true, -5},                     // the locale's own minus sign
        {"-\u0665", true, -5},                           // and the plain one
        {"\u0661e\u0663", true, 1000},                   // exponent in local digits
        {"10.5", false, 0},                              // '.' is not this locale's decimal point
        {"\u0661\u066C\u0660\u0660\u0660", false, 0},    // no thousands separators
        {"\u06F1", false, 0},                            // Persian digits are another locale's
    };
    for (const Case& c : cases) {
        Extended value = -1;
        EXPECT_EQ(parseDecimal(c.text, arabic, value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
