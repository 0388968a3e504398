// The batch's common path takes no memory per row: a log twice as long costs no more allocations
// (its buffers, blocks and texts are reused), so a season's log runs in the memory of a day's.
// Its own program, since it counts every allocation the process makes.
#include "cli/batch.h"

#include "model/number_format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// Good rows of the kinds a log holds: each fuel and unit, quoted fields with the delimiter in them,
// UTF-8 text, blanks around numbers, a decimal comma under ';'.
std::string logOf(int rows, char delimiter)
{
    const char d = delimiter;
    std::string log = std::string("Site") + d + "Fuel" + d + "Flue Temp" + d + "Temp Unit" + d + "O2 (%)" + d +
                      "CO" + d + "CO Unit\n";
    const char* sites[] = {"Boiler 1", "\"Boiler 2, north\"", "Kessel \xC3\xA4", "\"say \"\"hi\"\"\""};
    const char* fuels[] = {"Natural Gas", "Light Oil", "Heavy Oil", "Coal"};
    const char* point = d == ';' ? "," : ".";
    for (int i = 0; i < rows; ++i) {
        const bool celsius = i % 3 == 0;
        const int temperature = celsius ? 200 + i % 300 : 400 + i % 500;
        const std::string combustibles =
            i % 5 == 0 ? std::string("0") + point + "5" + d + "%" : std::to_string(i % 400) + d + "ppm";
        log += std::string(sites[i % 4]) + d + fuels[(i / 4) % 4] + d + " " + std::to_string(temperature) + point +
               std::to_string(i % 10) + " " + d + (celsius ? "C" : "F") + d + std::to_string(3 + i % 7) + point +
               std::to_string(10 + i % 90) + d + combustibles + "\n";
    }
    return log;
}

// The allocations of one run over the log, and its counts.
long long allocationsOf(const std::string& log, const cli::BatchDefaults& defaults, const char* locale,
                        cli::BatchCounts& counts)
{
    std::FILE* input = fmemopen(const_cast<char*>(log.data()), log.size(), "rb");
    std::FILE* output = std::tmpfile();
    EXPECT_TRUE(input && output);
    const long long before = g_allocations;
    counts = cli::runBatch(input, output, defaults, *model::findNamedFormat(locale), nullptr);
    const long long after = g_allocations;
    std::fclose(input);
    std::fclose(output);
    return after - before;
}

} // namespace

TEST(BatchAllocations, twice_the_rows_take_no_more_allocations)
{
    struct Case {
        const char* name;
        char delimiter;
        const char* locale;
        bool flueGas;
    };
    const Case cases[] = {
        {"comma, C", ',', "C", false},
        {"comma, C, flue gas", ',', "C", true},
        {"semicolon, decimal commas", ';', "C", false},
        {"semicolon, de_DE, flue gas", ';', "de_DE", true},
    };
    for (const Case& c : cases) {
        cli::BatchDefaults defaults;
        defaults.delimiter = c.delimiter;
        defaults.flueGas = c.flueGas;
        defaults.threads = 1; // more threads start one task per block, not per row
        cli::BatchCounts small, large;
        const long long smallRun = allocationsOf(logOf(20000, c.delimiter), defaults, c.locale, small);
        const long long largeRun = allocationsOf(logOf(40000, c.delimiter), defaults, c.locale, large);
        ASSERT_EQ(small.rows, 20000) << c.name;
        ASSERT_EQ(small.failed, 0) << c.name; // every row on the common path
        ASSERT_EQ(large.failed, 0) << c.name;
        // Blocks and the output text may grow a few times more; 20,000 more rows add no allocations.
        EXPECT_LT(largeRun - smallRun, 50) << c.name << ": " << smallRun << " then " << largeRun;
    }
}
