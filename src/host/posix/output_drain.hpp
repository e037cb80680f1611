#pragma once

#include <cstddef>
#include <optional>

#include "host/instant.hpp"

namespace vardek {

// What closing a port needs of its output, so that a port that never drains can be stood
// in for.
class PortOutput {
 public:
  virtual ~PortOutput() = default;
  // The bytes the driver still holds for sending (TIOCOUTQ); nothing when it cannot tell.
  virtual std::optional<std::size_t> Queued() = 0;
  // Blocks until the driver has sent everything (tcdrain): 0, or the errno (EINTR when a
  // signal came first).
  virtual int Drain() = 0;
  // Drops what is still queued (tcflush of the output).
  virtual void Discard() = 0;
  virtual Instant Now() = 0;
  // Lets `duration` pass.
  virtual void Wait(Instant duration) = 0;
};

// How long the close lets the output drain: the time `queued` bytes take at 2400 baud,
// and kDrainGrace beyond it.
inline constexpr Instant kDrainGrace = std::chrono::seconds(3);
Instant DrainAllowance(std::size_t queued);

// Lets the queued bytes leave before the port is given back, but never for longer than
// the allowance for what was queued at the start: a wedged adapter that still answers
// ioctls cannot hold the program. The queue is watched without blocking; only once it
// is empty does tcdrain wait for the last bytes in the hardware, retried after a signal
// until the time is up. Whatever is left then is discarded.
void DrainWithin(PortOutput& output);

}  // namespace vardek
