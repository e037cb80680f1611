#pragma once

#include "host/host.hpp"
#include "link/link_reporter.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Sends every WorkingImage byte that differs from DeviceImage to the device, one
// acknowledged write at a time, in ascending order, reporting each through `reporter`.
// No device fault ends the program: each counts as a missing acknowledgement. Leaves
// the port open.
void UpdateDevice(ProgramState& state, Host& host, LinkReporter& reporter);

}  // namespace vardek
