#include "cli/csv.h"

#include <algorithm>
#include <cstring>

namespace cli {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::size_t readFile(void* source, char* buffer, std::size_t size)
{
    return std::fread(buffer, 1, size, static_cast<std::FILE*>(source));
}

} // namespace

CsvReader::CsvReader(ReadFunction read, void* source, char delimiter)
    : m_read(read)
    , m_source(source)
    , m_delimiter(delimiter)
    , m_buffer(kBufferSize)
{
}

CsvReader::CsvReader(std::FILE* file, char delimiter)
    : CsvReader(&readFile, file, delimiter)
{
}

bool CsvReader::fill()
{
    if (m_eof)
        return false;
    if (m_begin < m_end) // keep what is unread at the front
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    if (m_end == m_buffer.size())
        return true;
    const std::size_t got = m_read(m_source, m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (got == 0)
        m_eof = true;
    m_end += got;
    return got > 0;
}

int CsvReader::peek()
{
    if (m_begin == m_end && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_begin]);
}

int CsvReader::get()
{
    const int c = peek();
    if (c >= 0) {
        ++m_begin;
        ++m_consumed;
    }
    return c;
}

char CsvReader::detectDelimiter()
{
    const auto hasLineEnd = [this] {
        return std::find(m_buffer.data() + m_begin, m_buffer.data() + m_end, '\n') != m_buffer.data() + m_end;
    };
    while (!hasLineEnd() && m_end - m_begin < m_buffer.size() && fill()) {
    }
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (std::size_t i = m_begin; i < m_end; ++i) {
        const char c = m_buffer[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == '\n' || c == '\r')
            break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    m_delimiter = ',';
    if (semicolon > comma && semicolon >= tab)
        m_delimiter = ';';
    else if (tab > comma && tab > semicolon)
        m_delimiter = '\t';
    return m_delimiter;
}

bool CsvReader::next(CsvRecord& record)
{
    if (!m_started) {
        m_started = true;
        // A UTF-8 byte-order mark belongs to no field.
        while (m_end - m_begin < 3 && fill()) {
        }
        if (m_end - m_begin >= 3 && std::memcmp(m_buffer.data() + m_begin, "\xEF\xBB\xBF", 3) == 0) {
            m_begin += 3;
            m_consumed += 3;
        }
    }
    if (peek() < 0)
        return false;

    record.fieldCount = 0;
    record.problem.clear();
    record.line = m_line;
    const auto newField = [&record]() -> std::string& {
        if (record.fieldCount == record.fields.size())
            record.fields.emplace_back();
        std::string& field = record.fields[record.fieldCount++];
        field.clear();
        return field;
    };
    // Consumes a line end that starts with c (CR, LF or CRLF) and counts the line.
    const auto lineEnd = [this](int c) {
        if (c == '\r' && peek() == '\n')
            get();
        ++m_line;
    };

    std::string* field = &newField();
    for (;;) {
        int c = get();
        if (c < 0)
            return true;
        if (c == '\n' || c == '\r') {
            lineEnd(c);
            return true;
        }
        if (c == m_delimiter) {
            field = &newField();
            continue;
        }
        if (c == '"' && field->empty()) {
            // A quoted field: up to the closing quote; "" is a quote; line ends are kept as read.
            for (;;) {
                c = get();
                if (c < 0) {
                    if (record.problem.empty())
                        record.problem = "a quoted field is not closed";
                    return true;
                }
                if (c == '"') {
                    if (peek() == '"') {
                        get();
                        *field += '"';
                        continue;
                    }
                    break;
                }
                if (c == '\n' || (c == '\r' && peek() != '\n'))
                    ++m_line;
                *field += static_cast<char>(c);
            }
            c = peek();
            if (c >= 0 && c != m_delimiter && c != '\n' && c != '\r' && record.problem.empty())
                record.problem = "text after the closing quote of a field";
            continue;
        }
        // Unquoted text runs to the next delimiter or line end; copy it in one piece when it can.
        *field += static_cast<char>(c);
        while (m_begin < m_end) {
            const char d = m_buffer[m_begin];
            if (d == m_delimiter || d == '\n' || d == '\r')
                break;
            if (d == '"' && record.problem.empty())
                record.problem = "a quote inside an unquoted field";
            *field += d;
            ++m_begin;
            ++m_consumed;
        }
    }
}

void appendCsvField(std::string& line, std::string_view field, char delimiter)
{
    bool quote = false;
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace cli
