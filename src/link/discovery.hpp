#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Probes COM1 and then COM2 and sets DevicePort (0, 1 or 2), printing the search in the
// scrolling region.
void FindDevice(ProgramState& state, Host& host);

}  // namespace vardek
