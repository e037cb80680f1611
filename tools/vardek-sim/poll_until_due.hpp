#pragma once

#include <poll.h>

#include <optional>
#include <span>

#include "host/instant.hpp"
#include "vardek-sim/device_clock.hpp"

namespace vardek {

// ppoll(2) on `watched` until one of them is ready or the model's next event is due (at
// once when it is due already; with no event, until a descriptor is ready). False when a
// signal interrupted the wait; throws ToolError when poll fails.
bool PollUntilDue(std::span<pollfd> watched, std::optional<Instant> next_event,
                  const DeviceClock& clock);

}  // namespace vardek
