#pragma once

#include <span>
#include <string_view>

namespace vardek {

// Runs the command-line mode on the arguments after the program's name (the first
// operand is a command); the result is the exit status.
int RunCommandLine(std::span<const std::string_view> arguments);

}  // namespace vardek
