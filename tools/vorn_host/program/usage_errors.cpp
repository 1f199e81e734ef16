// A refused command line in this program's words (program/usage_errors.h).
#include "tools/vorn_host/program/usage_errors.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

bool isOptionWord(const std::string& word) { return word.rfind('-', 0) == 0; }

// Whether any command takes an option of that name.
bool someCommandTakes(CLI::App& app, const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    for (const CLI::App* command : app.get_subcommands({})) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->check_name(name)) return true;
        }
    }
    return false;
}

// An option of a command written before the command: CLI11 sees neither
// where it belongs.
std::string misplacedOption(CLI::App& app, const std::vector<std::string>& args) {
    const auto command = std::find_if(args.begin(), args.end(), [&](const std::string& word) {
        const std::vector<CLI::App*> commands = app.get_subcommands({});
        return std::any_of(commands.begin(), commands.end(),
                           [&](const CLI::App* c) { return c->get_name() == word; });
    });
    for (auto word = args.begin(); word != command; ++word) {
        const std::string name = word->substr(0, word->find('='));
        if (isOptionWord(name) && app.get_option_no_throw(name) == nullptr &&
            someCommandTakes(app, name)) {
            return tr("'{1}' belongs after the command: {2} {3} {1} ...",
                      {name, kProgram, command != args.end() ? *command : tr("<command>")});
        }
    }
    return {};
}

// Every option and argument of the program and of its commands.
std::vector<const CLI::Option*> allOptions(CLI::App& app) {
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* option : app.get_options()) options.push_back(option);
    for (const CLI::App* command : app.get_subcommands({})) {
        for (const CLI::Option* option : command->get_options()) options.push_back(option);
    }
    return options;
}

// A name as CLI11's message gives it, as the user writes it: a switch's
// long name comes bare ("json"), an argument by its name ("data"). Empty
// when it names nothing of this program.
std::string argumentNamed(CLI::App& app, const std::string& name) {
    if (name.empty()) return {};
    const std::vector<const CLI::Option*> options = allOptions(app);
    const auto takes = [&](const std::string& word) {
        return std::any_of(options.begin(), options.end(),
                           [&](const CLI::Option* option) { return option->check_name(word); });
    };
    if (isOptionWord(name)) return takes(name) ? name : std::string();
    if (takes("--" + name)) return "--" + name;
    return takes(name) ? name : std::string();
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The word of CLI11's message that names the argument: its first word
// ("--type is required", "--type: ..."), or its last ("... excludes --watch").
std::string firstWord(const std::string& message) {
    return message.substr(0, message.find_first_of(": "));
}
std::string lastWord(const std::string& message) {
    return message.substr(message.find_last_of(' ') + 1);
}

// CLI11's refusal in this program's words, kind by kind, naming the argument
// as CLI11 reports it. Its own text is English and is shown only for a
// refusal that this program does not know.
std::string parseErrorReason(const CLI::ParseError& error, CLI::App& app) {
    const std::string message = error.what();
    const std::string name = argumentNamed(app, firstWord(message));
    const auto unknown = [&] { return tr("the command line was not understood ({1})", {message}); };
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        return name.empty() ? unknown() : tr("{1} is required", {name});
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (name.empty()) return unknown();
        if (has(message, "flag override")) return tr("{1} is a switch: it takes no value", {name});
        if (has(message, " missing")) return tr("{1} needs a value", {name});
        if (has(message, "At Most")) return tr("{1} is given more than once", {name});
        return tr("{1} is given the wrong number of values", {name});
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        // The reason after the name is this program's own (its validators').
        const std::size_t colon = message.find(": ");
        if (name.empty() || colon == std::string::npos) return unknown();
        return tr("{1}: {2}", {name, message.substr(colon + 2)});
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        // "Could not convert: NAME = VALUE" or "NAME: ..."
        const std::string prefix = "Could not convert: ";
        const std::size_t equals = message.find(" = ");
        if (message.rfind(prefix, 0) == 0 && equals != std::string::npos) {
            const std::string converted =
                argumentNamed(app, message.substr(prefix.size(), equals - prefix.size()));
            if (!converted.empty()) {
                return tr("{1} cannot take '{2}'", {converted, message.substr(equals + 3)});
            }
        }
        return name.empty() ? unknown() : tr("{1} cannot take that value", {name});
    }
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr ||
        dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        const std::string other = argumentNamed(app, lastWord(message));
        if (name.empty() || other.empty()) return unknown();
        if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
            return tr("{1} needs {2}", {name, other});
        }
        return tr("{1} cannot be given with {2}", {name, other});
    }
    return unknown();
}

}  // namespace

// CLI11's reason, said for this program where it knows better: words left
// over are an unknown command, an unknown option, an option given before
// its command, or one that the command does not take.
std::string usageReason(const CLI::ParseError& error, CLI::App& app,
                        const std::vector<std::string>& args) {
    if (std::string misplaced = misplacedOption(app, args); !misplaced.empty()) return misplaced;
    if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr) {
        return parseErrorReason(error, app);
    }
    const std::vector<std::string> extras = app.remaining(true);
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (extras.empty()) return parseErrorReason(error, app);
    const std::string& first = extras.front();
    if (!isOptionWord(first)) {
        if (chosen.empty()) return tr("unknown command '{1}'", {first});
        return tr("'{1}' does not apply to {2}", {joined(extras), chosen.front()->get_name()});
    }
    if (!someCommandTakes(app, first)) return tr("unknown option '{1}'", {first});
    if (chosen.empty()) return tr("'{1}' needs a command that takes it", {joined(extras)});
    const std::string& command = chosen.front()->get_name();
    return tr("'{1}' does not apply to {2}", {joined(extras), command});
}

// The command whose help a usage error points to: the one CLI11 took, else
// the first word that names one; empty for the program's own help.
std::string commandOfLine(CLI::App& app, const std::vector<std::string>& args) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (!chosen.empty()) return chosen.front()->get_name();
    for (const std::string& word : args) {
        if (findCommand(word) != nullptr) return word;
    }
    return {};
}

}  // namespace vorn_host
