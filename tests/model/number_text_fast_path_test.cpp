// The model's number reader and writer take a short road for the short decimals of logs and fields;
// it must give the very value and text of the general road (calc::parseDecimal, calc::formatFixed),
// rounding ties included, in every locale.
#include "formats.h"

#include "calc/decimal.h"
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

const model::NumberFormat kFormats[] = {testing_formats::usEnglish(), testing_formats::german(),
                                        testing_formats::french(), testing_formats::egyptian()};

bool sameBits(calc::Extended a, calc::Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

TEST(NumberTextFastPath, reads_every_short_decimal_to_the_general_readers_value)
{
    std::mt19937_64 random(20261215);
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0",
                                      "600",
                                      " 10.00 ",
                                      "\t3.5",
                                      ".5",
                                      "5.",
                                      "-.25",
                                      "0.1",
                                      "1234567890123456789",
                                      "0.0000000000000000001",
                                      "99999999999999999.99",
                                      "9223372036854775807",
                                      "18446744073709551615",
                                      "1.7976931348623157",
                                      "",
                                      ".",
                                      "-",
                                      "1.2.3",
                                      "1e5",
                                      "1,5",
                                      "1.000,5",
                                      "12a",
                                      "--1",
                                      "+-1",
                                      " "};
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        std::string text = random() % 4 == 0 ? "-" : "";
        const int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const model::NumberFormat& format : kFormats) {
        for (std::string text : texts) {
            // The locale's decimal sign in place of the point.
            if (const auto at = text.find('.'); at != std::string::npos && format.symbols.decimalPoint != ".")
                text.replace(at, 1, format.symbols.decimalPoint);
            calc::Extended general = 0;
            const bool reads = calc::parseDecimal(text, format.symbols, general);
            try {
                const calc::Extended value = format.read(text);
                EXPECT_TRUE(reads) << "read '" << text << "', which the general reader refuses";
                EXPECT_TRUE(sameBits(value, general)) << text;
            } catch (const model::NumberTextError&) {
                EXPECT_FALSE(reads) << "refused '" << text << "'";
            }
        }
    }
}

TEST(NumberTextFastPath, writes_every_fixed_text_as_the_general_writer_does)
{
    std::mt19937_64 random(15122026);
    std::vector<calc::Extended> values = {0.0L,  -0.0L,  0.05L,     -0.05L,    0.5L,       1.5L,     2.5L,     -2.5L,
                                          0.25L, 0.125L, 69.81374L, 99.95L,    99.949999L, 9999.95L, 99999.5L, 99999.4L,
                                          1e30L, 1e-30L, -1e-5L,    123456.7L, 4.5e15L,    1e19L};
    for (int i = 0; i < 30000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(random() % 24) - 8);
        const calc::Extended value =
            static_cast<calc::Extended>(static_cast<double>(random() % 2000000) / 1000.0 - 1000.0) * scale;
        values.push_back(value);
        // Exact ties of the last kept decimal: n + 1/2 of a step that is a power of two apart from 10^d.
        values.push_back((static_cast<calc::Extended>(random() % 200000) + 0.5L) / 2.0L);
    }
    struct Form {
        int precision;
        int decimals;
    };
    const Form forms[] = {{5, 1}, {15, 0}, {15, 2}, {5, 0}, {3, 2}, {15, 6}};
    for (const model::NumberFormat& format : kFormats) {
        for (const calc::Extended value : values) {
            for (const Form& f : forms) {
                ASSERT_EQ(format.fixed(value, f.precision, f.decimals),
                          calc::formatFixed(value, f.precision, f.decimals, format.symbols))
                    << static_cast<double>(value) << " " << f.precision << "/" << f.decimals;
            }
        }
    }
}
