// The text helpers every part of the program writes with: each case is a byte sequence a log, a
// store or a typed field may hold, and what the helper must make of it.
#include "text/csv_field.h"
#include "text/json.h"
#include "text/utc_time.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs tables of inputs and exact expected outputs through the UTF-8, JSON, CSV and UTC time
// helpers. The helpers that append are given a string that already holds something, which shows
// that they add to it and do not replace it. The groups build on each other: code points that are
// written are measured again by the reader, and the JSON results must themselves be valid UTF-8.
// Byte strings are split where a letter follows a hex escape, since C++ would otherwise read that
// letter as another hex digit.
TEST(Utf8, a_character_is_valid_only_in_its_shortest_form_below_the_surrogates_or_above_them_to_u10ffff)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t length; // of the character at the start; 0 when there is none
    };
    // The rejected cases sit right beside the borders. E0 9F BF would decode to 0x7FF, which fits
    // in two bytes, and F4 90 80 80 to 0x110000, one past the last code point. The NUL is built
    // with an explicit length because a plain literal would end at it and give an empty string.
    const std::vector<Case> cases = {
        {"ASCII", "A", 1},
        {"a NUL", std::string(1, '\0'), 1},
        {"two bytes, the lowest", "\xC2\x80", 2},
        {"two bytes, e acute", "\xC3\xA9", 2},
        {"three bytes, the euro sign", "\xE2\x82\xAC", 3},
        {"three bytes, the last before the surrogates", "\xED\x9F\xBF", 3},
        {"three bytes, the first after the surrogates", "\xEE\x80\x80", 3},
        {"four bytes, the lowest", "\xF0\x90\x80\x80", 4},
        {"four bytes, U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
        {"an overlong '/' in two bytes", "\xC0\xAF", 0},
        {"an overlong in two bytes, C1", "\xC1\xBF", 0},
        {"an overlong in three bytes", "\xE0\x9F\xBF", 0},
        {"an overlong in four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"a high surrogate", "\xED\xA0\x80", 0},
        {"a low surrogate", "\xED\xBF\xBF", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a lead byte no UTF-8 has", "\xF5\x80\x80\x80", 0},
        {"0xFF", "\xFF", 0},
        {"a lone continuation byte", "\x80", 0},
        {"cut short", "\xE2\x82", 0},
        {"a continuation byte missing in the middle",
         "\xE2"
         "A"
         "\xAC",
         0},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::utf8SequenceLength(c.bytes), c.length) << c.what;
        // In a text, the character is valid exactly when it is one, and the text after it is read on.
        if (!c.bytes.empty()) {
            // A refused sequence has length 0, which never equals its size, so the whole text must
            // be refused too. The "y" behind a sequence cut short is no continuation byte and must
            // not complete it.
            EXPECT_EQ(text::isUtf8("x" + c.bytes + "y"), c.length == c.bytes.size()) << c.what;
        }
    }
    // The empty text is valid although it holds no character, while utf8SequenceLength gives 0 for
    // it.
    EXPECT_TRUE(text::isUtf8(""));
}

TEST(Utf8, every_code_point_is_written_in_its_shortest_form_and_reads_back_as_one_character)
{
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    // Most values come in pairs around a change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
    // and 0x10000. In between, 0x20AC splits into the bits 0010, 000010 and 101100, which gives E2
    // 82 AC.
    const std::vector<Case> cases = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::string out = "<";
        text::appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "<" + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
        // Reading back must take in all the bytes written, so writer and reader agree on the
        // length.
        EXPECT_EQ(text::utf8SequenceLength(c.bytes), c.bytes.size()) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

TEST(JsonString, escapes_what_json_must_and_writes_a_stray_byte_as_the_text_the_command_line_shows)
{
    struct Case {
        const char* what;
        std::string text;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"plain text", "Boiler 2", "\"Boiler 2\""},
        {"empty", "", "\"\""},
        {"a quote and a backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"a NUL", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"line ends and a tab", "a\r\n\tb", "\"a\\u000d\\u000a\\u0009b\""},
        {"an escape", "\x1b[31m", "\"\\u001b[31m\""},
        {"the last control character", "\x1f", "\"\\u001f\""},
        {"delete goes as it is", "\x7f", "\"\x7f\""},
        {"characters beyond ASCII go as they are", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA5",
         "\"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA5\""},
        {"a byte no UTF-8 has", "ab\xFF", "\"ab\\\\xff\""},
        {"a lone continuation byte", "\x80z", "\"\\\\x80z\""},
        {"an overlong form, byte by byte", "\xC0\xAF", "\"\\\\xc0\\\\xaf\""},
        {"a surrogate, byte by byte", "\xED\xA0\x80", "\"\\\\xed\\\\xa0\\\\x80\""},
        {"a character cut short at the end", "a\xE2\x82", "\"a\\\\xe2\\\\x82\""},
        {"a stray byte before a character", "\xFF\xC3\xA9", "\"\\\\xff\xC3\xA9\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::jsonString(c.text), c.json) << c.what;
        std::string appended = "[";
        text::appendJsonString(appended, c.text);
        EXPECT_EQ(appended, "[" + c.json) << c.what;
        // The output was just found equal to c.json, so this shows that the result is valid UTF-8
        // even when the input is not.
        EXPECT_TRUE(text::isUtf8(c.json)) << c.what;
    }
    // Alone, the escape has one backslash and two lowercase hex digits; the doubling seen above
    // belongs to the JSON string.
    EXPECT_EQ(text::hexEscape(0x1b), "\\x1b");
    EXPECT_EQ(text::hexEscape(0xFF), "\\xff");
}

TEST(CsvField, quotes_exactly_the_fields_that_hold_the_delimiter_a_quote_or_a_line_end)
{
    struct Case {
        const char* what;
        std::string field;
        char delimiter;
        std::string written;
    };
    // Quoting depends on the delimiter in use: "1,5" is quoted under a comma and plain under a
    // semicolon. Inside quotes a quote is doubled, while line ends stay as they are.
    const std::vector<Case> cases = {
        {"plain", "plain", ',', "plain"},
        {"empty", "", ',', ""},
        {"blanks are kept", " a b ", ',', " a b "},
        {"the delimiter", "1,5", ',', "\"1,5\""},
        {"another delimiter's character is plain", "1,5", ';', "1,5"},
        {"a semicolon under ;", "a;b", ';', "\"a;b\""},
        {"a tab under tab", "a\tb", '\t', "\"a\tb\""},
        {"a quote, doubled", "say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"a line feed", "two\nlines", ',', "\"two\nlines\""},
        {"a carriage return", "cr\rhere", ',', "\"cr\rhere\""},
        {"bytes beyond ASCII are plain",
         "\xC2\xB0"
         "F",
         ',',
         "\xC2\xB0"
         "F"},
    };
    for (const Case& c : cases) {
        std::string line = "x";
        // The caller writes the delimiter between fields; appendCsvField adds just the field. For
        // "a;b" the line becomes x;"a;b".
        line += c.delimiter;
        text::appendCsvField(line, c.field, c.delimiter);
        // The std::string comes first because adding a char to a bare literal would move a pointer
        // instead of joining text.
        EXPECT_EQ(line, std::string("x") + c.delimiter + c.written) << c.what;
    }
}

TEST(UtcTime, a_known_time_in_both_forms)
{
    struct Case {
        std::time_t time;
        const char* iso;
        const char* stamp;
    };
    // The year 2000 is a leap year because it divides by 400, unlike most century years. The last
    // time lies beyond 2147483647, so it needs a time_t wider than 32 bits.
    const std::vector<Case> cases = {
        {0, "1970-01-01T00:00:00Z", "19700101-000000"},
        {951782400, "2000-02-29T00:00:00Z", "20000229-000000"}, // a leap day
        {1234567890, "2009-02-13T23:31:30Z", "20090213-233130"},
        {4102444799, "2099-12-31T23:59:59Z", "20991231-235959"},
    };
    for (const Case& c : cases) {
        // Without a form argument the result must be the ISO one, the same as when it is asked for
        // by name.
        EXPECT_EQ(text::utcText(c.time), c.iso);
        EXPECT_EQ(text::utcText(c.time, text::UtcForm::Iso), c.iso);
        EXPECT_EQ(text::utcText(c.time, text::UtcForm::Stamp), c.stamp);
    }
    // Now is a time of this form too.
    const std::string now = text::utcNow();
    // The current time cannot be known in advance, so its shape is tested: 10 characters of date,
    // a T, 8 of time and a Z make 20. The size is asserted first because the indexes below depend
    // on it.
    ASSERT_EQ(now.size(), 20u);
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.back(), 'Z');
}

} // namespace
