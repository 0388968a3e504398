#pragma once

// What the command line prints: its messages on standard error, and a flow's result as the window's
// texts, plain or as JSON.

#include "cli/run.h"

#include <string>
#include <string_view>

namespace cli {

inline const char* const kProgram = "veltrix-calc";

// A message fit for a terminal: control characters from a log (an escape sequence, a NUL) shown as
// \x1b and the like, so that they neither act on the terminal nor cut the message.
std::string forTerminal(std::string_view text);

// "veltrix-calc: " and the message on standard error, on a line of its own.
void say(std::string_view message);

// The settled rows as "Caption:  value unit" lines, or with `json` as one JSON object of strings
// (a row's unit as "<key>Unit", the error as "error").
void printResult(const Printout& result, bool json);

// A field whose text a check replaced, said on standard error.
void printNotes(const Printout& result);

} // namespace cli
