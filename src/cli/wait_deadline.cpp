#include "cli/wait_deadline.hpp"

#include <chrono>

namespace vardek {

Instant DeadlineAfter(Instant now, double seconds) {
  // A second short of the end, so that rounding in the conversion cannot pass it.
  const double room = std::chrono::duration<double>(Instant::max() - now).count() - 1;
  if (!(seconds < room)) return Instant::max();
  return now + std::chrono::duration_cast<Instant>(std::chrono::duration<double>(seconds));
}

}  // namespace vardek
