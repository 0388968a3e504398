#include "cli/output.h"

#include "text/json.h"

#include <algorithm>
#include <cstdio>

namespace cli {

std::string forTerminal(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            out += text::hexEscape(u);
        else
            out += c;
    }
    return out;
}

void say(std::string_view message)
{
    const std::string line = std::string(kProgram) + ": " + forTerminal(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

namespace {

// The columns a caption takes on a terminal: its characters, so that "Fuel Cost (€)" lines up.
std::size_t columnsOf(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void printResult(const cli::Printout& result, bool json)
{
    if (json) {
        std::string out = "{";
        bool first = true;
        const auto member = [&](const std::string& key, const std::string& value) {
            out += first ? "\n  " : ",\n  ";
            first = false;
            out += text::jsonString(key) + ": " + text::jsonString(value);
        };
        for (const model::TableRow& row : result.rows) {
            member(row.key, row.value);
            if (!row.unit.empty())
                member(std::string(row.key) + "Unit", row.unit);
        }
        if (result.error)
            member("error", *result.error);
        out += "\n}\n";
        std::fputs(out.c_str(), stdout);
        return;
    }
    std::size_t width = 0;
    for (const model::TableRow& row : result.rows)
        width = std::max(width, columnsOf(row.item));
    for (const model::TableRow& row : result.rows) {
        const std::string caption = row.item;
        std::string line = caption + ":" + std::string(width + 2 - columnsOf(caption), ' ') + row.value;
        if (!row.unit.empty())
            line += " " + row.unit;
        std::puts(line.c_str());
    }
}

void printNotes(const cli::Printout& result)
{
    for (const model::CheckNote& note : result.notes) {
        const char* why = note.outcome == model::CheckOutcome::Defaulted       ? "the default for an empty field"
                          : note.outcome == model::CheckOutcome::RaisedToLower ? "the lower bound"
                          : note.outcome == model::CheckOutcome::Converted     ? "converted"
                                                                               : "the upper bound";
        say("note: " + note.caption + " '" + note.typed + "' replaced by " + note.now + ", " + why);
    }
}

} // namespace cli
