#include "host/posix/line_host.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>

#include "host/fatal_error.hpp"

namespace vardek {
namespace {

// Milliseconds for poll(2) until `deadline`, rounded up so that the wait never wakes
// just short of it; -1 (no limit) without one.
int TimeoutMs(Instant now, std::optional<Instant> deadline) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

LineHost::LineHost(PortPaths paths) : serial_(std::move(paths)) {}

Instant LineHost::Now() {
  return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

std::optional<int> LineHost::PendingSignal() {
  if (!pending_) pending_ = signals_.TakeSignal();
  return pending_;
}

void LineHost::WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) {
  if (!deferred_ && PendingSignal()) throw TerminationRequested(*pending_);
  if (ready()) return;
  for (;;) {
    const int serial_fd = serial_.PollDescriptor();
    std::array<pollfd, 2> watched = {{
        {signals_.ReadDescriptor(), POLLIN, 0},
        {serial_fd, POLLIN, 0},
    }};
    const nfds_t count = serial_fd >= 0 ? 2 : 1;
    const int events = ::poll(watched.data(), count, TimeoutMs(Now(), deadline));
    if (events < 0 && errno != EINTR) {
      throw FatalError("Errore di sistema", "poll", std::strerror(errno));
    }
    if (events < 0 || (watched[0].revents & POLLIN) != 0) {
      if (PendingSignal() && !deferred_) throw TerminationRequested(*pending_);
    }
    serial_.Service(count == 2 ? watched[1].revents : 0);
    if (ready()) return;
    if (deadline && Now() >= *deadline) return;
  }
}

}  // namespace vardek
