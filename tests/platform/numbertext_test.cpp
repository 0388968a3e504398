// Number texts under the user's locale: what converts to a number, what is refused with the
// conversion error, and the three forms a number is written in.
#include "platform/errorbox.h"
#include "platform/numbertext.h"
#include "tests/support/platform_test_support.h"
#include "tests/support/ui_fixture.h"

#include <QLocale>

#include <string>

using model::NumberTextError;
using platform::strToFloat;

namespace {

class NumberTexts : public testing_support::WindowTest {};

std::string conversionMessage(const QString& text)
{
    try {
        strToFloat(text);
    } catch (const NumberTextError& error) {
        return error.what();
    }
    return "(accepted)";
}

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale egyptian(QLocale::Arabic, QLocale::Egypt);

} // namespace

TEST_F(NumberTexts, texts_that_are_not_plain_decimal_numbers_are_refused_with_the_text_as_typed)
{
    const char* refused[] = {
        "",        "   ",      "1,000",  "$5", "5$", "inf", "-inf",  "nan",   "NaN", "0x1p3", "0x10", "5abc",
        "1e99999", "-1e99999", "1e4933", "e5", "1e", "--5", "1 000", "1.2.3", "+",   ".",     "5 5",
    };
    for (const char* text : refused) {
        const QString typed = QString::fromLatin1(text);
        EXPECT_EQ(conversionMessage(typed), "'" + std::string(text) + "' is not a valid floating point value")
            << "text: \"" << text << '"';
    }
}

TEST_F(NumberTexts, plain_decimal_texts_convert_with_blanks_sign_leading_point_and_exponent)
{
    const struct {
        const char* text;
        calc::Extended value;
    } accepted[] = {
        {" 10.00 ", 10.0L}, {"-5", -5.0L},     {".5", 0.5L},        {"1e3", 1000.0L}, {"1E3", 1000.0L},
        {"+7", 7.0L},       {"2.5e-1", 0.25L}, {"-0.125", -0.125L}, {"0", 0.0L},      {"600", 600.0L},
    };
    for (const auto& row : accepted)
        EXPECT_EQ(strToFloat(QString::fromLatin1(row.text)), row.value) << "text: \"" << row.text << '"';
    // The largest values of the extended range are numbers, not infinities.
    EXPECT_GT(strToFloat(QStringLiteral("1e4932")), 1e4931L);
}

TEST_F(NumberTexts, fixed_form_rounds_the_exact_binary_value_once_with_halves_away_from_zero)
{
    const struct {
        calc::Extended value;
        int precision;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.25L, 5, 1, "0.3"},
        {-0.25L, 5, 1, "-0.3"},
        {2.5L, 15, 0, "3"},
        {-2.5L, 15, 0, "-3"},
        // Decimal texts whose binary value lies just below or above the half.
        {0.35, 5, 1, "0.3"},
        {0.45, 5, 1, "0.5"},
        {1.005, 15, 2, "1.00"},
        {69.75L, 5, 1, "69.8"},
        {81.04L, 5, 1, "81.0"},
        {0.0L, 5, 1, "0.0"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(platform::formatFixed(row.value, row.precision, row.decimals).toStdString(), row.expected)
            << "value " << static_cast<double>(row.value) << " to " << row.decimals << " decimals";
}

TEST_F(NumberTexts, number_form_groups_thousands_and_rounds_once)
{
    const struct {
        calc::Extended value;
        const char* expected;
    } cases[] = {
        {1234567.0L, "1,234,567"},
        {999.5L, "1,000"},
        {-1234.5L, "-1,235"},
        {12.0L, "12"},
        {0.0L, "0"},
        {123456789012345.0L, "123,456,789,012,345"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(platform::formatNumber(row.value, 15, 0).toStdString(), row.expected)
            << "value " << static_cast<double>(row.value);
}

// The US locale writes a negative amount in parentheses, as US accounts do: "($66,709)".
TEST_F(NumberTexts, currency_form_follows_the_locale_with_its_symbol_and_negative_form)
{
    const struct {
        calc::Extended value;
        const char* expected;
    } cases[] = {
        {133291.0L, "$133,291"}, {-66709.0L, "($66,709)"},  {0.0L, "$0"}, {-0.4L, "$0"}, {2.5L, "$3"},
        {-2.5L, "($3)"},         {999999.5L, "$1,000,000"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(platform::formatCurrency(row.value, 15, 0).toStdString(), row.expected)
            << "value " << static_cast<double>(row.value);
}

TEST_F(NumberTexts, an_integer_part_longer_than_the_precision_is_written_in_scientific_form_without_symbol)
{
    const calc::Extended huge = 1.5e20L;
    for (const QString& text : {platform::formatFixed(huge, 15, 0), platform::formatNumber(huge, 15, 0),
                                platform::formatCurrency(huge, 15, 0), platform::formatCurrency(-huge, 15, 0)}) {
        EXPECT_FALSE(text.contains(QLatin1Char('$'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1Char('E'))) << text.toStdString();
        // The scientific text is still a number the program can read back.
        EXPECT_NEAR(static_cast<double>(strToFloat(text)), text.startsWith(QLatin1Char('-')) ? -1.5e20 : 1.5e20, 1e6)
            << text.toStdString();
    }
    // Sixteen integer digits are one too many for the precision of 15; fifteen still fit.
    EXPECT_TRUE(platform::formatNumber(1234567890123456.0L, 15, 0).contains(QLatin1Char('E')));
    EXPECT_EQ(platform::formatCurrency(-123456789012345.0L, 15, 0), QStringLiteral("($123,456,789,012,345)"));
}

TEST_F(NumberTexts, a_locale_with_a_decimal_comma_reads_and_writes_the_comma)
{
    QLocale::setDefault(german);
    EXPECT_EQ(strToFloat(QStringLiteral("10,25")), strToFloat(QStringLiteral("1025")) / 100);
    EXPECT_EQ(conversionMessage(QStringLiteral("10.25")), "'10.25' is not a valid floating point value");
    EXPECT_EQ(conversionMessage(QStringLiteral("1.000")), "'1.000' is not a valid floating point value");
    EXPECT_EQ(platform::formatFixed(69.75L, 5, 1), QStringLiteral("69,8"));
    EXPECT_EQ(platform::formatNumber(1234567.0L, 15, 0), QStringLiteral("1.234.567"));
    // The currency form as the locale writes whole amounts itself: digits, a blank, the euro sign.
    for (const double amount : {133291.0, -66709.0, 0.0})
        EXPECT_EQ(platform::formatCurrency(amount, 15, 0), german.toCurrencyString(amount, QString(), 0)) << amount;
    EXPECT_TRUE(platform::formatCurrency(133291.0L, 15, 0).startsWith(QStringLiteral("133.291")));
    EXPECT_TRUE(platform::formatCurrency(133291.0L, 15, 0).endsWith(QStringLiteral("€")));
}

TEST_F(NumberTexts, the_programs_own_number_texts_convert_back_under_any_locale)
{
    const struct {
        const char* plain;
        calc::Extended value;
    } texts[] = {{"10.00", 10.0L}, {"14.0", 14.0L}, {"5.00", 5.0L}, {"600", 600.0L}, {"0.5", 0.5L}};
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), german,
                                  QLocale(QLocale::French, QLocale::France), egyptian}) {
        QLocale::setDefault(locale);
        for (const auto& row : texts)
            EXPECT_EQ(strToFloat(platform::programNumber(row.plain)), row.value)
                << row.plain << " under " << locale.name().toStdString();
    }
    QLocale::setDefault(german);
    EXPECT_EQ(platform::programNumber("10.00"), QStringLiteral("10,00"));
}

// A locale with digits of its own writes them, and reads them back as well as the digits 0 to 9 of a
// Latin keyboard; amounts come out as the locale writes them itself.
TEST_F(NumberTexts, a_locale_with_its_own_digits_writes_and_reads_them)
{
    QLocale::setDefault(egyptian);
    EXPECT_EQ(platform::formatFixed(69.75L, 5, 1), egyptian.toString(69.8, 'f', 1));
    EXPECT_EQ(platform::formatNumber(-120941935.48L, 15, 0), egyptian.toString(qlonglong(-120941935)));
    for (const double amount : {604710.0, -66709.0, 0.0})
        EXPECT_EQ(platform::formatCurrency(amount, 15, 0), egyptian.toCurrencyString(amount, QString(), 0)) << amount;
    EXPECT_EQ(strToFloat(egyptian.toString(10.5, 'f', 2)), 10.5L);
    EXPECT_EQ(strToFloat(QStringLiteral("10") + egyptian.decimalPoint() + QStringLiteral("5")), 10.5L);
    EXPECT_EQ(strToFloat(egyptian.toString(-5)), -5.0L);
    EXPECT_EQ(strToFloat(platform::formatFixed(-15.19776L, 5, 1)), -15.2L);
    // A Latin keyboard has no key for the Arabic decimal sign: its "." is read as one too.
    EXPECT_EQ(strToFloat(QStringLiteral("10.5")), 10.5L);
    EXPECT_EQ(conversionMessage(QStringLiteral("10.5.1")), "'10.5.1' is not a valid floating point value");
    EXPECT_EQ(conversionMessage(QStringLiteral("10,5")), "'10,5' is not a valid floating point value");
}

// Whatever the locale, a fraction can be typed: as the locale writes it, and with a Latin keyboard's
// "." where the locale's own decimal sign has no key there. Where "." is the locale's group sign or
// its decimal sign is on the keyboard, "." stays a refused text, as before.
TEST_F(NumberTexts, every_keyboard_can_type_a_fraction_under_its_locale)
{
    const struct {
        const char* locale;
        bool pointReads;
    } cases[] = {
        {"en_US", true}, {"de_DE", false}, {"de_CH", true}, {"fr_FR", false}, {"en_IN", true},
        {"ar_EG", true}, {"fa_IR", true},  {"hi_IN", true}, {"tr_TR", false},
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        ASSERT_EQ(locale.name(), QString::fromLatin1(c.locale));
        QLocale::setDefault(locale);
        for (const double value : {452.75, -0.125, 0.5}) // exact in binary
            EXPECT_EQ(strToFloat(locale.toString(value, 'f', 3)), calc::Extended(value)) << c.locale;
        if (c.pointReads) {
            EXPECT_EQ(strToFloat(QStringLiteral("452.75")), 452.75L) << c.locale;
            EXPECT_EQ(strToFloat(QStringLiteral("-.5e1")), -5.0L) << c.locale;
        } else {
            EXPECT_EQ(conversionMessage(QStringLiteral("452.75")), "'452.75' is not a valid floating point value")
                << c.locale;
        }
        EXPECT_EQ(conversionMessage(QStringLiteral("4.5.2")), "'4.5.2' is not a valid floating point value")
            << c.locale;
    }

    // A decimal sign without a key and "." grouping thousands: "1.000" stays refused, not a one.
    model::NumberFormat grouped;
    grouped.symbols = {"\xD9\xAB", ".", "-", "+", "0"};
    EXPECT_THROW(grouped.read("1.000"), NumberTextError);
    EXPECT_EQ(grouped.read("1\xD9\xAB" "5"), 1.5L);
}

// A pasted text with a NUL character in it: the message still quotes all of it.
TEST_F(NumberTexts, a_text_with_a_nul_character_is_quoted_whole_in_the_message)
{
    const QString text = QStringLiteral("1") + QChar(0) + QStringLiteral("300");
    const std::string message = conversionMessage(text);
    EXPECT_NE(message.find("300' is not a valid floating point value"), std::string::npos) << message;
    EXPECT_TRUE(platform::guarded([&] { strToFloat(text); }) == false);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().endsWith(QStringLiteral("300' is not a valid floating point value")))
        << errors.last().toStdString();
}
