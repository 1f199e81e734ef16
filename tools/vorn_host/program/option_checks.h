// The checks of vorn-host's option values (CLI11 validators): each refuses
// a value in our words, and leaves no text in the help's value names.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace vorn_host {

// The card types' names and numbers, as the help and a refusal show them.
std::string cardTypeChoices();

CLI::Validator cardTypeValidator();
CLI::Validator blockDataValidator();
// A whole number from low to high; INT_MAX as high: no upper bound.
CLI::Validator range(int low, int high);
CLI::Validator speedValidator();
CLI::Validator languageValidator();

}  // namespace vorn_host
