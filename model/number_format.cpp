#include "model/number_format.h"

namespace model {

std::string visibleText(std::string_view text)
{
    std::string visible;
    for (const char c : text) {
        if (c == '\0')
            visible += "\xE2\x90\x80"; // U+2400 SYMBOL FOR NULL
        else
            visible += c;
    }
    return visible;
}

NumberTextError::NumberTextError(std::string_view text)
    : std::runtime_error("'" + visibleText(text) + "' is not a valid floating point value")
{
}

calc::Extended NumberFormat::read(std::string_view text) const
{
    calc::Extended value = 0;
    if (!calc::parseDecimal(text, symbols, value))
        throw NumberTextError(text);
    return value;
}

std::string NumberFormat::fixed(calc::Extended value, int precision, int decimals) const
{
    return calc::formatFixed(value, precision, decimals, symbols);
}

std::string NumberFormat::number(calc::Extended value, int precision, int decimals) const
{
    return calc::formatNumber(value, precision, decimals, symbols);
}

std::string NumberFormat::currency(calc::Extended value, int precision, int decimals) const
{
    bool scientific = false;
    const std::string magnitude = calc::formatNumberMagnitude(value, precision, decimals, symbols, scientific);
    if (scientific)
        return magnitude;
    const calc::DecimalDigits rounded = calc::roundDecimal(value, precision, decimals);
    const CurrencyForm& form = rounded.negative && !rounded.isZero() ? negativeCurrency : positiveCurrency;
    return form.prefix + magnitude + form.suffix;
}

std::string NumberFormat::programNumber(std::string_view plainText) const
{
    std::string text;
    for (const char c : plainText) {
        if (c == '.')
            text += symbols.decimalPoint;
        else if (c >= '0' && c <= '9')
            text += calc::formatGeneral(c - '0', 1, symbols); // the locale's own digit
        else
            text += c;
    }
    return text;
}

const std::vector<NamedFormat>& namedFormats()
{
    // The no-break space before the euro sign and the narrow no-break space that groups French
    // thousands are written as UTF-8 bytes.
    static const std::vector<NamedFormat> formats = {
        {"C", {{".", ",", "-"}, {"$", ""}, {"($", ")"}}},
        {"en_US", {{".", ",", "-"}, {"$", ""}, {"($", ")"}}},
        {"en_GB", {{".", ",", "-"}, {"\xC2\xA3", ""}, {"(\xC2\xA3", ")"}}},
        {"de_DE", {{",", ".", "-"}, {"", "\xC2\xA0\xE2\x82\xAC"}, {"-", "\xC2\xA0\xE2\x82\xAC"}}},
        {"fr_FR", {{",", "\xE2\x80\xAF", "-"}, {"", "\xC2\xA0\xE2\x82\xAC"}, {"(", "\xC2\xA0\xE2\x82\xAC)"}}},
    };
    return formats;
}

const NumberFormat* findNamedFormat(std::string_view name)
{
    for (const std::string_view suffix : {".UTF-8", ".utf8"}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    }
    if (name == "POSIX")
        name = "C";
    for (const NamedFormat& named : namedFormats()) {
        if (named.name == name)
            return &named.format;
    }
    return nullptr;
}

} // namespace model
