#include "store/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>

namespace store {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    const unsigned second = byte(i + 1);
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

const char* kindText(ReadingValue::Kind kind)
{
    return kind == ReadingValue::Kind::Result ? "result" : "input";
}

} // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    std::size_t plainFrom = 0; // the start of a run of bytes that go out as they are
    const auto flush = [&](std::size_t to) {
        out.append(text.substr(plainFrom, to - plainFrom));
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length > 0) {
                i += length;
                continue;
            }
        }
        flush(i);
        if (c >= 0x80) {
            out += "\xEF\xBF\xBD";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        plainFrom = ++i;
    }
    flush(text.size());
    out += '"';
}

void encodeValues(const std::vector<ReadingValue>& values, std::string& out)
{
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ReadingValue& v = values[i];
        if (i > 0)
            out += ',';
        out += '[';
        appendJsonString(out, v.key);
        out += ",\"";
        out += kindText(v.kind);
        out += '"';
        // Empty texts at the end are left out: a log's million readings are a third smaller so.
        const std::array<const std::string*, 4> texts = {&v.shown, &v.unit, &v.plain, &v.exact};
        std::size_t count = texts.size();
        while (count > 1 && texts[count - 1]->empty())
            --count;
        for (std::size_t t = 0; t < count; ++t) {
            out += ',';
            appendJsonString(out, *texts[t]);
        }
        out += ']';
    }
    out += ']';
}

bool decodeValues(std::string_view text, std::vector<ReadingValue>& values)
{
    values.clear();
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue& item : document.array()) {
        const QJsonArray fields = item.toArray();
        if (!item.isArray() || fields.size() < 3 || fields.size() > 6)
            return false;
        for (const QJsonValue& field : fields)
            if (!field.isString())
                return false;
        ReadingValue v;
        v.key = fields[0].toString().toStdString();
        const QString kind = fields[1].toString();
        if (kind != QLatin1String("input") && kind != QLatin1String("result"))
            return false;
        v.kind = kind == QLatin1String("result") ? ReadingValue::Kind::Result : ReadingValue::Kind::Input;
        v.shown = fields[2].toString().toStdString();
        v.unit = fields.size() > 3 ? fields[3].toString().toStdString() : std::string();
        v.plain = fields.size() > 4 ? fields[4].toString().toStdString() : std::string();
        v.exact = fields.size() > 5 ? fields[5].toString().toStdString() : std::string();
        values.push_back(std::move(v));
    }
    return true;
}

} // namespace store
