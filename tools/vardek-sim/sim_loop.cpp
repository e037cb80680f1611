#include "vardek-sim/sim_loop.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <optional>
#include <vector>

#include "vardek-sim/poll_until_due.hpp"
#include "vardek-sim/tool_error.hpp"

namespace vardek {

namespace {

std::span<const std::uint8_t> AsBytes(const char* data, std::size_t size) {
  return std::span(reinterpret_cast<const std::uint8_t*>(data), size);
}

}  // namespace

SimLoop::SimLoop(PseudoTerminal& terminal, OpenWatch& opens, SignalWatch& signals,
                 DeviceModel& device, const DeviceClock& clock, TrafficLog& log)
    : terminal_(terminal),
      opens_(opens),
      signals_(signals),
      device_(device),
      clock_(clock),
      log_(log) {}

int SimLoop::Run() {
  for (;;) {
    TakeFromDevice();
    WriteMaster();

    // The master is watched only while the slave is open: with nobody on the slave it
    // reports a hang-up without pause.
    const bool watching_master = opens_.SlaveOpen();
    // The program's bytes wait in the pseudo-terminal while the device takes none.
    const short input = device_.TakesInput() ? POLLIN : 0;
    std::array<pollfd, 3> watched{{
        {signals_.Descriptor(), POLLIN, 0},
        {opens_.Descriptor(), POLLIN, 0},
        {watching_master ? terminal_.Master() : -1,
         static_cast<short>(input | (pending_.empty() ? 0 : POLLOUT)), 0},
    }};
    if (!PollUntilDue(watched, NextDue(), clock_)) continue;

    if (watched[0].revents != 0) {
      if (const int signal = signals_.Take(); signal != 0) return signal;
    }
    const bool changed = watched[1].revents != 0;
    if (changed) ApplyChanges();
    if (!opens_.SlaveOpen()) continue;
    const short master = watching_master ? watched[2].revents : 0;
    // After an open the master was not watched yet: what is there comes from the program.
    if (changed || (master & POLLIN) != 0) ReadMaster(false);
    // A hang-up the open watch did not report (its events were lost).
    if ((master & (POLLHUP | POLLERR)) != 0 && !changed) {
      opens_.SlaveHungUp();
      ReadMaster(true);
      EndSession();
    }
  }
}

// The bytes waiting on the master cannot be placed between the changes of one batch:
// they go to the batch's last session. A program closes the port only after its
// exchange, but may open it again and write at once, before the simulator wakes up.
void SimLoop::ApplyChanges() {
  const std::vector<OpenWatch::Change> changes = opens_.TakeChanges();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i] == OpenWatch::Change::kOpened) {
      log_.Event("opened");
      device_.Opened(clock_.Now());
    } else {
      // What the program wrote before it closed still reaches the device.
      if (i + 1 == changes.size()) ReadMaster(true);
      EndSession();
    }
  }
}

// Reads while the device takes bytes; `all` at a close, whose bytes must not be left for
// the next session (the device then only acts on them, answering nothing).
void SimLoop::ReadMaster(bool all) {
  std::array<char, 4096> chunk{};
  while (all || device_.TakesInput()) {
    const ssize_t count = read(terminal_.Master(), chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more; EIO: the slave is closed and everything has been read.
    if (count <= 0) return;
    const auto bytes = AsBytes(chunk.data(), static_cast<std::size_t>(count));
    log_.Bytes("rx", bytes);
    device_.Received(clock_.Now(), bytes);
  }
}

void SimLoop::EndSession() {
  device_.Closed(clock_.Now());
  pending_.clear();
  log_.Event("closed");
}

// At most kQueueLimit bytes wait for the pseudo-terminal; the rest stay in the model.
void SimLoop::TakeFromDevice() {
  if (pending_.size() < DeviceModel::kQueueLimit) {
    device_.Deliver(clock_.Now(), *this, DeviceModel::kQueueLimit - pending_.size());
  }
}

// With the queue for the pseudo-terminal full, the loop waits for it to take more, not
// for the model's bytes already due.
std::optional<Instant> SimLoop::NextDue() const {
  if (pending_.size() >= DeviceModel::kQueueLimit) return std::nullopt;
  return device_.NextEventTime();
}

void SimLoop::WriteMaster() {
  while (!pending_.empty() && opens_.SlaveOpen()) {
    const ssize_t count = write(terminal_.Master(), pending_.data(), pending_.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // full (EAGAIN): poll says when it takes more
    log_.Bytes("tx", AsBytes(pending_.data(), static_cast<std::size_t>(count)));
    pending_.erase(0, static_cast<std::size_t>(count));
  }
}

}  // namespace vardek
