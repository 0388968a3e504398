#pragma once

#include "model/calculator.h"
#include "model/reading_values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class RowKind {
    Input,  // a field or selector the user sets
    Result, // what a calculation wrote
    Figure, // a figure beside an efficiency; empty when it could not be worked out
    Copy,   // a page's copy of another page's result or input, as it shows it
    Note,   // the fields changed since the page's results were calculated; no unit
};

// One input or result of the calculator with its unit.
struct TableRow {
    Page page;
    const char* key;   // a stable name: "flueGasTemperature", "annualFuelSavings"
    std::string item;  // its caption: "Flue Gas Temperature", "Annual Fuel Savings"
    std::string value; // the text as shown, without a unit the page writes into it
    std::string unit;  // the unit beside it or, for a figure, in its text
    RowKind kind;
    std::optional<Text> source; // the text it is read from; none for a selection
    // The number text alone and every unit of the row apart from it, for tables whose value column a
    // spreadsheet reads as numbers: "671,418" and "$", "10.00" and "% dry". A text that is no
    // number ("Natural Gas") is the value as it is.
    std::string plainValue;
    std::string plainUnit;

    // The value as the page shows it, and the unit the page shows beside it: a figure's page text
    // carries its unit ("12.3 %"), every other row's unit stands beside its value.
    std::string shownValue() const;
    std::string unitBeside() const;
};

// Every input and result of the three pages, as the table of a reading's values (model/reading_values.h)
// lists them, each when it shows: the air-free figure only while it shows, with the combustibles in
// ppm; the units and the currency only when they are other than the defaults.
//
// Each page's rows hold its results with the inputs they came from: once the page's calculation has
// run, its inputs as that run read them and its results as it wrote them (a result it did not write
// is empty, as it did not come from those inputs); before that, the texts as they stand. When a field
// the run read holds another text now, a Note row ends the page's rows and names the fields, those
// of another page with that page's name: "Percent Oxygen, Flue Gas Temperature (Efficiency page)".
std::vector<TableRow> resultTable(const Calculator& calculator);

// Whether a text is a number as the format writes it, group signs and all ("-66,709", "1.234,5").
bool readsAsNumber(std::string_view text, const NumberFormat& format);

// A cell of a table as a spreadsheet takes it without running it: a text that starts with "=", "+",
// "-" or "@" and is not a number gets a leading apostrophe, which spreadsheets read as "text".
std::string inertCell(std::string_view cell, const NumberFormat& format);

} // namespace model
