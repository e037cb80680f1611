#pragma once

#include <chrono>

namespace vardek {

// A point on the host's monotonic clock (virtual in the simulated host), counted
// from an arbitrary start. Monotonic, so no wait ever meets a midnight wrap.
using Instant = std::chrono::nanoseconds;

// Now on the real hosts' clock, the system's monotonic one.
inline Instant SteadyNow() {
  return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

// One tick of the PC's 18.2 Hz timer.
inline constexpr Instant kTick{54'945'055};

}  // namespace vardek
