#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// After the form: the image is rebuilt from the fields and shown, the function keys are
// armed, and the program idles, running due key actions, until F10 has set EndFlag;
// then the final screen.
void RunClosingPhase(ProgramState& state, Host& host);

}  // namespace vardek
