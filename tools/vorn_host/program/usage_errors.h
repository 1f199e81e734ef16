// Why CLI11 refused a command line, said in this program's words and
// language, kind by kind, naming the argument as the user wrote it; and
// which command's help the refusal points to.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace vorn_host {

// The reason for the refusal of args (as given, in order) by app.
std::string usageReason(const CLI::ParseError& error, CLI::App& app,
                        const std::vector<std::string>& args);

// The command whose help a usage error points to: the one CLI11 took, else
// the first word that names one; empty for the program's own help.
std::string commandOfLine(CLI::App& app, const std::vector<std::string>& args);

}  // namespace vorn_host
