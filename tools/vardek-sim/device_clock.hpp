#pragma once

#include <chrono>

#include "host/instant.hpp"

namespace vardek {

// The device model's time: the real steady clock, counted from the simulator's start.
class DeviceClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DeviceClock(Clock::time_point start) : start_(start) {}

  Instant Now() const { return std::chrono::duration_cast<Instant>(Clock::now() - start_); }
  // The real time at which the model's instant comes.
  Clock::time_point RealTime(Instant device_time) const {
    return start_ + std::chrono::duration_cast<Clock::duration>(device_time);
  }

 private:
  Clock::time_point start_;
};

}  // namespace vardek
