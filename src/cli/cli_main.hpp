#pragma once

#include "cli/cli_options.hpp"
#include "cli/device_environment.hpp"

namespace vardek {

// Runs one command of the command-line mode, then flushes and closes stdout; the result
// is the exit status. Failures are reported on stderr as "vardek: ...".
int RunCommand(const CliRequest& request);

// A device command (read, diff, write, ports) on `environment`, the failure that ends it
// reported on environment.err as "vardek: ..."; the result is the exit status.
int RunDeviceCommand(const CliRequest& request, DeviceEnvironment& environment);

// A command on files alone (show, set, diff FILE OTHER), saving on `files`, the failure
// that ends it reported on stderr; the result is the exit status.
int RunFileCommand(const CliRequest& request, FileSystem& files);

}  // namespace vardek
