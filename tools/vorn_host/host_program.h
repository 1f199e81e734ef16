// vorn-host as a function: the whole program, from the command line to the
// exit status, writing to the given streams. main() only forwards to it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorn_host {

// args are the words after the program name.
int runHostProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void printHelp(std::ostream& out);

}  // namespace vorn_host
