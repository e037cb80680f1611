#pragma once

#include <string>

#include "options/port_options.hpp"
#include "options/program_options.hpp"

namespace vardek {

// What the command line asks for; its port paths resolve with ResolvePortPaths.
struct CommandLine : PortOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  // For kUsageError: what was wrong, in Italian.
  std::string error;
};

// The interactive program's reading of the arguments (which name no command). A usage
// error wins, whatever else is given; otherwise --help wins over --version, and a
// repeated --com1 or --com2 takes the last path.
CommandLine ParseCommandLine(const ProgramArguments& arguments);

// The text of --help.
std::string UsageText();

}  // namespace vardek
