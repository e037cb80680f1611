#include "host/pause.hpp"

#include <cmath>

namespace vardek {

int PauseTicks(int seconds) {
  return 18 * seconds + static_cast<int>(std::nearbyint(static_cast<double>(seconds) / 5.0));
}

void Pause(Host& host, int seconds) {
  const Instant deadline = host.Now() + kTick * PauseTicks(seconds);
  const std::uint64_t presses_before = host.Keys().PressCount();
  host.WaitUntil(deadline, [&] { return host.Keys().PressCount() != presses_before; });
}

double ClockSeconds(Host& host) {
  return std::chrono::duration<double>(host.Now()).count();
}

}  // namespace vardek
