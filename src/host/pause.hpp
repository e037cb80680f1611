#pragma once

#include "host/host.hpp"

namespace vardek {

// The number of 18.2 Hz ticks in `seconds`: 18 per second plus one per five seconds,
// the fifth rounded half to even (2 seconds are 36 ticks).
int PauseTicks(int seconds);

// Waits `seconds` seconds. A key pressed while it waits ends it at once and stays in
// the keyboard buffer; keys typed before it began do not end it.
void Pause(Host& host, int seconds);

// Seconds on the host's monotonic clock, for timeouts.
double ClockSeconds(Host& host);

}  // namespace vardek
