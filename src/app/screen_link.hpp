#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The interactive program's device link: the link's steps reported through
// ScreenReporter.

// The search, printed in the scrolling region.
void FindDevice(ProgramState& state, Host& host);
// The read-out, printed in the scrolling region.
void ReadDeviceImage(ProgramState& state, Host& host);
// The update, reported on rows 20 to 22.
void UpdateDevice(ProgramState& state, Host& host);

}  // namespace vardek
