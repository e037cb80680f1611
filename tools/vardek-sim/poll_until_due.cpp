#include "vardek-sim/poll_until_due.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

bool PollUntilDue(std::span<pollfd> watched, std::optional<Instant> next_event,
                  const DeviceClock& clock) {
  std::optional<timespec> timeout;
  if (next_event) {
    const auto left = std::max(DeviceClock::Clock::duration::zero(),
                               clock.RealTime(*next_event) - DeviceClock::Clock::now());
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout = timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                       static_cast<long>(nanoseconds % 1'000'000'000)};
  }
  if (ppoll(watched.data(), watched.size(), timeout ? &*timeout : nullptr, nullptr) < 0) {
    if (errno == EINTR) return false;
    throw SystemError("poll");
  }
  return true;
}

}  // namespace vardek
