#pragma once

#include <ctime>
#include <optional>

#include "host/instant.hpp"
#include "vardek-sim/device_clock.hpp"

namespace vardek {

// The ppoll(2) timeout that wakes a loop when the model's next event is due (at once when
// it is due already); none, to sleep until something else happens, when there is none.
std::optional<timespec> PollTimeout(std::optional<Instant> next_event, const DeviceClock& clock);

}  // namespace vardek
