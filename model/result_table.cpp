#include "model/result_table.h"

#include "model/items.h"

#include <algorithm>
#include <initializer_list>

namespace model {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What may stand around a currency symbol in a locale's pattern: blanks (a space, a no-break
// space, a narrow no-break space) and the marks that keep a right-to-left symbol in its place.
constexpr std::string_view kAroundSymbol[] = {" ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x8F", "\xE2\x80\x8E",
                                              "\xD8\x9C"};

std::string trimmedSymbol(std::string text)
{
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (const std::string_view mark : kAroundSymbol) {
            if (startsWith(text, mark)) {
                text.erase(0, mark.size());
                trimmed = true;
            }
            if (endsWith(text, mark)) {
                text.erase(text.size() - mark.size());
                trimmed = true;
            }
        }
    }
    return text;
}

// A figure's page text is its number and its unit, or empty: the number alone.
std::string numberOf(const std::string& shown, const std::string& unit)
{
    const std::string suffix = " " + unit;
    if (shown.size() > suffix.size() && endsWith(shown, suffix))
        return shown.substr(0, shown.size() - suffix.size());
    return shown;
}

struct PlainCell {
    std::string value;
    std::string unit;
};

// A copy's page text, a number with the unit written after it ("10.00 % dry"), split before the
// first of the units it ends with.
PlainCell splitUnit(const std::string& shown, const std::array<const char*, 2>& units)
{
    for (const char* unit : units) {
        if (!unit)
            continue;
        const std::string suffix = std::string(" ") + unit;
        if (shown.size() > suffix.size() && endsWith(shown, suffix))
            return {shown.substr(0, shown.size() - suffix.size()), unit};
    }
    return {shown, {}};
}

// An amount as the format writes money, split into its number (a negative one with the minus sign
// instead of the negative pattern's marks) and the currency symbol. A text in neither pattern (empty,
// or a value so large that it is written without a symbol) stays whole.
PlainCell splitCurrency(const std::string& shown, const NumberFormat& format)
{
    const auto digitsIn = [&](const CurrencyForm& form) -> std::optional<std::string> {
        if (shown.size() <= form.prefix.size() + form.suffix.size() || !startsWith(shown, form.prefix) ||
            !endsWith(shown, form.suffix))
            return std::nullopt;
        std::string digits = shown.substr(form.prefix.size(), shown.size() - form.prefix.size() - form.suffix.size());
        if (!readsAsNumber(digits, format))
            return std::nullopt;
        return digits;
    };
    const std::string symbol = trimmedSymbol(format.positiveCurrency.prefix + format.positiveCurrency.suffix);
    // The negative pattern first: it may hold the positive one ("-5 €" around "5 €").
    if (const auto digits = digitsIn(format.negativeCurrency))
        return {format.symbols.minusSign + *digits, symbol};
    if (const auto digits = digitsIn(format.positiveCurrency))
        return {*digits, symbol};
    return {shown, {}};
}

// A page's texts as its results came from them: what the page's calculation last read and wrote,
// and its results that the run did not write empty; before the first run, the texts as they stand.
class PageView {
public:
    PageView(const Calculator& calculator, Page page)
        : c(calculator)
        , m_run(calculator.lastRun(calculationOf(page)))
    {
        for (const ValueRow& row : readingValues())
            if (row.page == page && row.text && (row.keepsExact() || row.form == ValueForm::Figure))
                m_results.push_back(*row.text);
    }

    std::string text(Text text) const
    {
        if (m_run) {
            if (const std::string* written = m_run->written(text))
                return *written;
            if (const std::string* read = m_run->read(text))
                return *read;
            if (std::find(m_results.begin(), m_results.end(), text) != m_results.end())
                return {};
        }
        return c.text(text);
    }

    const Selection& selection(Choice choice) const
    {
        if (m_run) {
            if (const Selection* read = m_run->read(choice))
                return *read;
        }
        return c.selection(choice);
    }

    // Whether the combustion air the efficiency took differs from the air its curves are fitted for.
    bool airTemperatureSet() const
    {
        for (const calc::TemperatureUnit unit : {calc::TemperatureUnit::DegreesF, calc::TemperatureUnit::DegreesC}) {
            if (text(Text::AirTemperatureUnit) == items::temperatureUnitText(unit))
                return !isDefaultAirTemperature(text(Text::CombustionAirTemperature), unit, c.format());
        }
        return c.airTemperatureSet();
    }

private:
    const Calculator& c;
    const CalculationRecord* m_run;
    std::vector<Text> m_results;
};

// The fields the calculation's last run read that hold another text now, named as a note names
// them, each once: "Percent Oxygen", "Flue Gas Temperature (Efficiency page)".
std::string changedFields(const Calculator& c, Calculation calculation, Page page)
{
    std::vector<std::string> names;
    const auto name = [&](const char* caption, Page on) {
        if (!caption)
            return;
        std::string named = caption;
        if (on != page)
            named += std::string(" (") + pageName(on) + " page)";
        if (std::find(names.begin(), names.end(), named) == names.end())
            names.push_back(named);
    };
    for (const Text text : c.textsChangedSince(calculation)) {
        // The gases and their reference stand on the emissions' rows alone: the pages' notes read as
        // they always have.
        if (page != Page::Emissions && !onCalculatorPages(text))
            continue;
        name(captionOf(text), pageOf(text));
    }
    for (const Choice choice : c.choicesChangedSince(calculation))
        name(captionOf(choice), pageOf(choice));
    std::string list;
    for (const std::string& named : names)
        list += (list.empty() ? "" : ", ") + named;
    return list;
}

// The rows of the values of one page, as its view shows them.
class PageWriter {
public:
    PageWriter(const Calculator& calculator, Page page, std::vector<TableRow>& rows)
        : c(calculator)
        , m_page(page)
        , m_view(calculator, page)
        , m_rows(rows)
    {
    }

    void write(const ValueRow& value)
    {
        if (!shown(value))
            return;
        const std::string item = value.captionFollowsCurrency ? c.priceCaption() : value.caption;
        const std::string unit = unitOf(value);
        const std::string text = value.text ? m_view.text(*value.text) : std::string();
        switch (value.form) {
        case ValueForm::Setting: {
            const std::string setting = value.value == Value::Units ? unitsCaption(c.units()) : c.currency()->code;
            add(value, item, setting, {}, RowKind::Input, {setting, {}});
            break;
        }
        case ValueForm::Selection: {
            const std::string& shown = m_view.selection(*value.choice).shown;
            add(value, item, shown, {}, RowKind::Input, {shown, {}});
            break;
        }
        case ValueForm::Input:
            add(value, item, text, unit, RowKind::Input, {text, unit});
            break;
        case ValueForm::Result: {
            // An emission that is no number ("Not applicable", "None") has no unit to stand beside it.
            const bool unitless = value.shown == Shown::Emissions && !readsAsNumber(text, c.format());
            const std::string beside = unitless ? std::string() : unit;
            add(value, item, text, beside, RowKind::Result, {text, beside});
            break;
        }
        case ValueForm::Money:
            add(value, item, text, {}, RowKind::Result, splitCurrency(text, c.format()));
            break;
        case ValueForm::MoneyCopy:
            add(value, item, text, {}, RowKind::Copy, splitCurrency(text, c.format()));
            break;
        case ValueForm::Copy:
            add(value, item, text, {}, RowKind::Copy, splitUnit(text, value.unitsAfter));
            break;
        case ValueForm::CopyBeside:
            add(value, item, text, unit, RowKind::Copy, {text, unit});
            break;
        case ValueForm::Figure: {
            const std::string number = numberOf(text, unit);
            add(value, item, number, unit, RowKind::Figure, {number, unit});
            break;
        }
        }
    }

    // The page's note of the fields changed since its calculation ran, when there are any.
    void changesSince()
    {
        const std::string changed = changedFields(c, calculationOf(m_page), m_page);
        if (!changed.empty())
            m_rows.push_back({m_page,
                              "changedSince",
                              "Changed Since Calculated",
                              changed,
                              {},
                              RowKind::Note,
                              std::nullopt,
                              changed,
                              {}});
    }

private:
    bool shown(const ValueRow& value) const
    {
        switch (value.shown) {
        case Shown::Always:
            return true;
        case Shown::AirTemperatureSet:
            return m_view.airTemperatureSet();
        case Shown::MetricUnits:
            return c.units().metric();
        case Shown::CurrencyChosen:
            return c.currency() != nullptr;
        case Shown::BasisSaid:
            return c.sayBasis || c.emissionsReported();
        case Shown::Emissions:
            return c.emissionsReported() && !m_view.text(*value.text).empty();
        case Shown::AirFreeShown:
            break;
        }
        return c.airFreeShown(*value.besideEfficiency);
    }

    std::string unitOf(const ValueRow& value) const
    {
        if (value.unit.fixed)
            return value.unit.fixed;
        if (value.unit.choice)
            return m_view.selection(*value.unit.choice).shown;
        if (value.unit.text)
            return m_view.text(*value.unit.text);
        return {};
    }

    void add(const ValueRow& value, const std::string& item, const std::string& shown, const std::string& unit,
             RowKind kind, PlainCell plain)
    {
        m_rows.push_back(
            {m_page, value.key, item, shown, unit, kind, value.text, std::move(plain.value), std::move(plain.unit)});
    }

    const Calculator& c;
    Page m_page;
    PageView m_view;
    std::vector<TableRow>& m_rows;
};

} // namespace

std::string TableRow::shownValue() const
{
    return kind == RowKind::Figure && !value.empty() ? value + " " + unit : value;
}

std::string TableRow::unitBeside() const
{
    return kind == RowKind::Figure ? std::string() : unit;
}

bool readsAsNumber(std::string_view text, const NumberFormat& format)
{
    std::string digits(text);
    const std::string& group = format.symbols.groupSeparator;
    if (!group.empty()) {
        for (auto at = digits.find(group); at != std::string::npos; at = digits.find(group, at))
            digits.erase(at, group.size());
    }
    try {
        format.read(digits);
        return true;
    } catch (const NumberTextError&) {
        return false;
    }
}

std::string inertCell(std::string_view cell, const NumberFormat& format)
{
    if (cell.empty() || std::string_view("=+-@").find(cell.front()) == std::string_view::npos ||
        readsAsNumber(cell, format))
        return std::string(cell);
    std::string inert;
    inert.reserve(cell.size() + 1);
    inert += '\'';
    inert += cell;
    return inert;
}

std::vector<TableRow> resultTable(const Calculator& calculator)
{
    std::vector<TableRow> rows;
    for (const Page page : {Page::Efficiency, Page::FuelCost, Page::WhatIf, Page::Emissions}) {
        PageWriter writer(calculator, page, rows);
        for (const ValueRow& value : readingValues())
            if (value.page == page)
                writer.write(value);
        if (page != Page::Emissions || calculator.emissionsReported())
            writer.changesSince();
    }
    return rows;
}

} // namespace model
