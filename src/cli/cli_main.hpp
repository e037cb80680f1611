#pragma once

#include <span>
#include <string_view>

#include "cli/cli_options.hpp"
#include "cli/device_environment.hpp"

namespace vardek {

// Runs the command-line mode on the arguments after the program's name (the first
// operand is a command); the result is the exit status.
int RunCommandLine(std::span<const std::string_view> arguments);

// A device command (read, diff, write, ports) on `environment`, the failure that ends it
// reported on environment.err as "vardek: ..."; the result is the exit status.
int RunDeviceCommand(const CliRequest& request, DeviceEnvironment& environment);

}  // namespace vardek
