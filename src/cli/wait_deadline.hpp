#pragma once

#include "host/instant.hpp"

namespace vardek {

// The instant `seconds` (finite, not negative) after `now`, or the clock's last instant
// when that lies beyond what the clock can hold (about 292 years from its start): --wait
// takes any number of seconds, and one that large is a wait without end, never an
// overflow.
Instant DeadlineAfter(Instant now, double seconds);

}  // namespace vardek
