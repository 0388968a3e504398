// The CSV reader on the forms an analyzer export or a spreadsheet writes, and the writer's quoting.
#include "logs/csv_reader.h"
#include "text/csv_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string bytes;
    std::size_t at = 0;
    std::size_t chunk = 0; // bytes handed out per read; 0 for as many as asked
};

std::size_t readSource(void* source, char* buffer, std::size_t size)
{
    auto* s = static_cast<Source*>(source);
    std::size_t n = std::min(size, s->bytes.size() - s->at);
    if (s->chunk > 0)
        n = std::min(n, s->chunk);
    std::memcpy(buffer, s->bytes.data() + s->at, n);
    s->at += n;
    return n;
}

struct Read {
    std::vector<std::vector<std::string>> records;
    std::vector<long long> lines;
    std::vector<std::string> problems;
    std::vector<bool> plain, ascii;
};

Read readAll(const std::string& bytes, std::size_t chunk = 0, char delimiter = ',', std::size_t maxFieldBytes = 0)
{
    Source source{bytes, 0, chunk};
    logs::CsvReader reader(&readSource, &source, delimiter);
    if (maxFieldBytes > 0)
        reader.setMaxFieldBytes(maxFieldBytes);
    Read out;
    logs::CsvRecord record;
    while (reader.next(record)) {
        out.records.emplace_back(record.fields.begin(), record.fields.begin() + static_cast<long>(record.fieldCount));
        out.lines.push_back(record.line);
        out.problems.push_back(record.problem);
        out.plain.push_back(record.plain);
        out.ascii.push_back(record.ascii);
    }
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

} // namespace

TEST(CsvReader, reads_the_forms_of_rfc_4180_whatever_the_read_sizes)
{
    struct Case {
        const char* name;
        std::string bytes;
        Rows expected;
        std::vector<long long> lines;
    };
    const Case cases[] = {
        {"plain LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lone CR", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"no final line end", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "O2,CO\r\n3,0\r\n",
         {{"O2", "CO"}, {"3", "0"}},
         {1, 2}},
        {"quoted comma", "a,\"b,c\",d\n", {{"a", "b,c", "d"}}, {1}},
        {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {1}},
        {"line end inside quotes counts lines",
         "\"two\r\nlines\",x\n\"three\nmore\nlines\",y\nz,w\n",
         {{"two\r\nlines", "x"}, {"three\nmore\nlines", "y"}, {"z", "w"}},
         {1, 3, 6}},
        {"empty fields", ",,\n,\n", {{"", "", ""}, {"", ""}}, {1, 2}},
        {"empty line is one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        {"UTF-8 passes through",
         "Flue Temp (\xC2\xB0"
         "F)\n600\n",
         {{"Flue Temp (\xC2\xB0"
           "F)"},
          {"600"}},
         {1, 2}},
        {"empty quoted field", "\"\",x\n", {{"", "x"}}, {1}},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
            const Read read = readAll(c.bytes, chunk);
            EXPECT_EQ(read.records, c.expected) << c.name << ", chunk " << chunk;
            EXPECT_EQ(read.lines, c.lines) << c.name << ", chunk " << chunk;
            for (const auto& problem : read.problems)
                EXPECT_EQ(problem, "") << c.name;
        }
    }
}

TEST(CsvReader, a_malformed_record_is_named_and_reading_goes_on)
{
    const Read open = readAll("a,b\n1,\"never closed\n2,3\n");
    ASSERT_EQ(open.records.size(), 2u);
    EXPECT_EQ(open.problems[1], "a quoted field is not closed");

    const Read after = readAll("\"x\"y,z\nnext,row\n");
    ASSERT_EQ(after.records.size(), 2u);
    EXPECT_EQ(after.problems[0], "text after the closing quote of a field");
    EXPECT_EQ(after.records[1], (std::vector<std::string>{"next", "row"}));
    EXPECT_EQ(after.problems[1], "");

    const Read inside = readAll("ab\"c,d\n");
    EXPECT_EQ(inside.problems[0], "a quote inside an unquoted field");
}

TEST(CsvReader, a_problem_of_one_field_names_that_field_and_one_line_records_end_a_stray_quote_at_their_line)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool oneLine;
        Rows records;
        std::vector<std::size_t> problemFields;
    };
    constexpr std::size_t all = logs::CsvRecord::kAllFields;
    constexpr std::size_t none = all - 1; // no problem at all
    const Case cases[] = {
        {"an inch mark in a note", "400,4,6\" duct\n", false, {{"400", "4", "6\" duct"}}, {2}},
        {"text after a closing quote", "400,\"4\"x,ok\n", false, {{"400", "4x", "ok"}}, {1}},
        {"a stray opening quote runs on to the next quote by default",
         "400,4,\"open\n401,5,ok\"\n402,6,ok\n",
         false,
         {{"400", "4", "open\n401,5,ok"}, {"402", "6", "ok"}},
         {none, none}},
        {"a stray opening quote costs its own line only in one-line records",
         "400,4,\"open\r\n401,5,ok\n402,\"6\n",
         true,
         {{"400", "4", "open"}, {"401", "5", "ok"}, {"402", "6"}},
         {2, none, 1}},
        {"a quoted field that holds its line end whole is no problem in one-line records",
         "400,\"4\",\"a,b\"\n",
         true,
         {{"400", "4", "a,b"}},
         {none}},
    };
    for (const Case& c : cases) {
        Source source{c.bytes, 0, 0};
        logs::CsvReader reader(&readSource, &source, ',');
        reader.setOneLinePerRecord(c.oneLine);
        Rows records;
        std::vector<std::size_t> fields;
        logs::CsvRecord record;
        while (reader.next(record)) {
            records.emplace_back(record.fields.begin(), record.fields.begin() + static_cast<long>(record.fieldCount));
            fields.push_back(record.problem.empty() ? none : record.problemField);
        }
        EXPECT_EQ(records, c.records) << c.name;
        EXPECT_EQ(fields, c.problemFields) << c.name;
    }
}

// The reader refills its 64 KiB buffer as it goes: a quote just before, on or just after a refill,
// read in any size of pieces, must be judged as in one piece.
TEST(CsvReader, a_verdict_does_not_depend_on_where_the_read_blocks_fall)
{
    constexpr std::size_t kBlock = 1 << 16;
    struct Form {
        const char* name;
        std::string before; // the text up to the quote, padded to put the quote at the offset
        std::string after;
        const char* problem;
    };
    const Form forms[] = {
        {"a quote inside an unquoted field", "x", "y,z\n", "a quote inside an unquoted field"},
        {"text after the closing quote", "\"x", "y,z\n", "text after the closing quote of a field"},
    };
    for (const Form& form : forms) {
        for (std::size_t offset = kBlock - 3; offset <= kBlock + 3; ++offset) {
            std::string bytes = "a,b\n" + form.before;
            bytes.insert(bytes.size() - form.before.size() + 1, offset - bytes.size(), 'x');
            bytes += '"' + form.after + "next,row\n";
            ASSERT_EQ(bytes[offset], '"');
            const Read whole = readAll(bytes, bytes.size());
            for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
                const Read read = readAll(bytes, chunk);
                EXPECT_EQ(read.problems, (std::vector<std::string>{"", form.problem, ""}))
                    << form.name << " at " << offset << ", chunk " << chunk;
                EXPECT_EQ(read.records, whole.records) << form.name << " at " << offset << ", chunk " << chunk;
            }
        }
    }
}

// A field is kept to the limit: an unquoted one is cut and its record goes on; a quoted one still
// open at the limit (a stray quote) ends its record, and reading resumes after the next line break.
TEST(CsvReader, no_field_grows_past_the_limit)
{
    struct Case {
        const char* name;
        std::string bytes;
        Rows expected;
        std::vector<std::string> problems;
        std::vector<long long> lines;
    };
    const Case cases[] = {
        {"unquoted, cut",
         "abcdefghij,k\nok,1\n",
         {{"abcdefgh", "k"}, {"ok", "1"}},
         {"a field is longer than 8 bytes (see --max-field-bytes)", ""},
         {1, 2}},
        {"exactly at the limit", "abcdefgh,k\n", {{"abcdefgh", "k"}}, {""}, {1}},
        {"a stray quote",
         "1,\"2,3\n4,5\n6,7\n8,9\n",
         {{"1", "2,3\n4,5\n"}, {"8", "9"}},
         {"a quoted field opened on line 1 is longer than 8 bytes (see --max-field-bytes)", ""},
         {1, 4}},
        {"a quote opened on a later line of its record",
         "\"a\nb\",\"cdefghijkl\r\nm\r\nn,o\r\n",
         {{"a\nb", "cdefghij"}, {"m"}, {"n", "o"}},
         {"a quoted field opened on line 2 is longer than 8 bytes (see --max-field-bytes)", "", ""},
         {1, 3, 4}},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            const Read read = readAll(c.bytes, chunk, ',', 8);
            EXPECT_EQ(read.records, c.expected) << c.name << ", chunk " << chunk;
            EXPECT_EQ(read.problems, c.problems) << c.name << ", chunk " << chunk;
            EXPECT_EQ(read.lines, c.lines) << c.name << ", chunk " << chunk;
        }
    }
}

// The batch writes a plain record's fields back as they came and converts no ASCII record, so a
// record called plain must hold no field that needs quotes, and one called ASCII no byte above 0x7F;
// each record is judged afresh, whatever the record before it was.
TEST(CsvReader, says_which_records_need_no_quotes_and_which_are_ascii)
{
    struct Case {
        const char* name;
        std::string bytes;
        char delimiter;
        std::vector<bool> plain, ascii;
    };
    const Case cases[] = {
        {"plain ASCII", "a,b\n1,2\n", ',', {true, true}, {true, true}},
        {"a quoted field, then a plain row", "\"a,b\",c\n1,2\n", ',', {false, true}, {true, true}},
        {"quoted though it need not be", "\"a\",b\n", ',', {false}, {true}},
        {"a quote inside an unquoted field", "a\"b,c\nd\n", ',', {false, true}, {true, true}},
        {"UTF-8 degree sign",
         "T (\xC2\xB0"
         "F),O2\n1,2\n",
         ',',
         {true, true},
         {false, true}},
        {"a Windows-1252 byte last on its line", "x\xB0\ny\n", ',', {true, true}, {false, true}},
        {"a high byte first in a field", "a,\xB0x\n", ',', {true}, {false}},
        {"a high byte inside quotes", "\"\xC3\xA4\",b\n", ',', {false}, {false}},
        {"a comma in a ';' log is text", "1,5;2\n3;4\n", ';', {true, true}, {true, true}},
        {"a ';' in a ',' log is text", "1;5,2\n", ',', {true}, {true}},
    };
    for (const Case& c : cases) {
        for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
            const Read read = readAll(c.bytes, chunk, c.delimiter);
            EXPECT_EQ(read.plain, c.plain) << c.name << ", chunk " << chunk;
            EXPECT_EQ(read.ascii, c.ascii) << c.name << ", chunk " << chunk;
        }
    }
}

TEST(CsvReader, records_longer_than_the_buffer_and_other_delimiters)
{
    const std::string longField(200000, 'x');
    const Read read = readAll("a;\"" + longField + "\"\n" + longField + ";b\n", 0, ';');
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0][1], longField);
    EXPECT_EQ(read.records[1][0], longField);
}

TEST(CsvReader, detects_the_delimiter_from_the_header_line)
{
    struct Case {
        std::string header;
        char expected;
    };
    for (const Case& c : {Case{"a,b,c\n1;2;3\n", ','}, Case{"a;b;c\n1,2,3\n", ';'}, Case{"a\tb\tc\n", '\t'},
                          Case{"\"x;y;z\",b\n", ','}, Case{"single\n", ','}, Case{"a;b,c;d\n", ';'}}) {
        Source source{c.header, 0, 1};
        logs::CsvReader reader(&readSource, &source);
        EXPECT_EQ(reader.detectDelimiter(), c.expected) << c.header;
        logs::CsvRecord record;
        ASSERT_TRUE(reader.next(record)); // detecting consumed nothing
        EXPECT_GE(record.fieldCount, 1u);
    }
}

TEST(CsvWriter, quotes_exactly_the_fields_that_need_it_and_reads_back)
{
    const std::vector<std::string> fields = {"plain",    "with,comma", "with \"quote\"", "two\nlines",
                                             "cr\rhere", "",           " blanks kept "};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        text::appendCsvField(line, fields[i]);
    }
    EXPECT_EQ(line, "plain,\"with,comma\",\"with \"\"quote\"\"\",\"two\nlines\",\"cr\rhere\",, blanks kept ");
    const Read back = readAll(line + "\r\n");
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0], fields);
}
