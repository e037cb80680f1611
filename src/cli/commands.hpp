#pragma once

#include "cli/cli_options.hpp"

namespace vardek {

// Each command of the command-line mode; the exit status is the result. Failures that
// end a command early are thrown as CliFailure.
int RunRead(const CliRequest& request);
// FILE against the device, or against OTHER (RunFileDiff).
int RunDiff(const CliRequest& request);
int RunFileDiff(const CliRequest& request);
int RunWrite(const CliRequest& request);
int RunShow(const CliRequest& request);
int RunSet(const CliRequest& request);
int RunPorts(const CliRequest& request);

}  // namespace vardek
