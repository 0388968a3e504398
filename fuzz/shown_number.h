#pragma once

// Reads back a number text as a user of a locale reads it, independently of the code that wrote it:
// which digits it shows, its sign, and whether its separators and currency symbol stand where the
// locale puts them. The fuzz targets and the random walk judge the program's results with it.
#include <QLocale>
#include <QString>

#include <optional>
#include <string>

namespace shown {

enum class Form {
    Fixed,    // "-15.2": no thousands separators
    Number,   // "134,283,668": thousands separators
    Currency, // "$671,418", "(\$66,709)", "671.418 €": the locale's currency pattern around a number
};

// A shown value: (negative ? -1 : 1) x 0.digits x 10^exponent, digits without leading or trailing
// zeros (empty for zero), ASCII whatever digits the text used.
struct Value {
    bool negative = false; // a minus sign or the locale's negative pattern was shown
    std::string digits;
    int exponent = 0;
    bool scientific = false;

    bool operator==(const Value&) const = default;
};

// The value of `text` if it is a well-formed number of `locale` in `form`; otherwise nothing, and
// `why` (when given) says what is wrong. Digits are the locale's own or ASCII, never mixed.
// Large values may be shown in the scientific form ("1.5E20"), which carries no currency pattern.
std::optional<Value> read(const QString& text, const QLocale& locale, Form form, QString* why = nullptr);

// The same value written plainly ("-1.5E20", "0"), for messages.
std::string describe(const Value& value);

} // namespace shown
