#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// F1: saves DEK.VAR, reporting on screen row 20 (the progress line, or the failure in
// bright white on red), pauses two seconds and blanks the row in 7 on 0. A failed save
// leaves the old file as it was; the program goes on. A signal that came during the save
// throws TerminationRequested once the file is whole (old or new).
void SaveParameterFileOnScreen(ProgramState& state, Host& host);

}  // namespace vardek
