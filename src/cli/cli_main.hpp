#pragma once

#include "cli/cli_options.hpp"

namespace vardek {

// Runs one command of the command-line mode, then flushes and closes stdout; the result
// is the exit status. Failures are reported on stderr as "vardek: ...".
int RunCommand(const CliRequest& request);

}  // namespace vardek
