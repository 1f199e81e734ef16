// The text printer's words for what a result holds, and its longer lines,
// each made from one result.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// Of a read's fields, the identity card's are labelled; the rest only when
// they hold something.
constexpr std::size_t kLabelledIdentityFields = 9;

std::string readerTypeName(int type);    // info's reader type
std::string functionName(int function);  // info's enabled function
std::string fieldLabel(std::size_t index);
// The command, with the card type asked for when there is one.
std::string readTitle(const std::string& command, int type);
bool identityAnsweredNumberRead(const CardRead& read);

// replay's closing line, without its line end.
std::string replayLine(const ReplayReport& report);
// doctor --fix: what was changed and written; a problem goes to err.
void writeFixLines(std::ostream& out, std::ostream& err, const ConfigFixSeen& fix);

}  // namespace vorn_host
