#include "cli/arguments.h"

#include "model/units.h"

namespace cli {

namespace {

const std::vector<std::string> kFlagNames = {"--json", "--no-progress", "--flue-gas",     "--emissions",
                                             "--help", "--version",     "--one-line-rows"};

} // namespace

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const auto& n : names)
        if (n == name)
            return true;
    return false;
}

Arguments parseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--") {
            for (++i; i < argc; ++i)
                args.positional.emplace_back(argv[i]);
            break;
        }
        if (word.size() > 1 && word[0] == '-' && word != "-") {
            if (contains(kFlagNames, word)) {
                args.flags.push_back(word);
                continue;
            }
            std::string value;
            const auto equals = word.find('=');
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
                word.resize(equals);
            } else {
                if (i + 1 >= argc)
                    throw UsageError("option " + word + " needs a value");
                value = argv[++i];
            }
            if (args.values.count(word))
                throw UsageError("option " + word + " is given twice");
            args.values[word] = value;
            continue;
        }
        if (args.command.empty())
            args.command = word;
        else
            args.positional.push_back(word);
    }
    return args;
}

std::string textOption(const Arguments& args, const std::string& name, const std::string& fallback)
{
    const auto found = args.values.find(name);
    return found == args.values.end() ? fallback : found->second;
}

std::string requiredOption(const Arguments& args, const std::string& name)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        throw UsageError(args.command + " needs " + name);
    return found->second;
}

std::optional<std::string> givenText(const Arguments& args, const std::string& name)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return std::nullopt;
    return found->second;
}

std::size_t positiveCount(const Arguments& args, const std::string& name, std::size_t fallback)
{
    const auto found = args.values.find(name);
    if (found == args.values.end())
        return fallback;
    const std::string& text = found->second;
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(text) == 0)
        throw UsageError(name + " needs a whole number above 0, not '" + text + "'");
    return static_cast<std::size_t>(std::stoull(text));
}

cli::Settings settingsOf(const Arguments& args)
{
    cli::Settings settings;
    if (const auto units = givenText(args, "--units")) {
        const auto parsed = model::parseUnits(*units);
        if (!parsed)
            throw UsageError("'" + *units + "' is not a choice of --units (" + model::unitsNames() + ")");
        settings.units = *parsed;
    }
    if (const auto code = givenText(args, "--currency")) {
        settings.currency = model::findCurrency(*code);
        if (!settings.currency)
            throw UsageError("'" + *code + "' is not a choice of --currency (" + model::currencyCodes() + ")");
    }
    return settings;
}

} // namespace cli
