#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Sends every WorkingImage byte that differs from DeviceImage to the device, one
// acknowledged write at a time, reporting on rows 20 to 22. Leaves the port open.
void UpdateDevice(ProgramState& state, Host& host);

}  // namespace vardek
