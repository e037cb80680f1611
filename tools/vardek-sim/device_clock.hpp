#pragma once

#include <chrono>

#include "host/instant.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek {

// The device model's time on the real steady clock, counted from the simulator's start.
//
// The model always times every byte it sends, and the simulator hands its bytes over
// one instant at a time, so an answer of any length (a flood included) passes without
// loss through the 512-byte buffer the model delivers into. With --pace the model's
// clock is the real one: 2400 baud. Without it, the model's clock runs kSpeedUp times
// faster than the real one, so a byte takes about 4 microseconds, and the model's
// answer and acknowledgement delays are scaled up by the same factor so that they still
// last what they say in real time.
class DeviceClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kSpeedUp = 1000;

  DeviceClock(Clock::time_point start, bool paced);

  Instant Now() const;
  // The real time at which the model's instant comes.
  Clock::time_point RealTime(Instant device_time) const;
  // The options as the model must be given them on this clock.
  SimDeviceOptions ForModel(SimDeviceOptions options) const;

 private:
  Clock::time_point start_;
  int speed_up_;
};

}  // namespace vardek
