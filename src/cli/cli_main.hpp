#pragma once

#include <cstdio>

#include "cli/cli_options.hpp"
#include "cli/device_environment.hpp"
#include "cli/progress.hpp"

namespace vardek {

// Runs one command of the command-line mode, then flushes and closes stdout; the result
// is the exit status. Failures are reported on stderr as "vardek: ...".
int RunCommand(const CliRequest& request);

// The command's `status` once `out`, its stdout, is closed. Every write was flushed and
// checked; what closing can still find (a file system that reports at close) is told on
// `err` and fails a result that claimed success or differences (0 or 3 become 1). A
// failure a write met has been told already.
int CloseOutput(int status, std::FILE* out, const ProgressSink& err);

// A device command (read, diff, write, ports) on `environment`, the failure that ends it
// reported on environment.err as "vardek: ..."; the result is the exit status.
int RunDeviceCommand(const CliRequest& request, DeviceEnvironment& environment);

// A command on files alone (show, set, diff FILE OTHER), saving on `files`, the failure
// that ends it reported on stderr; the result is the exit status.
int RunFileCommand(const CliRequest& request, FileSystem& files);

}  // namespace vardek
