#include "vardek-sim/device_clock.hpp"

namespace vardek {

DeviceClock::DeviceClock(Clock::time_point start, bool paced)
    : start_(start), speed_up_(paced ? 1 : kSpeedUp) {}

Instant DeviceClock::Now() const {
  return std::chrono::duration_cast<Instant>(Clock::now() - start_) * speed_up_;
}

DeviceClock::Clock::time_point DeviceClock::RealTime(Instant device_time) const {
  // Rounded up, so that the instant has come when the real time is reached.
  const Instant real = (device_time + Instant(speed_up_ - 1)) / speed_up_;
  return start_ + std::chrono::duration_cast<Clock::duration>(real);
}

SimDeviceOptions DeviceClock::ForModel(SimDeviceOptions options) const {
  options.paced = true;
  options.answer_delay *= speed_up_;
  options.ack_delay *= speed_up_;
  return options;
}

}  // namespace vardek
