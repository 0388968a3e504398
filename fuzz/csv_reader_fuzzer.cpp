// Hostile bytes against the CSV reader and the batch on top of it: nothing may crash, hang or
// lose a record, and how the bytes arrive changes no verdict. Every well-formed record must come back field for field after being written out
// and read again, and the batch must write one row for every record after the header.
#include "cli/batch.h"
#include "logs/csv_reader.h"
#include "text/csv_field.h"

#include "model/number_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    std::size_t chunk;
};

std::size_t readSource(void* source, char* buffer, std::size_t size)
{
    auto* s = static_cast<Source*>(source);
    const std::size_t n = std::min({size, s->size - s->at, s->chunk});
    std::memcpy(buffer, s->data + s->at, n);
    s->at += n;
    return n;
}

using Records = std::vector<std::vector<std::string>>;

// What the reader made of the bytes: the records, and each record's line and verdict.
struct Reading {
    Records records;
    std::vector<long long> lines;
    std::vector<std::string> problems;
    std::vector<bool> plain, ascii;
    bool operator==(const Reading&) const = default;
};

Reading readAll(const std::uint8_t* data, std::size_t size, std::size_t chunk, std::size_t maxFieldBytes = 0)
{
    Source source{data, size, 0, chunk};
    logs::CsvReader reader(&readSource, &source);
    if (maxFieldBytes > 0)
        reader.setMaxFieldBytes(maxFieldBytes);
    Reading reading;
    logs::CsvRecord record;
    long long lastLine = 0;
    while (reader.next(record)) {
        require(record.line > lastLine);
        require(record.fieldCount >= 1);
        lastLine = record.line;
        reading.records.emplace_back(record.fields.begin(),
                                     record.fields.begin() + static_cast<long>(record.fieldCount));
        for (std::size_t i = 0; maxFieldBytes > 0 && i < record.fieldCount; ++i)
            require(record.fields[i].size() <= maxFieldBytes);
        reading.lines.push_back(record.line);
        reading.problems.push_back(record.problem);
        reading.plain.push_back(record.plain);
        reading.ascii.push_back(record.ascii);
        // The batch writes a plain record's fields back unquoted and skips converting an ASCII one.
        for (std::size_t i = 0; i < record.fieldCount; ++i) {
            const std::string& field = record.fields[i];
            if (record.plain)
                require(field.find_first_of(std::string(",\"\r\n", 4)) == std::string::npos);
            if (record.ascii)
                require(std::all_of(field.begin(), field.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        }
        require(reading.records.size() <= size + 1);
    }
    require(reader.bytesConsumed() == size);
    return reading;
}

struct Quiet : cli::BatchListener {
    void rowFailed(const std::string& message) override { require(message.rfind("line ", 0) == 0); }
    void progress(std::uint64_t, long long) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The way the bytes arrive must not matter: not to the fields, nor to any record's verdict;
    // and no field grows past the limit, wherever the limit falls.
    const Reading reading = readAll(data, size, size + 1);
    require(readAll(data, size, 1) == reading);
    require(readAll(data, size, 3) == reading);
    const Reading limited = readAll(data, size, size + 1, 16);
    require(readAll(data, size, 1, 16) == limited);
    require(readAll(data, size, 5, 16) == limited);
    const Records& whole = reading.records;

    // Well-formed records survive being written and read again.
    std::string written;
    Records expected;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (!reading.problems[i].empty())
            continue;
        std::string line;
        for (std::size_t f = 0; f < whole[i].size(); ++f) {
            if (f > 0)
                line += ',';
            text::appendCsvField(line, whole[i][f]);
        }
        written += line + "\r\n";
        expected.push_back(whole[i]);
    }
    // A second byte-order mark at the start is a field's text, which a re-read would take for the mark.
    if (!expected.empty() && expected.front().front().rfind("\xEF\xBB\xBF", 0) != 0) {
        const Reading again =
            readAll(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), written.size() + 1);
        require(again.records == expected);
    }

    // The batch writes a row for every record after the header, or refuses the header.
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    char* buffer = nullptr;
    std::size_t outputSize = 0;
    std::FILE* output = open_memstream(&buffer, &outputSize);
    if (input && output) {
        Quiet quiet;
        cli::BatchDefaults defaults;
        defaults.delimiter = ',';
        try {
            const cli::BatchCounts counts =
                cli::runBatch(input, output, defaults, *model::findNamedFormat("C"), &quiet);
            require(counts.rows + 1 == static_cast<long long>(whole.size()));
        } catch (const std::runtime_error&) {
        }
    }
    if (input)
        std::fclose(input);
    if (output)
        std::fclose(output);
    std::free(buffer);
    return 0;
}
