#pragma once

#include "cli/run.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A command line that cannot be run: said with a pointer to --help, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of a command line: --name value, --name=value, flags and positional arguments.
struct Arguments {
    std::string command;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;

    bool has(const std::string& name) const { return values.count(name) > 0; }
    bool flag(const std::string& name) const
    {
        for (const auto& f : flags)
            if (f == name)
                return true;
        return false;
    }
};

// The words of the command line: the command, then options (--name value, --name=value), the flags
// every command knows (--json, --no-progress, --flue-gas, --emissions, --help, --version) and positional
// arguments; after "--" every word is positional. An option given twice is a usage error.
Arguments parseArguments(int argc, char** argv);

bool contains(const std::vector<std::string>& names, const std::string& name);

template <typename Kind>
Kind kindOption(const Arguments& args, const std::string& name, std::optional<Kind> (*parse)(std::string_view),
                Kind fallback, const char* choices)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return fallback;
    if (const auto kind = parse(found->second))
        return *kind;
    throw UsageError("'" + found->second + "' is not a choice of " + name + " (" + choices + ")");
}

std::string textOption(const Arguments& args, const std::string& name, const std::string& fallback);
// The option's value; a usage error naming the command when it is not given.
std::string requiredOption(const Arguments& args, const std::string& name);
// A text option, or nothing: the field keeps a fresh window's text.
std::optional<std::string> givenText(const Arguments& args, const std::string& name);
// A whole number above 0, the fallback when not given.
std::size_t positiveCount(const Arguments& args, const std::string& name, std::size_t fallback);

inline const char* const kFuelChoices = "Natural Gas, Light Oil, Heavy Oil, Coal";
inline const char* const kTemperatureChoices = "Degrees F, Degrees C";
inline const char* const kCombustiblesChoices = "Percent, PPM";
inline const char* const kOxygenBasisChoices = "Wet, Dry";

// SETTINGS, which the flows and the batch take.
inline const std::vector<std::string> kSettingOptions = {"--units", "--currency"};
// --units and --currency, each the default when left out.
Settings settingsOf(const Arguments& args);

} // namespace cli
