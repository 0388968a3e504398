#include "logs/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace logs {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::size_t readFile(void* source, char* buffer, std::size_t size)
{
    auto* file = static_cast<std::FILE*>(source);
    const std::size_t got = std::fread(buffer, 1, size, file);
    if (got == 0 && std::ferror(file))
        throw CsvReadError(std::strerror(errno));
    return got;
}

[[gnu::noinline]] void addField(CsvRecord& record)
{
    record.fields.emplace_back();
}

} // namespace

CsvReader::CsvReader(ReadFunction read, void* source, char delimiter)
    : m_read(read)
    , m_source(source)
    , m_delimiter(delimiter)
    , m_buffer(kBufferSize)
{
    setDelimiter(delimiter);
}

CsvReader::CsvReader(std::FILE* file, char delimiter)
    : CsvReader(&readFile, file, delimiter)
{
}

// The bytes where a run of unquoted text stops to be looked at: the field's end, a quote, and
// every byte of a character beyond ASCII (so the record can say whether it is all ASCII).
void CsvReader::setDelimiter(char delimiter)
{
    m_delimiter = delimiter;
    for (std::size_t c = 0; c < 256; ++c)
        m_stops[c] = c >= 0x80 || c == '\n' || c == '\r' || c == '"' || c == static_cast<unsigned char>(delimiter);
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
    if (m_begin == m_end && !fill())
        return -1;
    ++m_consumed;
    return static_cast<unsigned char>(m_buffer[m_begin++]);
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
    char delimiter = ',';
    if (semicolon > comma && semicolon >= tab)
        delimiter = ';';
    else if (tab > comma && tab > semicolon)
        delimiter = '\t';
    setDelimiter(delimiter);
    return m_delimiter;
}

std::string_view CsvReader::start(std::size_t size)
{
    size = std::min(size, m_buffer.size());
    while (m_end - m_begin < size && fill()) {
    }
    return std::string_view(m_buffer.data() + m_begin, std::min(size, m_end - m_begin));
}

// Appends a byte to a field while it is within the limit; false once the field is full.
bool CsvReader::appendWithin(std::string& field, char c)
{
    if (field.size() >= m_maxFieldBytes)
        return false;
    field += c;
    return true;
}

// Consumes everything up to and including the next line end (CR, LF or CRLF).
void CsvReader::skipToLineEnd()
{
    for (;;) {
        if (m_begin == m_end && !fill())
            return;
        const char* begin = m_buffer.data() + m_begin;
        const char* end = m_buffer.data() + m_end;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        m_consumed += static_cast<std::uint64_t>(stop - begin);
        m_begin += static_cast<std::size_t>(stop - begin);
        if (stop != end)
            break;
    }
    const int c = get();
    if (c == '\r' && peek() == '\n')
        get();
    ++m_line;
}

bool CsvReader::next(CsvRecord& record)
{
    if (!m_started) {
        m_started = true;
        // A UTF-8 byte-order mark belongs to no field.
        if (start(3) == "\xEF\xBB\xBF") {
            m_begin += 3;
            m_consumed += 3;
        }
    }
    if (peek() < 0)
        return false;

    record.fieldCount = 0;
    record.problem.clear();
    record.problemField = CsvRecord::kAllFields;
    record.plain = true;
    record.ascii = true;
    record.line = m_line;
    // Taken for every field, so kept small enough to be inlined; the record grows only while it
    // meets a longer row than before.
    const auto newField = [&record]() -> std::string& {
        if (record.fieldCount == record.fields.size()) [[unlikely]]
            addField(record);
        std::string& field = record.fields[record.fieldCount++];
        field.clear();
        return field;
    };
    const auto mark = [&record](const std::string& problem, std::size_t field = CsvRecord::kAllFields) {
        if (record.problem.empty()) {
            record.problem = problem;
            record.problemField = field;
        } else if (record.problemField != field) {
            record.problemField = CsvRecord::kAllFields;
        }
    };
    const auto thisField = [&record] { return record.fieldCount - 1; };
    const auto tooLong = [this] {
        return "a field is longer than " + std::to_string(m_maxFieldBytes) + " bytes (see --max-field-bytes)";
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
            const long long opened = m_line;
            record.plain = false;
            for (;;) {
                c = get();
                if (c < 0) {
                    mark("a quoted field is not closed");
                    return true;
                }
                if (c == '"') {
                    if (peek() != '"')
                        break;
                    get();
                }
                if (m_oneLinePerRecord && (c == '\n' || c == '\r')) {
                    lineEnd(c);
                    mark("a quote opened in a field is not closed on its line", thisField());
                    return true;
                }
                if (c >= 0x80)
                    record.ascii = false;
                if (!appendWithin(*field, static_cast<char>(c))) {
                    // Most likely a stray quote: the record ends here, and the log goes on after
                    // the next line break rather than inside one field to its end.
                    mark("a quoted field opened on line " + std::to_string(opened) + " is longer than " +
                         std::to_string(m_maxFieldBytes) + " bytes (see --max-field-bytes)");
                    skipToLineEnd();
                    return true;
                }
                if (c == '\n' || (c == '\r' && peek() != '\n'))
                    ++m_line;
            }
            c = peek();
            if (c >= 0 && c != m_delimiter && c != '\n' && c != '\r')
                mark("text after the closing quote of a field", thisField());
            continue;
        }
        // Unquoted text runs to the next delimiter or line end; copy it in pieces as long as the
        // buffer holds it. A piece may end at the buffer's end, so each byte is judged the same
        // way wherever it falls. The byte just read is the first of the piece.
        --m_begin;
        --m_consumed;
        for (;;) {
            const char* begin = m_buffer.data() + m_begin;
            const char* end = m_buffer.data() + m_end;
            const char* stop =
                std::find_if(begin, end, [this](char d) { return m_stops[static_cast<unsigned char>(d)]; });
            const auto length = static_cast<std::size_t>(stop - begin);
            const std::size_t room = m_maxFieldBytes - std::min(m_maxFieldBytes, field->size());
            field->append(begin, std::min(length, room));
            if (length > room)
                mark(tooLong());
            m_begin += length;
            m_consumed += length;
            if (stop == end || *stop == m_delimiter || *stop == '\n' || *stop == '\r')
                break;
            if (*stop == '"') {
                mark("a quote inside an unquoted field", thisField());
                record.plain = false;
            } else {
                record.ascii = false;
            }
            if (!appendWithin(*field, *stop))
                mark(tooLong());
            ++m_begin;
            ++m_consumed;
        }
    }
}

} // namespace logs
