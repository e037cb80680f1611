#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/port_paths.hpp"
#include "options/program_options.hpp"

namespace vardek {

// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> com1;
  std::optional<std::string> com2;
  // For kUsageError: what was wrong, in Italian.
  std::string error;
};

// The interactive program's reading of the arguments (which name no command). A usage
// error wins, whatever else is given; otherwise --help wins over --version, and a
// repeated --com1 or --com2 takes the last path.
CommandLine ParseCommandLine(const ProgramArguments& arguments);

// The device each of COM1 and COM2 is: the option, else the environment variable
// (VARDEK_COM1, VARDEK_COM2; empty counts as unset), else /dev/ttyS0 and /dev/ttyS1.
PortPaths ResolvePortPaths(const CommandLine& command_line,
                           const std::function<const char*(const char*)>& environment);

// The text of --help.
std::string UsageText();

}  // namespace vardek
