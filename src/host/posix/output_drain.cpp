#include "host/posix/output_drain.hpp"

#include <cerrno>

#include "host/serial_line.hpp"

namespace vardek {

namespace {

// How often the queue is looked at while it empties.
constexpr Instant kQueueCheck = std::chrono::milliseconds(10);

}  // namespace

Instant DrainAllowance(std::size_t queued) {
  return static_cast<Instant::rep>(queued) * kLineByteTime + kDrainGrace;
}

void DrainWithin(PortOutput& output) {
  const Instant deadline = output.Now() + DrainAllowance(output.Queued().value_or(0));
  for (std::optional<std::size_t> left = output.Queued(); left && *left > 0;
       left = output.Queued()) {
    if (output.Now() >= deadline) {
      output.Discard();
      return;
    }
    output.Wait(kQueueCheck);
  }
  while (output.Drain() == EINTR) {
    if (output.Now() >= deadline) {
      output.Discard();
      return;
    }
  }
}

}  // namespace vardek
