#include "store/backup_reader.h"

#include "text/utf8.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>

namespace store {

namespace {

// The piece of the stream taken at a time: large enough that the stream is asked seldom.
constexpr std::size_t kPiece = std::size_t(1) << 16;
// The member names the reader knows are short; a longer name is none of them, and is kept no further.
constexpr std::size_t kLongestName = 32;
// How deep an unknown member's value may nest: far deeper than anything a later version would add,
// and shallow enough that skipping it needs no memory to speak of.
constexpr int kDeepest = 256;
// A record's name in a message is cut to this many bytes, so that the message stays readable.
constexpr std::size_t kLongestNameShown = 60;
// The largest whole number a backup holds (a line of a log), as the program has always read it.
constexpr double kLargestWhole = 9.0e15;

// The bytes that go into a text as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// A record's name as a message shows it: quoted, and cut (on a character's edge) when long.
std::string quoted(const std::string& name)
{
    std::size_t cut = name.size();
    if (cut > kLongestNameShown) {
        cut = kLongestNameShown;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "'" + a string at -O2.
    std::string shown(1, '\'');
    shown.append(name, 0, cut);
    if (cut < name.size())
        shown += "\xE2\x80\xA6";
    shown += '\'';
    return shown;
}

// The document's bytes and JSON's tokens, a piece of the stream at a time. Every fault of the JSON
// is thrown with the byte of the document it is at.
class Lexer {
public:
    Lexer(std::istream& in, const std::string& origin)
        : m_in(in)
        , m_origin(origin)
        , m_buffer(std::make_unique<char[]>(kPiece))
    {
    }

    std::uint64_t offset() const { return m_base + m_pos; }

    // The next byte, or -1 at the end of the document.
    int peek()
    {
        if (m_pos == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    // The next byte past whitespace, or -1 at the end of the document.
    int peekToken()
    {
        for (;;) {
            if (m_pos == m_end && !refill())
                return -1;
            const char c = m_buffer[m_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return static_cast<unsigned char>(c);
            ++m_pos;
        }
    }
    // Past the byte peek() or peekToken() gave.
    void take() { ++m_pos; }

    // A byte order mark at the start, as an editor may put there: skipped.
    void skipByteOrderMark()
    {
        if (peek() != 0xEF)
            return;
        for (const int mark : {0xEF, 0xBB, 0xBF}) {
            const int c = peek();
            if (c != mark)
                expected(c, "a value");
            take();
        }
    }

    // The text ahead (at its quote), decoded into `out` when there is one; false when it has more than
    // `longest` bytes, which are then left out. Without `out` the text is only checked.
    bool text(std::string* out, std::size_t longest);
    // The number ahead, its text into `out` as `text` does.
    bool number(std::string* out, std::size_t longest);
    // The true, false or null ahead.
    void word()
    {
        const char* word = peek() == 't' ? "true" : peek() == 'f' ? "false" : "null";
        for (const char* letter = word; *letter; ++letter) {
            const int c = peek();
            if (c != static_cast<unsigned char>(*letter))
                expected(c, "a value");
            take();
        }
    }

    [[noreturn]] void fault(std::uint64_t at, const std::string& why) const
    {
        throw StoreError(Failure::Invalid, m_origin + ": not a backup of the store: the JSON is not valid at byte " +
                                               std::to_string(at) + " (" + why + ")");
    }
    // `found` (a byte from peek) where `what` should be.
    [[noreturn]] void expected(int found, const char* what) const
    {
        if (found < 0)
            fault(offset(), "it ends early");
        fault(offset(), std::string(what) + " was expected");
    }

private:
    bool refill();
    // The next byte of a text.
    unsigned char nextInText()
    {
        if (m_pos == m_end && !refill())
            fault(offset(), "it ends inside a text");
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }
    // The four hex digits of a \\u escape that starts at `at`.
    std::uint32_t fourHexDigits(std::uint64_t at);

    std::istream& m_in;
    const std::string& m_origin;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_base = 0; // the document's bytes before the buffer's
    bool m_ended = false;
};

bool Lexer::refill()
{
    m_base += m_end;
    m_pos = 0;
    m_end = 0;
    if (m_ended)
        return false;
    // What the stream holds already; when it holds nothing, wait for a byte, then take what it holds
    // (or a whole piece, from a stream that holds nothing of its own).
    std::streamsize got = m_in.readsome(m_buffer.get(), kPiece);
    if (got == 0 && !m_in.bad() && m_in.peek() != std::istream::traits_type::eof()) {
        got = m_in.readsome(m_buffer.get(), kPiece);
        if (got == 0 && !m_in.bad()) {
            m_in.read(m_buffer.get(), kPiece);
            got = m_in.gcount();
        }
    }
    if (m_in.bad())
        throw StoreError(Failure::Other, m_origin + ": cannot read the backup");
    if (got <= 0) {
        m_ended = true;
        return false;
    }
    m_end = static_cast<std::size_t>(got);
    return true;
}

std::uint32_t Lexer::fourHexDigits(std::uint64_t at)
{
    std::uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = nextInText();
        const int digit = isDigit(c)             ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            fault(at, "a \\u escape needs four hex digits");
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return unit;
}

bool Lexer::text(std::string* out, std::size_t longest)
{
    take(); // the opening quote
    bool fits = true;
    const auto put = [&](const char* bytes, std::size_t count) {
        if (!out || !fits)
            return;
        if (out->size() + count > longest)
            fits = false;
        else
            out->append(bytes, count);
    };
    for (;;) {
        if (m_pos == m_end && !refill())
            fault(offset(), "it ends inside a text");
        // The plain bytes of the piece at once.
        const char* const begin = m_buffer.get() + m_pos;
        const char* const end = m_buffer.get() + m_end;
        const char* plainEnd = begin;
        while (plainEnd != end && kPlain[static_cast<unsigned char>(*plainEnd)])
            ++plainEnd;
        put(begin, static_cast<std::size_t>(plainEnd - begin));
        m_pos += static_cast<std::size_t>(plainEnd - begin);
        if (plainEnd == end)
            continue;
        const std::uint64_t at = offset();
        const unsigned char c = nextInText();
        if (c == '"')
            return fits;
        if (c < 0x20)
            fault(at, "a control character is not escaped in a text");
        if (c == '\\') {
            const unsigned char escape = nextInText();
            if (escape != 'u') {
                const char single = escape == '"' || escape == '\\' || escape == '/' ? static_cast<char>(escape)
                                    : escape == 'b'                                  ? '\b'
                                    : escape == 'f'                                  ? '\f'
                                    : escape == 'n'                                  ? '\n'
                                    : escape == 'r'                                  ? '\r'
                                    : escape == 't'                                  ? '\t'
                                                                                     : 0;
                if (single == 0)
                    fault(at, "an unknown escape in a text");
                put(&single, 1);
                continue;
            }
            std::uint32_t code = fourHexDigits(at);
            // UTF-16 halves come in pairs: a half on its own is no character UTF-8 can hold.
            if (code >= 0xDC00 && code <= 0xDFFF)
                fault(at, "a \\u escape of half a character, a lone surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (nextInText() != '\\' || nextInText() != 'u')
                    fault(at, "a \\u escape of half a character, a lone surrogate");
                const std::uint32_t low = fourHexDigits(at);
                if (low < 0xDC00 || low > 0xDFFF)
                    fault(at, "a \\u escape of half a character, a lone surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            std::string bytes;
            text::appendUtf8(bytes, code);
            put(bytes.data(), bytes.size());
            continue;
        }
        // A character of several bytes, which may go on into the next piece: no overlong forms, no
        // surrogates, nothing past U+10FFFF.
        const std::size_t length = c >= 0xF0 && c <= 0xF4   ? 4
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                                            : 0;
        if (length == 0)
            fault(at, "a text is not UTF-8");
        std::array<char, 4> bytes{static_cast<char>(c)};
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = nextInText();
            if ((next & 0xC0) != 0x80)
                fault(at, "a text is not UTF-8");
            bytes[k] = static_cast<char>(next);
        }
        const unsigned second = static_cast<unsigned char>(bytes[1]);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second >= 0x90))
            fault(at, "a text is not UTF-8");
        put(bytes.data(), length);
    }
}

bool Lexer::number(std::string* out, std::size_t longest)
{
    bool fits = true;
    const auto keep = [&] {
        const char c = m_buffer[m_pos];
        take();
        if (!out || !fits)
            return;
        if (out->size() == longest)
            fits = false;
        else
            *out += c;
    };
    const auto digits = [&] {
        if (!isDigit(peek()))
            expected(peek(), "a digit");
        while (isDigit(peek()))
            keep();
    };
    if (peek() == '-')
        keep();
    if (peek() == '0')
        keep(); // no more digits after a leading 0: they are a fault of what follows
    else
        digits();
    if (peek() == '.') {
        keep();
        digits();
    }
    if (peek() == 'e' || peek() == 'E') {
        keep();
        if (peek() == '+' || peek() == '-')
            keep();
        digits();
    }
    return fits;
}

// The backup's shape on the tokens: the document, its sites, their boilers, their readings. The
// functions nest as the shape does, never deeper than it; an unknown member's value, which a
// document may nest as deep as it likes, is skipped without recursion.
class Reader {
public:
    Reader(std::istream& in, const std::string& origin, BackupSink& sink)
        : m_lex(in, origin)
        , m_origin(origin)
        , m_sink(sink)
    {
    }

    void document();

private:
    enum class Value { Object, Array, Text, Number, Word };
    enum class Level { Backup, Site, Boiler, Reading };
    // A text member of a record: its name and where it goes.
    struct Field {
        const char* name;
        std::string* text;
    };
    using Seen = std::uint32_t; // a bit for each member read, in the order of the record's fields

    Value valueAhead();
    // With an object's '{' taken: the next member's name into m_name and its ':' taken; false at the
    // object's '}' (taken).
    bool nextMember(bool& first);
    // With an array's '[' taken: true when a value is ahead; false at the array's ']' (taken).
    bool nextElement(bool& first);
    void skip();

    void site();
    void boiler();
    void reading();
    template <std::size_t N, typename HandOn, typename Element>
    void record(Level level, const std::array<Field, N>& fields, Seen& seen, const char* list,
                std::int64_t& childNumber, HandOn handOn, Element element);
    void values();

    // Reads the member m_name when it is one of `fields`; false when it is none of them.
    template <std::size_t N> bool ownText(const std::array<Field, N>& fields, Seen& seen);
    // Refuses a record without each of `fields`: before its list `list` when there is one.
    template <std::size_t N> void requireAll(const std::array<Field, N>& fields, Seen seen, const char* list);
    void notTwice(Seen seen, Seen bit) const;
    void readText(std::string& out, const char* member);
    std::int64_t whole(const char* member);
    void checkHeader(const char* list);

    // The record being read, for a message: "a backup", "site 'S'", "boiler 2 of site 'S'",
    // "reading 3 of boiler 'B' of site 'S'" (by name once its name is read, else by its place).
    std::string where() const;
    std::string siteWhere() const;
    std::string boilerWhere() const;
    [[noreturn]] void invalid(const std::string& why) const
    {
        throw StoreError(Failure::Invalid, m_origin + ": not a backup of the store this program reads: " + why);
    }
    [[noreturn]] void notOne() const
    {
        invalid("it does not say it is one (\"format\": \"" + std::string(kBackupFormat) + "\")");
    }
    [[noreturn]] void missing(const char* kind, const char* member, const char* list) const
    {
        if (list)
            invalid(where() + " has no " + kind + " \"" + member + "\" before its list \"" + list +
                    "\" (its own members come first)");
        invalid(where() + " has no " + kind + " \"" + member + "\"");
    }
    [[noreturn]] void tooLong(const char* member) const
    {
        invalid(where() + " has a text longer than " + std::to_string(kLongestBackupText) + " bytes in \"" + member +
                "\"");
    }
    [[noreturn]] void badValues() const
    {
        invalid("the values of " + where() + " are not [key, kind, shown, unit, plain, exact] texts");
    }

    Lexer m_lex;
    const std::string& m_origin;
    BackupSink& m_sink;
    Level m_level = Level::Backup;
    std::string m_name;   // the member being read
    std::string m_number; // a whole number's text
    std::string m_kind;   // a value's kind

    std::string m_format;
    std::int64_t m_version = 0;
    Seen m_backupSeen = 0; // format, version, sites

    Site m_site;
    Boiler m_boiler;
    Reading m_reading;
    Seen m_siteSeen = 0;
    Seen m_boilerSeen = 0;
    Seen m_readingSeen = 0;
    std::int64_t m_siteNumber = 0;    // counted from 1 in the backup
    std::int64_t m_boilerNumber = 0;  // counted from 1 in its site
    std::int64_t m_readingNumber = 0; // counted from 1 in its boiler

    const std::array<Field, 5> m_siteFields = {{
        {"name", &m_site.name},
        {"client", &m_site.client},
        {"address", &m_site.address},
        {"contact", &m_site.contact},
        {"notes", &m_site.notes},
    }};
    const std::array<Field, 13> m_boilerFields = {{
        {"name", &m_boiler.name},
        {"fuel", &m_boiler.fuel},
        {"rating", &m_boiler.rating.shown},
        {"ratingPlain", &m_boiler.rating.plain},
        {"ratingUnit", &m_boiler.ratingUnit},
        {"hours", &m_boiler.hours.shown},
        {"hoursPlain", &m_boiler.hours.plain},
        {"period", &m_boiler.period},
        {"firingRate", &m_boiler.firingRate.shown},
        {"firingRatePlain", &m_boiler.firingRate.plain},
        {"price", &m_boiler.price.shown},
        {"pricePlain", &m_boiler.price.plain},
        {"priceUnit", &m_boiler.priceUnit},
    }};
    const std::array<Field, 5> m_readingFields = {{
        {"takenAt", &m_reading.takenAt},
        {"label", &m_reading.label},
        {"technician", &m_reading.technician},
        {"note", &m_reading.note},
        {"sourceFile", &m_reading.sourceFile},
    }};
    // The bits of a reading's members past its texts, and of the backup's own.
    static constexpr Seen kSourceLine = Seen(1) << 5;
    static constexpr Seen kValues = Seen(1) << 6;
    static constexpr Seen kFormat = 1;
    static constexpr Seen kVersion = 2;
    static constexpr Seen kList = Seen(1) << 31; // a record's list, once begun
};

Reader::Value Reader::valueAhead()
{
    const int c = m_lex.peekToken();
    switch (c) {
    case '{':
        return Value::Object;
    case '[':
        return Value::Array;
    case '"':
        return Value::Text;
    case 't':
    case 'f':
    case 'n':
        return Value::Word;
    default:
        if (c == '-' || isDigit(c))
            return Value::Number;
        m_lex.expected(c, "a value");
    }
}

bool Reader::nextMember(bool& first)
{
    int c = m_lex.peekToken();
    if (c == '}') {
        m_lex.take();
        return false;
    }
    if (!first) {
        if (c != ',')
            m_lex.expected(c, "a ',' or '}'");
        m_lex.take();
        c = m_lex.peekToken();
    }
    first = false;
    if (c != '"')
        m_lex.expected(c, "a member name");
    m_name.clear();
    if (!m_lex.text(&m_name, kLongestName))
        m_name.clear(); // none the reader knows
    c = m_lex.peekToken();
    if (c != ':')
        m_lex.expected(c, "a ':'");
    m_lex.take();
    return true;
}

bool Reader::nextElement(bool& first)
{
    const int c = m_lex.peekToken();
    if (c == ']') {
        m_lex.take();
        return false;
    }
    if (!first) {
        if (c != ',')
            m_lex.expected(c, "a ',' or ']'");
        m_lex.take();
    }
    first = false;
    return true;
}

void Reader::skip()
{
    // The containers open inside the value, outermost first: true for an object. Kept to kDeepest,
    // so that a hostile nesting costs neither stack nor memory.
    std::array<bool, kDeepest> open{};
    int depth = 0;
    bool more = true;
    while (more) {
        const Value value = valueAhead();
        if (value == Value::Object || value == Value::Array) {
            if (depth == kDeepest)
                invalid(where() + " has a member nested deeper than " + std::to_string(kDeepest) + " levels");
            const bool object = value == Value::Object;
            open[static_cast<std::size_t>(depth++)] = object;
            m_lex.take();
            const int c = m_lex.peekToken();
            if (c != (object ? '}' : ']')) {
                if (object) {
                    bool first = true;
                    nextMember(first);
                }
                continue; // to its first value
            }
            m_lex.take();
            --depth;
        } else if (value == Value::Text) {
            m_lex.text(nullptr, 0);
        } else if (value == Value::Number) {
            m_lex.number(nullptr, 0);
        } else {
            m_lex.word();
        }
        // A value has ended: close the containers it ends, up to the next value or the end of the member.
        more = false;
        while (depth > 0 && !more) {
            const bool object = open[static_cast<std::size_t>(depth - 1)];
            bool first = false;
            if (object ? nextMember(first) : nextElement(first))
                more = true;
            else
                --depth;
        }
    }
}

std::string Reader::siteWhere() const
{
    return m_siteSeen & 1 ? "site " + quoted(m_site.name) : "site " + std::to_string(m_siteNumber);
}

std::string Reader::boilerWhere() const
{
    return (m_boilerSeen & 1 ? "boiler " + quoted(m_boiler.name) : "boiler " + std::to_string(m_boilerNumber)) +
           " of " + siteWhere();
}

std::string Reader::where() const
{
    switch (m_level) {
    case Level::Backup:
        return "a backup";
    case Level::Site:
        return siteWhere();
    case Level::Boiler:
        return boilerWhere();
    case Level::Reading:
        break;
    }
    return "reading " + std::to_string(m_readingNumber) + " of " + boilerWhere();
}

void Reader::notTwice(Seen seen, Seen bit) const
{
    if (seen & bit)
        invalid(where() + " has \"" + m_name + "\" twice");
}

void Reader::readText(std::string& out, const char* member)
{
    if (valueAhead() != Value::Text)
        missing("text", member, nullptr);
    out.clear();
    if (!m_lex.text(&out, kLongestBackupText))
        tooLong(member);
}

std::int64_t Reader::whole(const char* member)
{
    if (valueAhead() != Value::Number)
        missing("whole number", member, nullptr);
    m_number.clear();
    double number = -1;
    // A number as JSON has it, however written (1, 1.0, 1e0), read without the locale's decimal point.
    if (m_lex.number(&m_number, kLongestBackupText)) {
        const auto [end, error] = std::from_chars(m_number.data(), m_number.data() + m_number.size(), number);
        if (error != std::errc() || end != m_number.data() + m_number.size())
            number = -1;
    }
    if (!(number >= 0 && number <= kLargestWhole) || number != static_cast<double>(static_cast<std::int64_t>(number)))
        missing("whole number", member, nullptr);
    return static_cast<std::int64_t>(number);
}

template <std::size_t N> bool Reader::ownText(const std::array<Field, N>& fields, Seen& seen)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (m_name != fields[i].name)
            continue;
        notTwice(seen, Seen(1) << i);
        readText(*fields[i].text, fields[i].name);
        // Seen once it is whole: a name refused as too long does not name its record.
        seen |= Seen(1) << i;
        return true;
    }
    return false;
}

template <std::size_t N> void Reader::requireAll(const std::array<Field, N>& fields, Seen seen, const char* list)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!(seen & (Seen(1) << i)))
            missing("text", fields[i].name, list);
}

void Reader::checkHeader(const char* list)
{
    if (!(m_backupSeen & kFormat))
        missing("text", "format", list);
    if (!(m_backupSeen & kVersion))
        missing("whole number", "version", list);
    if (m_version > kBackupVersion)
        throw StoreError(Failure::NewerVersion, m_origin +
                                                    ": the backup was written by a newer version of the program "
                                                    "(backup version " +
                                                    std::to_string(m_version) + ", this program reads up to " +
                                                    std::to_string(kBackupVersion) + ")");
    if (m_version < 1)
        invalid("its version " + std::to_string(m_version) + " is unknown");
}

void Reader::document()
{
    m_lex.skipByteOrderMark();
    if (m_lex.peekToken() < 0)
        m_lex.fault(m_lex.offset(), "there is nothing in it");
    if (valueAhead() != Value::Object)
        notOne();
    m_lex.take();
    bool first = true;
    while (nextMember(first)) {
        if (m_name == "format") {
            notTwice(m_backupSeen, kFormat);
            m_backupSeen |= kFormat;
            readText(m_format, "format");
            // Judged at once: a document of another kind is that, whatever else it says.
            if (m_format != kBackupFormat)
                notOne();
        } else if (m_name == "version") {
            notTwice(m_backupSeen, kVersion);
            m_backupSeen |= kVersion;
            m_version = whole("version");
        } else if (m_name == "sites") {
            notTwice(m_backupSeen, kList);
            m_backupSeen |= kList;
            checkHeader("sites");
            if (valueAhead() != Value::Array)
                missing("list", "sites", nullptr);
            m_lex.take();
            bool firstSite = true;
            while (nextElement(firstSite)) {
                ++m_siteNumber;
                site();
                m_level = Level::Backup;
            }
        } else {
            skip();
        }
    }
    if (!(m_backupSeen & kList)) {
        checkHeader(nullptr);
        missing("list", "sites", nullptr);
    }
    if (m_lex.peekToken() >= 0)
        m_lex.fault(m_lex.offset(), "something follows the document");
}

// A site or a boiler: its own texts, then its list, whose elements `element` reads, the record handed
// on by `handOn` just before them.
template <std::size_t N, typename HandOn, typename Element>
void Reader::record(Level level, const std::array<Field, N>& fields, Seen& seen, const char* list,
                    std::int64_t& childNumber, HandOn handOn, Element element)
{
    m_level = level;
    seen = 0;
    if (valueAhead() != Value::Object)
        invalid(where() + " is not a JSON object");
    m_lex.take();
    bool first = true;
    while (nextMember(first)) {
        if (ownText(fields, seen))
            continue;
        if (m_name != list) {
            skip();
            continue;
        }
        notTwice(seen, kList);
        seen |= kList;
        requireAll(fields, seen, list);
        if (valueAhead() != Value::Array)
            missing("list", list, nullptr);
        handOn();
        m_lex.take();
        childNumber = 0;
        bool firstChild = true;
        while (nextElement(firstChild)) {
            ++childNumber;
            element();
            m_level = level;
        }
    }
    if (!(seen & kList)) {
        requireAll(fields, seen, nullptr);
        missing("list", list, nullptr);
    }
}

void Reader::site()
{
    record(
        Level::Site, m_siteFields, m_siteSeen, "boilers", m_boilerNumber, [this] { m_sink.site(m_site); },
        [this] { boiler(); });
}

void Reader::boiler()
{
    record(
        Level::Boiler, m_boilerFields, m_boilerSeen, "readings", m_readingNumber, [this] { m_sink.boiler(m_boiler); },
        [this] { reading(); });
}

void Reader::reading()
{
    m_level = Level::Reading;
    m_readingSeen = 0;
    m_reading.values.clear();
    if (valueAhead() != Value::Object)
        invalid(where() + " is not a JSON object");
    m_lex.take();
    bool first = true;
    while (nextMember(first)) {
        if (ownText(m_readingFields, m_readingSeen))
            continue;
        if (m_name == "sourceLine") {
            notTwice(m_readingSeen, kSourceLine);
            m_readingSeen |= kSourceLine;
            m_reading.sourceLine = whole("sourceLine");
        } else if (m_name == "values") {
            notTwice(m_readingSeen, kValues);
            m_readingSeen |= kValues;
            values();
        } else {
            skip();
        }
    }
    requireAll(m_readingFields, m_readingSeen, nullptr);
    if (!(m_readingSeen & kSourceLine))
        missing("whole number", "sourceLine", nullptr);
    if (!(m_readingSeen & kValues))
        missing("list", "values", nullptr);
    m_sink.reading(m_reading);
}

void Reader::values()
{
    if (valueAhead() != Value::Array)
        missing("list", "values", nullptr);
    m_lex.take();
    bool first = true;
    while (nextElement(first)) {
        if (valueAhead() != Value::Array)
            badValues();
        m_lex.take();
        ReadingValue& value = m_reading.values.emplace_back();
        m_kind.clear();
        const std::array<std::string*, 6> texts = {&value.key,  &m_kind,      &value.shown,
                                                   &value.unit, &value.plain, &value.exact};
        std::size_t count = 0;
        bool firstText = true;
        while (nextElement(firstText)) {
            if (count == texts.size() || valueAhead() != Value::Text)
                badValues();
            if (!m_lex.text(texts[count], kLongestBackupText))
                tooLong("values");
            ++count;
        }
        if (count < 3)
            badValues();
        if (m_kind == "result")
            value.kind = ReadingValue::Kind::Result;
        else if (m_kind != "input")
            badValues();
    }
}

} // namespace

void readBackup(std::istream& in, const std::string& origin, BackupSink& sink)
{
    if (in.fail())
        throw StoreError(Failure::Other, origin + ": cannot read the backup");
    Reader(in, origin, sink).document();
}

} // namespace store
