#include "vardek-sim/poll_timeout.hpp"

#include <algorithm>
#include <chrono>

namespace vardek {

std::optional<timespec> PollTimeout(std::optional<Instant> next_event, const DeviceClock& clock) {
  if (!next_event) return std::nullopt;
  const auto left = std::max(DeviceClock::Clock::duration::zero(),
                             clock.RealTime(*next_event) - DeviceClock::Clock::now());
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                  static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace vardek
