#include "cli/number_locale.h"

namespace cli {

const std::vector<NumberLocale>& numberLocales()
{
    // The no-break space before the euro sign and the narrow no-break space that groups French
    // thousands are written as UTF-8 bytes.
    static const std::vector<NumberLocale> locales = {
        {"C", {".", ",", "-"}, "$#", "($#)"},
        {"en_US", {".", ",", "-"}, "$#", "($#)"},
        {"en_GB", {".", ",", "-"}, "\xC2\xA3#", "(\xC2\xA3#)"},
        {"de_DE", {",", ".", "-"}, "#\xC2\xA0\xE2\x82\xAC", "-#\xC2\xA0\xE2\x82\xAC"},
        {"fr_FR", {",", "\xE2\x80\xAF", "-"}, "#\xC2\xA0\xE2\x82\xAC", "(#\xC2\xA0\xE2\x82\xAC)"},
    };
    return locales;
}

const NumberLocale* findNumberLocale(std::string_view name)
{
    for (const std::string_view suffix : {".UTF-8", ".utf8"}) {
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    }
    if (name == "POSIX")
        name = "C";
    for (const NumberLocale& locale : numberLocales()) {
        if (locale.name == name)
            return &locale;
    }
    return nullptr;
}

std::string formatCurrency(calc::Extended value, int precision, int decimals, const NumberLocale& locale)
{
    bool scientific = false;
    const std::string magnitude = calc::formatNumberMagnitude(value, precision, decimals, locale.symbols, scientific);
    if (scientific)
        return magnitude;
    const calc::DecimalDigits rounded = calc::roundDecimal(value, precision, decimals);
    const std::string& pattern =
        rounded.negative && !rounded.isZero() ? locale.currencyNegative : locale.currencyPositive;
    std::string text = pattern;
    text.replace(text.find('#'), 1, magnitude);
    return text;
}

} // namespace cli
