#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The whole run: start-up, the form, the closing phase, and the final screen. Returns
// the exit status (0 after F10). Fatal errors leave as FatalError.
int RunProgram(ProgramState& state, Host& host);

}  // namespace vardek
