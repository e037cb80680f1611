#pragma once

#include <span>
#include <string>
#include <string_view>

#include "options/port_options.hpp"

namespace vardek {

// What the command line asks for; its port paths resolve with ResolvePortPaths.
struct CommandLine : PortOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  // For kUsageError: what was wrong, in Italian.
  std::string error;
};

// The arguments after the program name. Any argument that is not an option of the
// program is a usage error, whatever else is given; otherwise --help wins over
// --version, and a repeated --com1 or --com2 takes the last path.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string UsageText();

}  // namespace vardek
