// The backup read a piece at a time: a document of the program's shape read back record by record
// whatever way its texts are written and however the stream hands it out, records handed on as soon
// as they are whole, and every document that is no backup refused with a message that says where.

#include "store/backup_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <tuple>

using namespace store;

namespace {

// Each test passes this to readBackup next to a stream it built itself, so no file of this name is
// opened. It is only the label that every expected refusal message begins with.
const std::string kOrigin = "/backups/mine.json";

// A stream's buffer that hands its text out `piece` bytes at a time, as a pipe may, so that the
// reader's pieces end anywhere: inside a text, an escape, a character of several bytes. With
// `failAt`, the device fails once that many bytes are out.
class PieceBuffer : public std::streambuf {
public:
    // The default for failAt is npos, which m_at can't reach because it stops at the text's size,
    // so a buffer built without it never fails.
    PieceBuffer(std::string text, std::size_t piece, std::size_t failAt = std::string::npos)
        : m_text(std::move(text))
        , m_piece(piece)
        , m_failAt(failAt)
    {
    }
    // Counts what the stream was given, not what a reader has consumed from it. It grows by whole
    // pieces, so it can be up to a piece ahead of the byte being parsed.
    std::size_t handedOut() const { return m_at; }

protected:
    // The stream buffer calls this when its current piece is used up. The new piece is not copied:
    // the get area points straight into m_text, so that string must stay unchanged while a stream
    // uses the buffer. With pieces of 3, "abcdefgh" goes out as "abc", "def", "gh", then end of
    // file.
    int_type underflow() override
    {
        // Checked only between pieces, so the last piece before the failure may run past m_failAt:
        // with pieces of 100 and a failure at 250, the reader gets 300 bytes and the fourth call
        // throws. An istream's own input functions catch such an exception and set badbit.
        if (m_at >= m_failAt)
            throw std::runtime_error("the disk went away");
        if (m_at == m_text.size())
            return traits_type::eof();
        // Taken before m_at moves on, because it has to mark the start of the piece while m_at
        // ends up at its end.
        char* const begin = m_text.data() + m_at;
        m_at += std::min(m_piece, m_text.size() - m_at);
        setg(begin, begin, m_text.data() + m_at);
        // The conversion matters for a byte such as 0xFF: as a plain signed char it would be -1,
        // which is the value of eof, and the document would seem to end there.
        return traits_type::to_int_type(*begin);
    }

private:
    std::string m_text;
    std::size_t m_piece;
    std::size_t m_failAt;
    std::size_t m_at = 0;
};

// The records a sink received, each as one line of its fields (ids too, which a backup has none of).
class Recorder : public BackupSink {
public:
    void site(const Site& s) override
    {
        // The id goes into the line so that the comparison also covers it: a reader that made up
        // ids of its own would not match the sample's records.
        events.push_back(line({"site", std::to_string(s.id), s.name, s.client, s.address, s.contact, s.notes}));
    }
    void boiler(const Boiler& b) override
    {
        events.push_back(line({"boiler", std::to_string(b.id), std::to_string(b.siteId), b.name, b.fuel, b.rating.shown,
                               b.rating.plain, b.ratingUnit, b.hours.shown, b.hours.plain, b.period, b.firingRate.shown,
                               b.firingRate.plain, b.price.shown, b.price.plain, b.priceUnit}));
    }
    void reading(const Reading& r) override
    {
        // A reading and all its values become one event. The number of events is therefore the
        // number of records, and a missing or extra value shows up as a difference in that
        // reading's text and not as a shift of the records after it.
        std::string text = line({"reading", std::to_string(r.id), std::to_string(r.boilerId), r.takenAt, r.label,
                                 r.technician, r.note, r.sourceFile, std::to_string(r.sourceLine)});
        // Each value opens with an empty field, which puts two separators in a row between the
        // reading's fields and its first value, and between one value and the next.
        for (const ReadingValue& v : r.values)
            text += line({"", v.key, v.kind == ReadingValue::Kind::Result ? "result" : "input", v.shown, v.unit,
                          v.plain, v.exact});
        events.push_back(text);
    }
    // Kept in the order of the calls, so comparing two lists also checks that sites, boilers and
    // readings arrive in document order.
    std::vector<std::string> events;

private:
    static std::string line(std::initializer_list<std::string> fields)
    {
        std::string text;
        // The separator follows each field, empty ones too, so text that slips from one field to
        // its neighbour is noticed: "ab" and "" give a different line from "a" and "b".
        for (const std::string& field : fields)
            text += field + '\x1F';
        return text;
    }
};

// Replays the trees through the same Recorder that listens to the reader, parent before child: a
// site, then a boiler of it, then that boiler's readings. Expected and received records are thus
// formatted by the same code and can be compared as plain strings.
std::vector<std::string> eventsOf(const std::vector<SiteTree>& sites)
{
    Recorder recorder;
    for (const SiteTree& site : sites) {
        recorder.site(site.site);
        for (const BoilerTree& boiler : site.boilers) {
            recorder.boiler(boiler.boiler);
            for (const Reading& reading : boiler.readings)
                recorder.reading(reading);
        }
    }
    return recorder.events;
}

void expectSameEvents(const std::vector<std::string>& got, const std::vector<std::string>& wanted,
                      const std::string& what)
{
    // An EXPECT and not an ASSERT, so that after a wrong count the first record that differs is
    // still looked for and printed.
    EXPECT_EQ(got.size(), wanted.size()) << what;
    // The form with four iterators stops at the end of the shorter list, so lists of different
    // lengths are fine here.
    const auto [a, b] = std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end());
    // When one list is merely the beginning of the other there is no pair to print, and the count
    // above is the only failure reported.
    if (a != got.end() && b != wanted.end())
        ADD_FAILURE() << what << ": record " << (a - got.begin()) << " is\n  " << *a << "\nnot\n  " << *b;
}

// How the test writes a document: as the program does, or each text with every character escaped
// (JSON's short escapes, \u in either case, surrogate pairs), or a reading's members backwards.
struct Writing {
    // Covers the names and values that go through jsonText. The names "version", "sites",
    // "boilers", "readings", "sourceLine" and "values" are written by backupOf as plain literals
    // either way. The tests fill this struct by position, as in {true, false}, so the order of the
    // two fields matters.
    bool escapeAll = false;
    // Puts "values" first and "takenAt" last in each reading, which a reader must accept since a
    // reading has no list of records inside it that would have to wait for the other members.
    bool readingBackwards = false;
};

// JSON's escape of a character that has a short one ('n' for a line break), else 0.
char shortEscape(unsigned char c)
{
    switch (c) {
    case '"':
    case '\\':
    case '/':
        // These three stand for themselves after the backslash, so the escape letter is the
        // character.
        return static_cast<char>(c);
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

std::string jsonText(std::string_view text, bool escapeAll)
{
    static const char* const kHex = "0123456789abcdef";
    std::string out = "\"";
    const auto unit = [&out](std::uint32_t u, bool upper) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            const char digit = kHex[(u >> shift) & 15];
            out += upper ? static_cast<char>(std::toupper(digit)) : digit;
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            const char letter = shortEscape(c);
            if (c == '"' || c == '\\' || (escapeAll && letter)) {
                out += '\\';
                out += letter;
            } else if (c < 0x20 || escapeAll) {
                // The case of the digits changes with the position in the text, so that both cases
                // turn up within one document.
                unit(c, i % 2 == 0);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The first byte tells the length: from 0xF0 up four bytes, from 0xE0 three, otherwise
        // two.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (!escapeAll) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Keeps only the payload bits of the first byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. Each byte after it adds six bits. For C3 A9 this gives 3, then
        // 3 * 64 + 0x29 = 0xE9.
        std::uint32_t code = c & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10), false);
            unit(0xDC00 + ((code - 0x10000) & 0x3FF), true);
        } else {
            unit(code, true);
        }
    }
    return out + '"';
}

// A document of the program's shape (members in its order, its line breaks), from the records.
std::string backupOf(const std::vector<SiteTree>& sites, const Writing& writing = {})
{
    // The comma is part of each member, so this may only be used where another member follows.
    // Sites and boilers end in their list, which is added without one; a reading has its last
    // comma removed.
    const auto text = [&writing](std::string_view name, std::string_view value) {
        return jsonText(name, writing.escapeAll) + ':' + jsonText(value, writing.escapeAll) + ',';
    };
    std::string out = '{' + text("format", "veltrix-readings-backup") +
                      "\"version\":" + std::to_string(kBackupVersion) + ",\"sites\":[\n";
    for (std::size_t s = 0; s < sites.size(); ++s) {
        const Site& site = sites[s].site;
        // The separator goes in front of each site but the first, which leaves no comma before the
        // closing bracket and gives a bare list when there are no sites.
        out += (s ? ",\n{" : "{") + text("name", site.name) + text("client", site.client) +
               text("address", site.address) + text("contact", site.contact) + text("notes", site.notes) +
               "\"boilers\":[";
        for (std::size_t b = 0; b < sites[s].boilers.size(); ++b) {
            const Boiler& boiler = sites[s].boilers[b].boiler;
            out += (b ? ",{" : "{") + text("name", boiler.name) + text("fuel", boiler.fuel) +
                   text("rating", boiler.rating.shown) + text("ratingPlain", boiler.rating.plain) +
                   text("ratingUnit", boiler.ratingUnit) + text("hours", boiler.hours.shown) +
                   text("hoursPlain", boiler.hours.plain) + text("period", boiler.period) +
                   text("firingRate", boiler.firingRate.shown) + text("firingRatePlain", boiler.firingRate.plain) +
                   text("price", boiler.price.shown) + text("pricePlain", boiler.price.plain) +
                   text("priceUnit", boiler.priceUnit) + "\"readings\":[\n";
            const std::vector<Reading>& readings = sites[s].boilers[b].readings;
            for (std::size_t r = 0; r < readings.size(); ++r) {
                const Reading& reading = readings[r];
                // The members are kept apart, each with its own comma, so that they can be put in
                // another order before they are joined.
                std::vector<std::string> members = {
                    text("takenAt", reading.takenAt),
                    text("label", reading.label),
                    text("technician", reading.technician),
                    text("note", reading.note),
                    text("sourceFile", reading.sourceFile),
                    "\"sourceLine\":" + std::to_string(reading.sourceLine) + ',',
                };
                std::string values = "\"values\":[";
                for (std::size_t v = 0; v < reading.values.size(); ++v) {
                    const ReadingValue& value = reading.values[v];
                    // Empty texts at the end left out, as the program writes them.
                    std::vector<std::string> fields = {value.shown, value.unit, value.plain, value.exact};
                    // Stops at one field, so the shown text is written even when it is empty and a
                    // value has at least three texts. Only the end is trimmed, because the
                    // position says which field a text is: a value with just the unit "%" becomes
                    // [key, kind, "", "%"].
                    while (fields.size() > 1 && fields.back().empty())
                        fields.pop_back();
                    values +=
                        (v ? ",[" : "[") + jsonText(value.key, writing.escapeAll) + ',' +
                        jsonText(value.kind == ReadingValue::Kind::Result ? "result" : "input", writing.escapeAll);
                    for (const std::string& field : fields)
                        values += ',' + jsonText(field, writing.escapeAll);
                    values += ']';
                }
                members.push_back(values + "],");
                // Has to come after "values" was added and before the members are joined, so that
                // it is turned round with the others.
                if (writing.readingBackwards)
                    std::reverse(members.begin(), members.end());
                std::string body;
                for (const std::string& member : members)
                    body += member;
                // Whichever member came last, it ends in a comma, so one byte is cut in either
                // order.
                body.pop_back(); // the last ','
                out += (r ? ",\n{" : "{") + body + '}';
            }
            out += "]}";
        }
        out += "]}";
    }
    return out + "]}\n";
}

// Records with texts that trip a careless reader: quotes, markup, characters of two, three and four
// bytes, controls, a NUL, empty and long texts; values of three to six texts; a site without
// boilers and a boiler without readings.
std::vector<SiteTree> sample()
{
    // The text with the NUL is built with its length, 6, since a string made from the bare literal
    // would end at the NUL and the case would test nothing.
    const std::vector<std::string> texts = {
        "Plain",
        "Caf\xC3\xA9 \"Nord\" / <b>bold</b>",
        "\xE6\x97\xA5\xE6\x9C\xAC \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "\xF0\x9F\x94\xA5 hot \xF0\x9F\x98\x80",
        "line\nbreak\ttab \\ back\r\b\f \x01\x1F\x7F",
        std::string("nul\0in", 6),
        "",
        std::string(300, 'L'),
    };
    // Wraps round after the eighth text, so callers can use any index; shifting the index by one
    // gives neighbouring fields different texts.
    const auto textAt = [&texts](std::size_t n) { return texts[n % texts.size()]; };
    using Kind = ReadingValue::Kind;
    std::vector<SiteTree> sites;
    // One entry per site, holding the number of readings of each boiler. Other tests lean on this
    // shape: the last site must have a boiler, and its last boiler must end with readings, because
    // that is where they break the last record or put thousands of readings in.
    const std::vector<std::vector<int>> readingsOfBoilers = {{3, 0}, {}, {2}};
    for (std::size_t s = 0; s < readingsOfBoilers.size(); ++s) {
        SiteTree site;
        site.site = {0,
                     "Site " + std::to_string(s) + " " + textAt(s),
                     textAt(s + 1),
                     textAt(s + 2),
                     textAt(s + 3),
                     textAt(s + 4)};
        for (std::size_t b = 0; b < readingsOfBoilers[s].size(); ++b) {
            BoilerTree boiler;
            boiler.boiler = {{"Natural Gas",
                              {"1.234,5", "1234.5"},
                              "Horsepower",
                              {"8760", "8760"},
                              "Per Year",
                              {"75", ""},
                              {textAt(b + 4), "0.85"},
                              "$ / Therm"},
                             0,
                             0,
                             "Boiler " + textAt(b + 3)};
            for (int r = 0; r < readingsOfBoilers[s][b]; ++r) {
                // Gives each reading its own starting point in the texts: 0, 1 and 2 for the first
                // boiler, 20 and 21 for the last, which wrap to texts 4 and 5.
                const std::size_t n = s * 10 + b * 3 + static_cast<std::size_t>(r);
                Reading reading;
                reading.takenAt = "2026-12-1" + std::to_string(n % 10) + "T14:03:00Z";
                reading.label = r % 2 ? "after" : "before";
                reading.technician = textAt(n);
                reading.note = textAt(n + 1);
                reading.sourceFile = r == 1 ? "/logs/analyzer " + textAt(n + 2) + ".csv" : "";
                // The second reading of a boiler carries 9000000000000000, the largest line number
                // that the test of whole numbers expects to be taken. The others get small ones, 0
                // and 34.
                reading.sourceLine = r == 1 ? 9000000000000000 : r * 17;
                // Chosen so that trimming leaves lists of each length: "fuel" is written as three
                // texts, "unitOnly" as four, "flueGasTemperature" as five and "efficiency" as six.
                reading.values = {
                    {"fuel", Kind::Input, "Natural Gas", "", "", ""},
                    {"flueGasTemperature", Kind::Input, "350,5", "Degrees F", "350.5", ""},
                    {"efficiency", Kind::Result, "82,4", "%", "82.4", "82.4371829731082176208"},
                    {"unitOnly", Kind::Input, "", "%", "", ""},
                    {"note" + textAt(n + 3), Kind::Result, textAt(n), textAt(n + 1), "", textAt(n + 2)},
                };
                // Only the first boiler has a third reading, so it alone covers the empty list of
                // values.
                if (r == 2)
                    reading.values.clear();
                boiler.readings.push_back(reading);
            }
            site.boilers.push_back(boiler);
        }
        sites.push_back(site);
    }
    return sites;
}

// A value nested `levels` deep around a number, arrays and objects by turns.
std::string nested(int levels)
{
    std::string open;
    std::string close;
    for (int i = 0; i < levels; ++i) {
        // The text of each level's closing is collected in the same order as its opening,
        // outermost first, and must be reversed afterwards. Two levels give [{"n":1}].
        open += i % 2 ? "{\"n\":" : "[";
        close += i % 2 ? '}' : ']';
    }
    std::reverse(close.begin(), close.end());
    return open + "1" + close;
}

// The document with each byte outside its texts written as `rewrite` has it.
std::string outsideTexts(const std::string& json, const std::function<std::string(char)>& rewrite)
{
    // Walks the document with one flag for being inside a text. Bytes inside, and the closing
    // quote, are copied untouched; the opening quote still goes to `rewrite`, so a rewrite has to
    // leave it as it is. The texts must be properly closed.
    std::string out;
    bool inText = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (inText) {
            out += json[i];
            // The byte after a backslash is taken along at once. Otherwise the quote in \" would
            // count as the end of the text, and everything behind it would be rewritten by
            // mistake.
            if (json[i] == '\\')
                out += json[++i];
            else if (json[i] == '"')
                inText = false;
        } else {
            inText = json[i] == '"';
            out += rewrite(json[i]);
        }
    }
    return out;
}

// The document with JSON's whitespace after every token.
std::string spaced(const std::string& json)
{
    return outsideTexts(json, [](char c) {
        // The whitespace follows each of the six punctuation characters, so it stands before a
        // name, a value or a closing bracket, and a text or number is still followed directly by
        // its punctuation.
        return std::string(1, c) + (std::string_view("{}[],:").find(c) != std::string_view::npos ? " \r\n\t " : "");
    });
}

// The document with `member` (a name and a value) first and last in every object.
std::string withMember(const std::string& json, const std::string& member)
{
    return outsideTexts(json, [&member](char c) {
        // Relies on each object having a member already, because a comma is put on both sides of
        // what was there. The inserted text is not scanned again, so braces inside `member` stay
        // as they are. Each object ends up with the unknown names twice, which the reader is
        // expected to put up with.
        return c == '{' ? "{" + member + ',' : c == '}' ? ',' + member + '}' : std::string(1, c);
    });
}

// The records read from `json`, from a stream that hands it out `piece` bytes at a time (0: at once).
std::vector<std::string> read(const std::string& json, std::size_t piece = 0)
{
    // Returns the records only if the whole document is accepted. On a refusal the exception
    // passes through and the records received so far are lost with the recorder, so a test that
    // wants those calls readBackup itself.
    Recorder recorder;
    if (piece == 0) {
        std::istringstream in(json);
        readBackup(in, kOrigin, recorder);
    } else {
        PieceBuffer buffer(json, piece);
        std::istream in(&buffer);
        readBackup(in, kOrigin, recorder);
    }
    return recorder.events;
}

struct Refusal {
    // Stays false in the empty result that refusalOf returns for an accepted document, which is
    // how the caller tells the two apart.
    bool refused = false;
    Failure failure = Failure::Other;
    std::string message;
};

Refusal refusalOf(const std::string& json, std::size_t piece = 0)
{
    // Only a StoreError counts as a refusal. Any other exception goes on to the test framework and
    // fails the test.
    try {
        read(json, piece);
    } catch (const StoreError& error) {
        return {true, error.failure, error.what()};
    }
    return {};
}

// The pieces a stream hands a document out in: at once, a byte at a time, and odd sizes that fall
// everywhere in a text, an escape or a character.
const std::vector<std::size_t> kPieces = {0, 1, 2, 3, 7, 13, 4093, (std::size_t(1) << 16) + 1};

TEST(BackupReader, ReadsBackTheRecordsWrittenHoweverTheDocumentIsWrittenAndHandedOut)
{
    const std::vector<SiteTree> sites = sample();
    const std::vector<std::string> wanted = eventsOf(sites);
    const std::string written = backupOf(sites);
    // Meant to trip up code that skips a value by counting brackets: the text "s" holds brackets,
    // an escaped quote and a surrogate pair, and the list holds the number forms and the three
    // words. It is four members in one string, without a comma at either end, since withMember
    // adds those.
    const std::string unknown = R"("later":{"deep":[[[{"x":[1,-2.5e+3,0.5E-2,0,-0,true,false,null]}]]],)"
                                R"("s":"]}\"\\\u00e9\ud83d\ude00{[","e":{},"a":[]})";
    struct Case {
        const char* what;
        std::string json;
    };
    // The expected records are the same for all of these, because only the writing differs. The
    // last case drops the opening brace of the written document with substr(1) and supplies its
    // own, which also puts an unknown member ahead of "format".
    const std::vector<Case> cases = {
        {"as the program writes it", written},
        {"every character escaped", backupOf(sites, {true, false})},
        {"a reading's values first", backupOf(sites, {false, true})},
        {"whitespace between all tokens", spaced(written)},
        {"members the program does not know, in every object", withMember(written, unknown)},
        {"a byte order mark, all escaped and spaced", "\xEF\xBB\xBF" + spaced(backupOf(sites, {true, true}))},
        {"an unknown member nested 200 deep", "{\"old\":" + nested(200) + "," + written.substr(1)},
    };
    for (const Case& c : cases)
        for (const std::size_t piece : kPieces)
            expectSameEvents(read(c.json, piece), wanted, std::string(c.what) + ", pieces of " + std::to_string(piece));
}

TEST(BackupReader, HandsEachRecordOnBeforeTheRestOfTheDocumentIsRead)
{
    // One boiler of readings with long notes: megabytes of them, each found by its time.
    std::vector<SiteTree> sites = sample();
    std::vector<Reading>& readings = sites[2].boilers[0].readings;
    // A copy and not a reference, because the list it comes from is cleared on the next line.
    const Reading model = readings[0];
    readings.clear();
    for (int i = 0; i < 4000; ++i) {
        Reading reading = model;
        // The unique time is what the search further down uses to find where a reading starts in
        // the document.
        reading.takenAt = "T" + std::to_string(i);
        reading.note = std::string(1000, static_cast<char>('a' + i % 26));
        readings.push_back(reading);
    }
    const std::string json = backupOf(sites);
    // The notes alone come to 4,000,000 bytes, and the other members take the document past 4 MiB.
    // It has to be far larger than the slack allowed below, or a reader that first loads
    // everything would pass too.
    ASSERT_GT(json.size(), std::size_t(4) << 20);

    class Watcher : public Recorder {
    public:
        explicit Watcher(const PieceBuffer& buffer)
            : m_buffer(buffer)
        {
        }
        // Records the reading as usual and also how far the stream had got at that moment, so that
        // one run checks both the contents and the timing.
        void reading(const Reading& r) override
        {
            Recorder::reading(r);
            handedOutAt.push_back(m_buffer.handedOut());
        }
        std::vector<std::size_t> handedOutAt; // bytes the stream had handed out at each reading

    private:
        const PieceBuffer& m_buffer;
    };
    PieceBuffer buffer(json, 4093);
    std::istream in(&buffer);
    Watcher watcher(buffer);
    readBackup(in, kOrigin, watcher);
    expectSameEvents(watcher.events, eventsOf(sites), "megabytes of readings");

    // Each reading of the long boiler came before the stream had handed out much past its end.
    const std::size_t before = watcher.handedOutAt.size() - readings.size();
    // Looks at every 97th reading, since each search starts from the beginning of the document.
    // The last reading is left out because it has no next one to measure against.
    for (std::size_t i = 0; i + 1 < readings.size(); i += 97) {
        // The closing quote is part of the search, otherwise T1 would also be found in T10 or
        // T100.
        const std::size_t next = json.find("\"takenAt\":\"T" + std::to_string(i + 1) + "\"");
        ASSERT_NE(next, std::string::npos);
        // Allows 256 KiB of reading ahead beyond the start of the next reading. A reader that
        // waited for the end of the document would exceed this at the early readings.
        EXPECT_LE(watcher.handedOutAt[before + i], next + (std::size_t(256) << 10)) << "reading " << i;
    }
}

TEST(BackupReader, ADocumentThatIsNoBackupIsRefusedWithItsFaultNamedWhereverThePiecesEnd)
{
    const std::vector<SiteTree> sites = sample();
    const std::string good = backupOf(sites);
    std::string lastReadingBroken = good;
    // The new name has the same length, so the JSON stays valid and no byte moves: the fault is in
    // the shape of the reading and not in the syntax. The search runs from the end to hit the last
    // reading.
    lastReadingBroken.replace(lastReadingBroken.rfind("\"sourceLine\""), 12, "\"sourceLime\"");
    std::string newer = good;
    // Looks for the version as the digit 1, so this line and the fixed documents below have to
    // change when kBackupVersion does.
    newer.replace(newer.find("\"version\":1"), 11, "\"version\":7");

    const std::string head = R"({"format":"veltrix-readings-backup","version":1,"sites":[)";
    const std::string site = R"({"name":"S","client":"","address":"","contact":"","notes":"","boilers":[)";
    const std::string boiler = R"({"name":"B","fuel":"","rating":"","ratingPlain":"","ratingUnit":"","hours":"",)"
                               R"("hoursPlain":"","period":"","firingRate":"","firingRatePlain":"","price":"",)"
                               R"("pricePlain":"","priceUnit":"","readings":[)";
    // Closes three levels, each a list and the object that holds it: readings and boiler, boilers
    // and site, sites and document.
    const std::string tail = "]}]}]}";
    const std::string reading =
        R"({"takenAt":"t","label":"l","technician":"","note":"","sourceFile":"","sourceLine":0,"values":[]})";
    // A document of one site 'S', one boiler 'B', a good reading, then `second`.
    const auto withReading = [&](const std::string& second) {
        return head + site + boiler + reading + "," + second + tail;
    };
    // The second reading with `from` (its first) made `to`.
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string r = reading;
        // `from` must occur in the reading, since replace throws when find has found nothing. An
        // empty `to` removes a member, as for the missing label.
        r.replace(r.find(from), from.size(), to);
        return withReading(r);
    };
    const std::string second = "reading 2 of boiler 'B' of site 'S'";
    const std::string shape = kOrigin + ": not a backup of the store this program reads: ";
    const std::string notOne = shape + "it does not say it is one (\"format\": \"veltrix-readings-backup\")";
    // Bytes are counted from 0: in {"x":01} the fault is the 1, at byte 6. The text stops after
    // the opening bracket, so a case can add the reason or leave it open.
    const auto atByte = [](std::size_t byte) {
        return kOrigin + ": not a backup of the store: the JSON is not valid at byte " + std::to_string(byte) + " (";
    };
    // A second reading whose note is `text` as it stands in the document: a syntax fault at `fault`,
    // found in the document after the note's opening quote.
    const auto noteFault = [&](const std::string& text, const std::string& fault) {
        const std::string json = changed("\"note\":\"\"", "\"note\":\"" + text + "\"");
        // The search starts at the note, so that the same bytes earlier in the document can't be
        // taken for the fault. The expected place is the first byte of the bad character or
        // escape, even if the reader can tell only some bytes later.
        return std::pair{json, atByte(json.find(fault, json.find("\"note\":\"" + text)))};
    };
    // Just one byte over the limit. The test of the longest text covers the other side, a text of
    // exactly the limit.
    const std::string longText(kLongestBackupText + 1, 'x');
    const std::string longer = " has a text longer than " + std::to_string(kLongestBackupText) + " bytes in ";
    const BoilerTree& lastBoiler = sites.back().boilers.back();
    const std::string lastReading = "reading " + std::to_string(lastBoiler.readings.size()) + " of boiler '" +
                                    lastBoiler.boiler.name + "' of site '" + sites.back().site.name + "'";

    struct Case {
        const char* what;
        std::string json;
        Failure failure;
        // Compared only as far as it goes, so a case may leave out a reason or a number that it
        // does not want to pin down.
        std::string says; // the start of the message, or all of it
    };
    // The order of checks is part of what these expect. A foreign format wins over a newer
    // version, even if it is named later. Some documents break off right after a text that is too
    // long or never close their brackets, and still the length or the depth must be named and not
    // the missing end. A site or boiler is called by its name once that is known, and by its
    // number before.
    std::vector<Case> cases = {
        {"empty", "", Failure::Invalid, atByte(0) + "there is nothing in it)"},
        {"whitespace only", " \n\t", Failure::Invalid, atByte(3) + "there is nothing in it)"},
        {"not JSON", "sites: none", Failure::Invalid, atByte(0)},
        {"cut short", good.substr(0, good.size() / 2), Failure::Invalid, atByte(good.size() / 2)},
        {"cut inside an escape", head + site + R"({"name":"\u00)", Failure::Invalid,
         atByte(head.size() + site.size() + 13) + "it ends inside a text)"},
        {"another format", R"({"format":"other","version":1,"sites":[]})", Failure::Invalid, notOne},
        {"another format, said after a newer version", R"({"version":7,"format":"other","sites":[]})", Failure::Invalid,
         notOne},
        {"an array", "[]", Failure::Invalid, notOne},
        {"a format that is no text", R"({"format":1,"version":1,"sites":[]})", Failure::Invalid,
         shape + "a backup has no text \"format\""},
        {"a member misnamed in the last reading", lastReadingBroken, Failure::Invalid,
         shape + lastReading + " has no whole number \"sourceLine\""},
        {"a newer version", newer, Failure::NewerVersion,
         kOrigin +
             ": the backup was written by a newer version of the program (backup version 7, this program reads "
             "up to " +
             std::to_string(kBackupVersion) + ")"},
        {"version 0", R"({"format":"veltrix-readings-backup","version":0,"sites":[]})", Failure::Invalid,
         shape + "its version 0 is unknown"},
        {"a version that is no whole number", R"({"format":"veltrix-readings-backup","version":1.5,"sites":[]})",
         Failure::Invalid, shape + "a backup has no whole number \"version\""},
        {"no sites", R"({"format":"veltrix-readings-backup","version":1})", Failure::Invalid,
         shape + "a backup has no list \"sites\""},
        {"the sites before the format", R"({"sites":[],"format":"veltrix-readings-backup","version":1})",
         Failure::Invalid, shape + "a backup has no text \"format\" before its list \"sites\""},
        {"the sites before the version", R"({"format":"veltrix-readings-backup","sites":[],"version":1})",
         Failure::Invalid, shape + "a backup has no whole number \"version\" before its list \"sites\""},
        {"a site's boilers before its notes",
         head + R"({"name":"S","client":"","address":"","contact":"","boilers":[],"notes":""})" + "]}",
         Failure::Invalid, shape + "site 'S' has no text \"notes\" before its list \"boilers\""},
        {"a boiler's readings before its texts", head + site + R"({"name":"B","readings":[]})" + "]}]}",
         Failure::Invalid, shape + "boiler 'B' of site 'S' has no text \"fuel\" before its list \"readings\""},
        {"a site without its name", head + "{\"client\":\"\",\"boilers\":[]}]}", Failure::Invalid,
         shape + "site 1 has no text \"name\" before its list \"boilers\""},
        {"a text where a site goes", head + "\"S\"]}", Failure::Invalid, shape + "site 1 is not a JSON object"},
        {"a number where a reading goes", withReading("5"), Failure::Invalid, shape + second + " is not a JSON object"},
        {"a reading without its label", changed("\"label\":\"l\",", ""), Failure::Invalid,
         shape + second + " has no text \"label\""},
        {"a reading with its label twice", changed("\"label\":\"l\"", "\"label\":\"l\",\"label\":\"m\""),
         Failure::Invalid, shape + second + " has \"label\" twice"},
        {"a reading without its values", changed(",\"values\":[]", ""), Failure::Invalid,
         shape + second + " has no list \"values\""},
        {"values that are no list", changed("\"values\":[]", "\"values\":{}"), Failure::Invalid,
         shape + second + " has no list \"values\""},
        {"values of the wrong shape",
         R"({"format":"veltrix-readings-backup","version":1,"sites":[{"name":"a","client":"","address":"",)"
         R"("contact":"","notes":"","boilers":[{"name":"b","fuel":"","rating":"","ratingPlain":"","ratingUnit":"",)"
         R"("hours":"","hoursPlain":"","period":"","firingRate":"","firingRatePlain":"","price":"","pricePlain":"",)"
         R"("priceUnit":"","readings":[{"takenAt":"","label":"","technician":"","note":"","sourceFile":"",)"
         R"("sourceLine":1,"values":[["k","input"],["k","input","s",1]]}]}]}]})",
         Failure::Invalid,
         shape +
             "the values of reading 1 of boiler 'b' of site 'a' are not [key, kind, shown, unit, plain, exact] texts"},
        {"a value of seven texts", changed("\"values\":[]", R"("values":[["k","input","1","2","3","4","5"]])"),
         Failure::Invalid, shape + "the values of " + second + " are not"},
        {"a value of another kind", changed("\"values\":[]", R"("values":[["k","output","1"]])"), Failure::Invalid,
         shape + "the values of " + second + " are not"},
        {"a value that is no list", changed("\"values\":[]", R"("values":["k"])"), Failure::Invalid,
         shape + "the values of " + second + " are not"},
        {"a value with a number", changed("\"values\":[]", R"("values":[["k","input",1]])"), Failure::Invalid,
         shape + "the values of " + second + " are not"},
        {"a note too long", changed("\"note\":\"\"", "\"note\":\"" + longText + "\""), Failure::Invalid,
         shape + second + longer + "\"note\""},
        {"a value's text too long", changed("\"values\":[]", "\"values\":[[\"k\",\"input\",\"" + longText + "\"]]"),
         Failure::Invalid, shape + second + longer + "\"values\""},
        {"a boiler's name too long", head + site + "{\"name\":\"" + longText + "\"", Failure::Invalid,
         shape + "boiler 1 of site 'S'" + longer + "\"name\""},
        {"a site's notes too long",
         head + R"({"name":"S","client":"","address":"","contact":"","notes":")" + longText + "\"", Failure::Invalid,
         shape + "site 'S'" + longer + "\"notes\""},
        {"a fault in a site of a long name", head + "{\"name\":\"" + std::string(5000, 'N') + "\",\"boilers\":[]}]}",
         Failure::Invalid, shape + "site '" + std::string(20, 'N')},
        {"an unknown member nested a million deep", head.substr(0, 1) + "\"extra\":" + std::string(1000000, '[') + "]}",
         Failure::Invalid, shape + "a backup has a member nested deeper than"},
        {"deep nesting in an unknown member of a reading",
         changed("\"label\"", "\"x\":" + nested(100000) + ",\"label\""), Failure::Invalid,
         shape + second + " has a member nested deeper than"},
        {"something after the document", good + "x", Failure::Invalid, atByte(good.size()) + "something follows"},
        {"a second document", good + "{}", Failure::Invalid, atByte(good.size())},
        {"a member without its ':'", R"({"format" "x"})", Failure::Invalid, atByte(10) + "a ':' was expected)"},
        {"members without a ','", R"({"x":"x" "version":1})", Failure::Invalid,
         atByte(9) + "a ',' or '}' was expected)"},
        {"a ',' before a ']'", R"({"x":[1,],"format":)", Failure::Invalid, atByte(8) + "a value was expected)"},
        {"a number with a leading 0", R"({"x":01})", Failure::Invalid, atByte(6)},
        {"a number without digits", R"({"x":-})", Failure::Invalid, atByte(6) + "a digit was expected)"},
        {"a number without its fraction", R"({"x":1.})", Failure::Invalid, atByte(7)},
        {"a misspelt word", R"({"x":tru})", Failure::Invalid, atByte(8)},
        {"a value no JSON has", R"({"x":.5})", Failure::Invalid, atByte(5)},
    };
    // Each row gives a name, the text put into the note, and the bytes at which the fault is
    // expected. For a high surrogate followed by an ordinary escape, the place is the surrogate
    // and not the escape that fails to complete it.
    for (const auto& [what, text, fault] : std::vector<std::tuple<const char*, std::string, std::string>>{
             {"a byte no UTF-8 has", "ab\xFF", "\xFF"},
             {"a lone continuation byte", "ab\x80", "\x80"},
             {"an overlong '/'", "ab\xC0\xAF", "\xC0"},
             {"a surrogate in UTF-8", "ab\xED\xA0\x80", "\xED"},
             {"past U+10FFFF", "ab\xF4\x90\x80\x80", "\xF4"},
             {"a character cut short", "ab\xE2\x82", "\xE2"},
             {"a control character", "ab\x01", "\x01"},
             {"a line break", "a\nb", "\n"},
             {"a lone high surrogate", "ab\\ud800", "\\ud800"},
             {"a lone low surrogate", "ab\\udc00\\ud800", "\\udc00"},
             {"a high surrogate and a letter", "ab\\ud800\\u0041", "\\ud800"},
             {"a high surrogate and a text", "ab\\uD83Dx", "\\uD83D"},
             {"an unknown escape", "ab\\x", "\\x"},
             {"an escape without four hex digits", "ab\\u12g4", "\\u12g4"},
         }) {
        const auto [json, says] = noteFault(text, fault);
        cases.push_back({what, json, Failure::Invalid, says});
    }

    for (const Case& c : cases) {
        const Refusal whole = refusalOf(c.json);
        // Ends the whole test when a document is accepted, since there would be no message for the
        // checks that follow.
        ASSERT_TRUE(whole.refused) << c.what << ": taken";
        EXPECT_EQ(whole.failure, c.failure) << c.what << ": " << whole.message;
        EXPECT_EQ(whole.message.substr(0, c.says.size()), c.says) << c.what;
        // The limit also holds for the site whose name has 5000 characters, so names have to be
        // shortened in messages.
        EXPECT_LT(whole.message.size(), 300u) << c.what << ": a message too long to read";
        // The same fault, at the same byte, wherever the stream's pieces end.
        for (const std::size_t piece : {std::size_t(1), std::size_t(7)}) {
            // Documents over 262144 bytes, such as those with a text beyond the limit or nested a
            // million deep, skip the run with single bytes.
            if (piece == 1 && c.json.size() > (std::size_t(1) << 18))
                continue; // the pieces of 7 bytes cover the large ones, in a fraction of the time
            const Refusal inPieces = refusalOf(c.json, piece);
            // Compares the complete messages and not just the expected beginning, so a byte number
            // or reason that depends on where a piece ends is caught even in cases that don't
            // spell it out.
            EXPECT_EQ(inPieces.message, whole.message) << c.what << ", pieces of " << piece;
            EXPECT_EQ(inPieces.failure, whole.failure) << c.what << ", pieces of " << piece;
        }
    }
}

TEST(BackupReader, ARefusedReadingIsNotHandedOnAndTheRecordsBeforeItAre)
{
    const std::vector<SiteTree> sites = sample();
    std::string json = backupOf(sites);
    // Only the last reading is damaged, and with a name of the same length, so all records before
    // it are still good.
    json.replace(json.rfind("\"sourceLine\""), 12, "\"sourceLime\"");
    Recorder recorder;
    std::istringstream in(json);
    EXPECT_THROW(readBackup(in, kOrigin, recorder), StoreError);
    std::vector<std::string> wanted = eventsOf(sites);
    // Right only as long as the sample ends with a reading, because the last event is simply
    // dropped.
    wanted.pop_back(); // the last reading, the one refused
    expectSameEvents(recorder.events, wanted, "up to the fault");
}

TEST(BackupReader, WholeNumbersAreTakenInAnyJsonFormAndOnlyFromZeroTo9e15)
{
    // Ends right where the number goes. "sourceLine" is the last member here, so the number is
    // followed directly by the closing brace and the reader has to find its end there.
    const std::string before =
        R"({"format":"veltrix-readings-backup","version":1,"sites":[{"name":"S","client":"","address":"","contact":"",)"
        R"("notes":"","boilers":[{"name":"B","fuel":"","rating":"","ratingPlain":"","ratingUnit":"","hours":"",)"
        R"("hoursPlain":"","period":"","firingRate":"","firingRatePlain":"","price":"","pricePlain":"",)"
        R"("priceUnit":"","readings":[{"takenAt":"","label":"","technician":"","note":"","sourceFile":"",)"
        R"("values":[],"sourceLine":)";
    const std::string after = "}]}]}]}";
    struct Case {
        const char* text;
        std::int64_t line; // -1: refused
    };
    // The pair 9000000000000000 and 9000000000000001 pins the upper limit to the exact unit. 1e400
    // is valid JSON but too large for a double, and "7" is a text although it looks like a number.
    // Forms with an exponent or a fraction are taken if their value is whole: 2.5E1 is 25.
    const std::vector<Case> cases = {
        {"0", 0},
        {"-0", 0},
        {"1e3", 1000},
        {"25.0", 25},
        {"2.5E1", 25},
        {"9000000000000000", 9000000000000000},
        {"9000000000000001", -1},
        {"-1", -1},
        {"1.5", -1},
        {"1e400", -1},
        {"\"7\"", -1},
        {"true", -1},
        {"null", -1},
    };
    for (const Case& c : cases) {
        class LineOf : public BackupSink {
        public:
            void site(const Site&) override {}
            void boiler(const Boiler&) override {}
            void reading(const Reading& r) override { line = r.sourceLine; }
            // Starts at a value that no case expects, so a document that is accepted without its
            // reading reaching the sink fails the comparison.
            std::int64_t line = -2;
        } sink;
        std::istringstream in(before + c.text + after);
        try {
            readBackup(in, kOrigin, sink);
            EXPECT_EQ(sink.line, c.line) << c.text;
        } catch (const StoreError& error) {
            // Reaching this with a case that has a line of its own means a good number was
            // refused, and the check fails with the reader's message.
            EXPECT_EQ(c.line, -1) << c.text << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("has no whole number \"sourceLine\""), std::string::npos)
                << c.text << ": " << error.what();
        }
    }
}

TEST(BackupReader, TheLongestTextIsCountedInTheBytesItDecodesTo)
{
    // Two bytes of UTF-8 from each six-byte escape: the document holds three times the limit.
    std::string note;
    // Each round adds six bytes to the document and two to the decoded text. The division by two
    // needs an even limit, or the note would end up one byte short of it.
    for (std::size_t i = 0; i < kLongestBackupText / 2; ++i)
        note += "\\u00e9";
    std::vector<SiteTree> sites = sample();
    sites.resize(1);
    std::string json = backupOf(sites);
    // Has to be written in the same plain style that backupOf uses by default, or the search would
    // not find the member to replace.
    const std::string from = "\"notes\":" + jsonText(sites[0].site.notes, false);
    json.replace(json.find(from), from.size(), "\"notes\":\"" + note + "\"");

    class NotesOf : public BackupSink {
    public:
        void site(const Site& s) override { notes = s.notes; }
        void boiler(const Boiler&) override {}
        void reading(const Reading&) override {}
        std::string notes;
    } sink;
    std::istringstream in(json);
    readBackup(in, kOrigin, sink);
    ASSERT_EQ(sink.notes.size(), kLongestBackupText);
    // Shows that the end of the long text arrived whole, with neither of its last two characters
    // cut or replaced.
    EXPECT_EQ(sink.notes.substr(sink.notes.size() - 4), "\xC3\xA9\xC3\xA9");
}

TEST(BackupReader, AStreamThatCannotBeReadIsRefusedAsSuch)
{
    const std::string json = backupOf(sample());
    struct Case {
        const char* what;
        // Each case builds its own stream inside the function, so that the stream and its buffer
        // live exactly as long as the call that reads them.
        std::function<void(BackupSink&)> read;
    };
    const std::vector<Case> cases = {
        {"a device that fails midway",
         [&json](BackupSink& sink) {
             PieceBuffer buffer(json, 100, json.size() / 2);
             std::istream in(&buffer);
             readBackup(in, kOrigin, sink);
         }},
        {"a file that is not there",
         [](BackupSink& sink) {
             // Opening fails without an exception and leaves the stream in a failed state, so the
             // reader meets a stream that was never readable, unlike the case above, where the
             // first half arrives.
             std::ifstream in("/nonexistent/folder/backup.json", std::ios::binary);
             readBackup(in, kOrigin, sink);
         }},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        try {
            c.read(recorder);
            ADD_FAILURE() << c.what << ": taken";
        } catch (const StoreError& error) {
            // Kept apart from Invalid, which the other tests expect for a faulty document: here
            // nothing is known to be wrong with the backup, it just could not be read. Half a
            // document must not be reported as JSON that was cut short.
            EXPECT_EQ(error.failure, Failure::Other) << c.what;
            // Compared in full, so the message has to be the same in both cases and must not carry
            // the text of the device's exception.
            EXPECT_EQ(std::string(error.what()), kOrigin + ": cannot read the backup") << c.what;
        }
    }
}

} // namespace
