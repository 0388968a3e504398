// veltrix-calc: the calculator's efficiency, fuel cost and what-if flows on the command line, and
// the efficiency of a whole analyzer log in batch. Standard C++ on the calculation core alone. This
// file reads the command line and hands it to its command (cli/command.h).
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/command.h"
#include "cli/output.h"

#include "model/number_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#ifndef VELTRIX_VERSION
#define VELTRIX_VERSION "unknown"
#endif

namespace {

using namespace cli;

// What --version says after the version: the command line is built on the calculator model alone,
// so no Qt library and no font of the window program comes with it.
const char* const kLicences = R"text(Copyright 2026 Korvex. All rights reserved.

veltrix-calc uses no Qt library and no font: it is built on the C and C++
standard libraries of the system alone (the GNU C Library, LGPL-2.1-or-later;
the GNU C++ Library, GPL-3.0-or-later with the GCC Runtime Library Exception).
The Qt libraries and fonts of the window program, with their licences, are
listed by veltrix-efficiency --version.
)text";

const char* const kIntro =
    R"help(Each command prints the texts the calculator window shows for the same inputs, with the same
rounding and messages. Every reading is bounded as the window bounds a field when it is left; a
bounded value is said on standard error.

)help";
const char* const kExitStatus = R"help(
Exit status: 0 success; 1 a calculation error (in batch: at least one row failed; in store: a row
failed or the store could not be used); 2 a usage error.
)help";

const Command* const kCommands[] = {&flowCommands(), &batchCommand(), &storeCommand()};

void printHelp()
{
    std::string help = "Usage:\n";
    for (const Command* command : kCommands)
        help += command->synopsis;
    help += "  veltrix-calc --help | --version\n\n";
    help += kIntro;
    for (const Command* command : kCommands)
        help += command->options;
    for (const Command* command : kCommands)
        help += command->notes;
    help += kExitStatus;
    std::fputs(help.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(batchColumnsHelp(), stdout);
    std::fputs("\n", stdout);
}

const Command* commandNamed(const std::string& name)
{
    for (const Command* command : kCommands)
        if (contains(command->names, name))
            return command;
    return nullptr;
}

int run(int argc, char** argv)
{
    const Arguments args = parseArguments(argc, argv);
    if (args.flag("--help")) {
        printHelp();
        return kSuccess;
    }
    if (args.flag("--version")) {
        std::printf("%s %s\n", kProgram, VELTRIX_VERSION);
        std::fputs(kLicences, stdout);
        return kSuccess;
    }
    if (args.command.empty())
        throw UsageError("no command given");
    const Command* command = commandNamed(args.command);
    if (!command)
        throw UsageError("unknown command '" + args.command + "'");
    if (const char* why = command->unavailable ? command->unavailable() : nullptr)
        throw UsageError(why);
    std::vector<std::string> allowed = command->optionsOf(args.command);
    allowed.push_back("--locale");
    for (const auto& [name, value] : args.values) {
        if (!contains(allowed, name))
            throw UsageError("option " + name + " does not belong to " + args.command);
    }
    if (command->checkFlags)
        command->checkFlags(args);
    const std::string localeName = textOption(args, "--locale", "C");
    const model::NumberFormat* format = model::findNamedFormat(localeName);
    if (!format)
        throw UsageError("unknown locale '" + localeName + "' (known: C, en_US, en_GB, de_DE, fr_FR)");
    return command->run(args, *format);
}

} // namespace

int main(int argc, char** argv)
{
    int status = kSuccess;
    try {
        status = run(argc, argv);
    } catch (const UsageError& error) {
        say(error.what());
        std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
        return kUsageError;
    } catch (const std::exception& error) {
        say(error.what());
        return kCalculationError;
    }
    // What a command printed last (a flow's result, an import's summary) has reached its reader, or
    // the run did not succeed.
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == kSuccess) {
        say(std::string("cannot write standard output: ") + (errno ? std::strerror(errno) : "write error"));
        return kCalculationError;
    }
    return status;
}
