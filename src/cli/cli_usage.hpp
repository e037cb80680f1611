#pragma once

#include <string>

#include "options/program_options.hpp"

namespace vardek {

// The commands in brief, for the end of "vardek --help".
std::string CommandsOverview();
// "vardek COMMAND --help".
std::string CommandUsage(CliCommand command);

}  // namespace vardek
