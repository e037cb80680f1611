#pragma once

#include "host/host.hpp"
#include "link/link_reporter.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Probes COM1 and then COM2 and sets DevicePort (0, 1 or 2; the last port that answered),
// reporting the search through `reporter`.
void FindDevice(ProgramState& state, Host& host, LinkReporter& reporter);

// One port of the search: reports the probe's start, probes COM`port` and, when the
// device answers, reports it and sets DevicePort. True when it answered.
bool SearchPort(ProgramState& state, Host& host, int port, LinkReporter& reporter);

// True when the device on COM`port` answered the probe "X" with "Err.". A port that
// cannot be opened is reported as unavailable and counts as absent.
bool ProbePort(ProgramState& state, Host& host, int port, LinkReporter& reporter);

}  // namespace vardek
