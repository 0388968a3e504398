#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

// One record of a CSV file: its fields, unquoted, and the line it starts on (the first line is 1).
struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t fieldCount = 0; // fields[0, fieldCount) belong to this record; the rest are spare
    long long line = 0;
    std::string problem; // set when the record is malformed (a quote left open, text after a closing quote)
    // The field the problem is in when it is one field's alone (a quote inside it, text after its
    // closing quote, a quote left open at the end of its line), so that a reader that does not need
    // that field can take the rest; kAllFields when the record as a whole is in doubt.
    static constexpr std::size_t kAllFields = static_cast<std::size_t>(-1);
    std::size_t problemField = kAllFields;
    // Facts the reader learns on its way, so that a writer need not look at every byte again:
    // plain when no field was quoted or holds a quote (then none holds a delimiter or a line end
    // either, and each is written back as read); ascii only when every byte of its fields is below
    // 0x80 (a byte beyond ASCII cut off at the field limit still clears it).
    bool plain = true;
    bool ascii = true;

    std::string_view field(std::size_t i) const
    {
        return i < fieldCount ? std::string_view(fields[i]) : std::string_view();
    }
};

// The input could not be read (a folder, an I/O error); what() is the system's reason.
class CsvReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads CSV as RFC 4180 writes it, from any source of bytes, one record at a time, in a fixed
// buffer: memory stays constant whatever the length of the input. Fields may be quoted, with ""
// for a quote and line ends and delimiters inside; lines end in CRLF, LF or a lone CR; a UTF-8
// byte-order mark at the very start is skipped. A malformed record is still returned, with the
// text as read and its problem named, and reading goes on at the next record. Whether a record is
// malformed never depends on how the bytes arrive.
//
// No field grows past maxFieldBytes: a longer unquoted field is cut there and its record marked;
// a quoted field still open at the limit ends its record there (so a stray quote cannot swallow
// the rest of a log), and reading resumes after the next line break.
class CsvReader {
public:
    // `read` fills the buffer and returns the number of bytes, 0 at the end of the input.
    using ReadFunction = std::size_t (*)(void* source, char* buffer, std::size_t size);
    CsvReader(ReadFunction read, void* source, char delimiter = ',');
    explicit CsvReader(std::FILE* file, char delimiter = ',');

    static constexpr std::size_t kDefaultMaxFieldBytes = std::size_t(1) << 20;
    void setMaxFieldBytes(std::size_t bytes) { m_maxFieldBytes = bytes; }
    // For logs whose records are one line each: a quoted field still open at its line's end ends
    // the record there (a stray opening quote costs its own line, not the lines up to the next
    // quote); the record is marked, with the field.
    void setOneLinePerRecord(bool on) { m_oneLinePerRecord = on; }

    // The next record, reusing the storage of the last one; false at the end of the input.
    // Throws CsvReadError when the source fails.
    bool next(CsvRecord& record);

    // Up to `size` bytes at the very start of the input, without consuming them (a byte-order mark
    // included). Call before the first next().
    std::string_view start(std::size_t size);

    // Decides the delimiter from the first line of the input (comma, semicolon or tab, the most
    // frequent outside quotes; a comma when none occurs). Call before the first next().
    char detectDelimiter();

    std::uint64_t bytesConsumed() const { return m_consumed; }

private:
    bool fill();
    int peek();
    int get();
    void skipToLineEnd();
    bool appendWithin(std::string& field, char c);
    void setDelimiter(char delimiter);

    ReadFunction m_read;
    void* m_source;
    char m_delimiter;
    bool m_stops[256] = {}; // the bytes that end a run of unquoted text: see setDelimiter
    std::vector<char> m_buffer;
    std::size_t m_begin = 0, m_end = 0;
    bool m_eof = false;
    bool m_started = false;
    long long m_line = 1;
    std::uint64_t m_consumed = 0;
    std::size_t m_maxFieldBytes = kDefaultMaxFieldBytes;
    bool m_oneLinePerRecord = false;
};

} // namespace logs
