#pragma once

#include "model/calculator.h"

#include <optional>
#include <string>
#include <vector>

namespace model {

enum class Page { Efficiency, FuelCost, WhatIf };

// The page's name as a report writes it: "Efficiency", "Fuel Cost", "What If".
const char* pageName(Page page);

enum class RowKind {
    Input,  // a field or selector the user sets
    Result, // what a calculation wrote
    Figure, // a figure beside an efficiency; empty when it could not be worked out
    Copy,   // a page's copy of another page's result or input, as it shows it
};

// One input or result of the calculator with its unit.
struct TableRow {
    Page page;
    const char* key;   // a stable name: "flueGasTemperature", "annualFuelSavings"
    const char* item;  // its caption: "Flue Gas Temperature", "Annual Fuel Savings"
    std::string value; // the text as shown, without a unit the page writes into it
    std::string unit;  // the unit beside it or, for a figure, in its text
    RowKind kind;
    std::optional<Text> source; // the text it is read from; none for a selection

    // The value as the page shows it, and the unit the page shows beside it: a figure's page text
    // carries its unit ("12.3 %"), every other row's unit stands beside its value.
    std::string shownValue() const;
    std::string unitBeside() const;
};

// Every input and result of the three pages, page by page, each figure right after the efficiency
// it belongs to. The air-free figure is a row only while it shows, with the combustibles in ppm.
std::vector<TableRow> resultTable(const Calculator& calculator);

} // namespace model
