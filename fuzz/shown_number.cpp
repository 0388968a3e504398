/*
 * Turns a shown number back into sign, digits and decimal exponent, accepting only text that
 * follows the given locale's notation. read() strips direction marks, lets BodyReader parse from
 * the first digit onwards, then checks the digit grouping and judges the text left on either side
 * by the form asked for. The value is 0.digits x 10^exponent with no zeros at either end of the
 * digits, so equal numbers compare equal however they were written. A refusal gives no value, and
 * a reason if the caller asked for one.
 */
#include "fuzz/shown_number.h"

namespace shown {

namespace {

// Direction marks that right-to-left locales put around numbers; they change no value.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x2066 && u <= 0x2069);
}

QString withoutMarks(const QString& text)
{
    QString plain;
    for (QChar c : text)
        if (!isDirectionMark(c))
            plain += c;
    return plain;
}

bool fail(QString* why, const QString& reason)
{
    // The reason is optional. The constant false lets a bool parser report and return in one
    // statement.
    if (why)
        *why = reason;
    return false;
}

// Reads the digits, separators and exponent that make up the number in a text.
class BodyReader {
public:
    BodyReader(const QString& text, const QLocale& locale)
        : m_text(text)
        , m_zero(locale.zeroDigit().isEmpty() ? QChar(u'0') : locale.zeroDigit().front())
        , m_point(withoutMarks(locale.decimalPoint()))
        , m_group(withoutMarks(locale.groupSeparator()))
        , m_minus(withoutMarks(locale.negativeSign()))
        , m_exponential(withoutMarks(locale.exponential()))
    {
    }

    // Index of the first digit, or -1.
    qsizetype firstDigit() const
    {
        for (qsizetype i = 0; i < m_text.size(); ++i)
            if (digitValue(m_text[i]) >= 0)
                return i;
        return -1;
    }

    int digitValue(QChar c) const
    {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        // A locale with its own digits may still show ASCII ones, so both are recognised here;
        // takeDigit refuses a mix of the two.
        if (m_zero != u'0' && c.unicode() >= m_zero.unicode() && c.unicode() <= m_zero.unicode() + 9)
            return c.unicode() - m_zero.unicode();
        return -1;
    }

    bool at(qsizetype i, const QString& what) const
    {
        // Every position starts with an empty string, so a symbol the locale leaves empty must
        // count as absent.
        return !what.isEmpty() && QStringView(m_text).mid(i).startsWith(what);
    }
    bool digitAt(qsizetype i) const { return i < m_text.size() && digitValue(m_text[i]) >= 0; }

    // Reads the body from `begin`; `end` receives where it stops.
    bool read(qsizetype begin, qsizetype& end, Value& value, QList<int>& groups, QString* why)
    {
        // Digits are gathered as ASCII text rather than as a number, so nothing is lost to
        // rounding or overflow however long the text is.
        std::string integer, fraction;
        int run = 0;
        qsizetype i = begin;
        while (i < m_text.size()) {
            if (digitAt(i)) {
                if (!takeDigit(m_text[i], integer, why))
                    return false;
                ++run;
                ++i;
            } else if (at(i, m_group) && digitAt(i + m_group.size())) {
                // A separator counts only when a digit follows; otherwise it stays behind for the
                // caller's check of the suffix. The runs between separators are kept for the
                // grouping check: "12,345" gives 2 and 3.
                groups << run;
                run = 0;
                i += m_group.size();
            } else {
                break;
            }
        }
        // The last run has no separator after it. Adding it here means an ungrouped number has
        // exactly one entry.
        groups << run;
        if (at(i, m_point) && digitAt(i + m_point.size())) {
            i += m_point.size();
            while (digitAt(i))
                if (!takeDigit(m_text[i++], fraction, why))
                    return false;
        }
        int exponent10 = 0;
        // Plain E and e are accepted beside the locale's own marker. A marker without digits after
        // it is no exponent and remains in the suffix.
        for (const QString& marker : {QStringLiteral("E"), QStringLiteral("e"), m_exponential}) {
            if (!at(i, marker))
                continue;
            qsizetype j = i + marker.size();
            bool negativeExponent = false;
            if (at(j, m_minus) && digitAt(j + m_minus.size())) {
                negativeExponent = true;
                j += m_minus.size();
            } else if (at(j, QStringLiteral("-")) || at(j, QStringLiteral("+"))) {
                negativeExponent = m_text[j] == u'-';
                ++j;
            }
            if (!digitAt(j))
                continue;
            std::string digits;
            while (digitAt(j))
                if (!takeDigit(m_text[j++], digits, why))
                    return false;
            // Six digits at most keep std::stoi within the range of int; a longer exponent would
            // make it throw.
            if (digits.size() > 6)
                return fail(why, QStringLiteral("exponent too long"));
            exponent10 = std::stoi(digits) * (negativeExponent ? -1 : 1);
            value.scientific = true;
            i = j;
            break;
        }
        end = i;

        // The point's position is counted from the start of the joined digits. "1,234.50" gives
        // "123450" with the point at 4, stored as 12345 and exponent 4; "0.05" gives "005" with
        // the point at 1, and dropping two zeros leaves 5 and exponent -1.
        std::string all = integer + fraction;
        int pointPosition = static_cast<int>(integer.size()) + exponent10;
        const auto first = all.find_first_not_of('0');
        if (first == std::string::npos) {
            // Zero has one form, no digits and exponent 0, so "0", "0.0" and "0E5" read alike.
            value.digits.clear();
            value.exponent = 0;
        } else {
            all.erase(0, first);
            pointPosition -= static_cast<int>(first);
            while (!all.empty() && all.back() == '0')
                all.pop_back();
            value.digits = all;
            value.exponent = pointPosition;
        }
        // Kept with its leading zeros, which the value has lost, so that read() can refuse a text
        // such as "007".
        m_integerDigits = integer;
        return true;
    }

    const std::string& integerDigits() const { return m_integerDigits; }
    const QString& minus() const { return m_minus; }

private:
    bool takeDigit(QChar c, std::string& into, QString* why)
    {
        // The first digit settles the script for the integer part, fraction and exponent together.
        // The family is not reset, so a reader serves one number only.
        const bool ascii = c >= u'0' && c <= u'9';
        if (m_family == Family::None)
            m_family = ascii ? Family::Ascii : Family::Native;
        else if ((m_family == Family::Ascii) != ascii)
            return fail(why, QStringLiteral("digits of two scripts mixed"));
        into += static_cast<char>('0' + digitValue(c));
        return true;
    }

    enum class Family { None, Ascii, Native };
    // A reference, not a copy: the text must outlive the reader.
    const QString& m_text;
    QChar m_zero;
    QString m_point, m_group, m_minus, m_exponential;
    Family m_family = Family::None;
    std::string m_integerDigits;
};

bool isMinus(const QString& prefix, const QString& localeMinus)
{
    // The plain hyphen passes even where the locale's own minus is another character.
    return prefix == localeMinus || prefix == QStringLiteral("-");
}

// The locale's currency pattern for a value of that sign, with its number replaced by "#".
QString currencySkeleton(const QLocale& locale, bool negative)
{
    // Formatting 1 without decimals shows where the locale puts symbol, spaces and sign: a pattern
    // "$1" becomes "$#". Marks are removed here as well, since the text compared with it has lost
    // its own.
    QString pattern = withoutMarks(locale.toCurrencyString(negative ? -1.0 : 1.0, QString(), 0));
    const QString one = withoutMarks(locale.toString(1));
    const auto at = pattern.lastIndexOf(one);
    if (at >= 0)
        pattern.replace(at, one.size(), QStringLiteral("#"));
    return pattern;
}

} // namespace

std::optional<Value> read(const QString& original, const QLocale& locale, Form form, QString* why)
{
    // The reader refers to this local copy, and begin and end are positions in it, not in the
    // original.
    const QString text = withoutMarks(original);
    BodyReader reader(text, locale);
    const qsizetype begin = reader.firstDigit();
    if (begin < 0) {
        fail(why, QStringLiteral("no digits"));
        return std::nullopt;
    }
    Value value;
    QList<int> groups;
    qsizetype end = 0;
    if (!reader.read(begin, end, value, groups, why))
        return std::nullopt;
    // Whatever the reader did not take must be accounted for below. In ".5" the number starts at
    // the 5, so the point lands in the prefix and the text is refused.
    const QString prefix = text.left(begin);
    const QString suffix = text.mid(end);

    // The integer part: no superfluous leading zero, and thousands grouped as the locale groups them.
    const std::string& integer = reader.integerDigits();
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0')) {
        fail(why, QStringLiteral("integer part missing or with a leading zero"));
        return std::nullopt;
    }
    if (value.scientific) {
        // One integer digit, as in "1.5E20"; "15E19" is refused though its value is the same.
        if (groups.size() != 1 || integer.size() != 1) {
            fail(why, QStringLiteral("scientific form with more than one integer digit"));
            return std::nullopt;
        }
    } else if (form == Form::Fixed) {
        if (groups.size() != 1) {
            fail(why, QStringLiteral("thousands separator in a fixed number"));
            return std::nullopt;
        }
    } else {
        const bool omitted = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator);
        const bool wellGrouped = [&] {
            // Without separators, more than three digits pass only if the locale omits grouping.
            // With them, the first group has one to three digits and the others exactly three:
            // "1,234" passes, "12,34" does not.
            if (groups.size() == 1)
                return integer.size() <= 3 || omitted;
            if (groups.front() < 1 || groups.front() > 3)
                return false;
            for (qsizetype g = 1; g < groups.size(); ++g)
                if (groups[g] != 3)
                    return false;
            return true;
        }();
        if (!wellGrouped) {
            fail(why, QStringLiteral("thousands separators misplaced"));
            return std::nullopt;
        }
    }

    // A scientific number is held to the plain rule even in the currency form, so it must carry no
    // currency symbol.
    if (form != Form::Currency || value.scientific) {
        if (!suffix.isEmpty() || !(prefix.isEmpty() || isMinus(prefix, reader.minus()))) {
            fail(why, QStringLiteral("text around the number"));
            return std::nullopt;
        }
        // Only a minus can be in the prefix by now. The sign is kept for zero too, so "-0" reads
        // as negative and a caller can tell it from "0".
        value.negative = !prefix.isEmpty();
        return value;
    }
    // The whole surroundings are compared, not just a minus, because a locale may mark a negative
    // amount by its pattern. The positive pattern is tried first, so it wins if the two are the
    // same.
    const QString skeleton = prefix + QStringLiteral("#") + suffix;
    if (skeleton == currencySkeleton(locale, false)) {
        value.negative = false;
    } else if (skeleton == currencySkeleton(locale, true)) {
        value.negative = true;
    } else {
        fail(why, QStringLiteral("not the locale's currency pattern: %1").arg(skeleton));
        return std::nullopt;
    }
    return value;
}

std::string describe(const Value& value)
{
    // For messages: digits 12345 with exponent 4 give "0.12345E4". A negative zero gives "-0",
    // which keeps a wrong sign visible.
    std::string text = value.negative ? "-" : "";
    if (value.digits.empty())
        return text + "0";
    text += "0." + value.digits + "E" + std::to_string(value.exponent);
    return text;
}

} // namespace shown
