#include "host/posix/line_host.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <utility>

#include "host/fatal_error.hpp"
#include "host/instant.hpp"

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
  return SteadyNow();
}

std::optional<int> LineHost::PendingSignal() {
  // The pipe is emptied every time: a second signal left in it would make every poll(2)
  // of a deferred wait return at once.
  const std::optional<int> taken = signals_.TakeSignal();
  if (!pending_) pending_ = taken;
  return pending_;
}

std::optional<Instant> LineHost::GatherEnd() {
  const std::size_t missing = serial_.Received().StillExpected();
  if (serial_.PollDescriptor() < 0 || missing == 0) return std::nullopt;
  return Now() + kLineByteTime * static_cast<long>(missing);
}

void LineHost::WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) {
  if (!deferred_ && PendingSignal()) throw TerminationRequested(*pending_);
  if (ready()) return;
  // Set when a gather brought nothing: the answer has paused (or ended short), and only
  // the port can tell when it goes on.
  bool paused = false;
  for (;;) {
    const std::optional<Instant> gather_end = paused ? std::nullopt : GatherEnd();
    const bool watch_port = !gather_end && serial_.PollDescriptor() >= 0;
    std::array<pollfd, 2> watched = {{
        {signals_.ReadDescriptor(), POLLIN, 0},
        {serial_.PollDescriptor(), POLLIN, 0},
    }};
    const std::optional<Instant> until =
        gather_end && (!deadline || *gather_end < *deadline) ? gather_end : deadline;
    const int events = ::poll(watched.data(), watch_port ? 2 : 1, TimeoutMs(Now(), until));
    if (events < 0 && errno != EINTR) {
      throw FatalError("Errore di sistema", "poll", std::strerror(errno));
    }
    if (events < 0 || (watched[0].revents & POLLIN) != 0) {
      if (PendingSignal() && !deferred_) throw TerminationRequested(*pending_);
    }
    const std::uint64_t arrived_before = serial_.Received().ArrivedCount();
    serial_.Service(watch_port ? watched[1].revents : 0);
    paused = gather_end && serial_.Received().ArrivedCount() == arrived_before;
    if (ready()) return;
    if (deadline && Now() >= *deadline) return;
  }
}

}  // namespace vardek
