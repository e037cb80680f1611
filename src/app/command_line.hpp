#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/port_paths.hpp"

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

// The arguments after the program name. Any argument that is not an option of the
// program is a usage error, whatever else is given; otherwise --help wins over
// --version, and a repeated --com1 or --com2 takes the last path.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The device each of COM1 and COM2 is: the option, else the environment variable
// (VARDEK_COM1, VARDEK_COM2; empty counts as unset), else /dev/ttyS0 and /dev/ttyS1.
PortPaths ResolvePortPaths(const CommandLine& command_line,
                           const std::function<const char*(const char*)>& environment);

// The text of --help.
std::string UsageText();

}  // namespace vardek
