#include "vardek-sim/socket_loop.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "vardek-sim/poll_until_due.hpp"
#include "vardek-sim/tool_error.hpp"

namespace vardek {

namespace {

std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

SocketLoop::SocketLoop(TelnetSocket& socket, SignalWatch& signals, DeviceModel& device,
                       const DeviceClock& clock, TrafficLog& log, BreakTrigger& breaks)
    : socket_(socket),
      signals_(signals),
      device_(device),
      clock_(clock),
      log_(log),
      breaks_(breaks) {}

int SocketLoop::Run() {
  log_.Event("opened");
  device_.Opened(clock_.Now());
  for (;;) {
    TakeFromDevice();
    WriteSocket();

    // The guest's bytes wait in the socket while the device takes none.
    const short input = device_.TakesInput() ? POLLIN : 0;
    std::array<pollfd, 2> watched{{
        {signals_.Descriptor(), POLLIN, 0},
        {socket_.Descriptor(), static_cast<short>(input | (pending_.empty() ? 0 : POLLOUT)), 0},
    }};
    const bool full = pending_.size() >= DeviceModel::kQueueLimit;
    if (!PollUntilDue(watched, full ? std::nullopt : device_.NextEventTime(), clock_)) continue;
    if (watched[0].revents != 0) {
      if (const int signal = signals_.Take(); signal != 0) return signal;
    }
    if (watched[1].revents != 0 && !ReadSocket()) {
      device_.Closed(clock_.Now());
      log_.Event("closed by the far end");
      return 0;
    }
  }
}

bool SocketLoop::ReadSocket() {
  std::array<std::uint8_t, 4096> chunk{};
  while (device_.TakesInput()) {
    const ssize_t count = read(socket_.Descriptor(), chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return true;
    if (count <= 0) return false;  // the end of the connection, or a reset
    const std::string data =
        decoder_.Decode(std::span(chunk.data(), static_cast<std::size_t>(count)));
    if (data.empty()) continue;
    const auto bytes = AsBytes(data);
    log_.Bytes("rx", bytes);
    // The break goes out ahead of the device's answer to the command.
    if (breaks_.Fires(bytes)) {
      pending_ += kTelnetBreak;
      log_.Event("break");
    }
    device_.Received(clock_.Now(), bytes);
  }
  return true;
}

// At most kQueueLimit bytes wait for the socket; the rest stay in the model.
void SocketLoop::TakeFromDevice() {
  if (pending_.size() >= DeviceModel::kQueueLimit) return;
  device_.Deliver(clock_.Now(), *this, DeviceModel::kQueueLimit - pending_.size());
  if (taken_.empty()) return;
  log_.Bytes("tx", AsBytes(taken_));
  pending_ += TelnetEscape(AsBytes(taken_));
  taken_.clear();
}

void SocketLoop::WriteSocket() {
  while (!pending_.empty()) {
    // No SIGPIPE when the far end has gone: the next read sees the end.
    const ssize_t count =
        send(socket_.Descriptor(), pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // full (EAGAIN): poll says when it takes more
    pending_.erase(0, static_cast<std::size_t>(count));
  }
}

int RunConnected(const std::string& socket_path, std::optional<char> break_on, SignalWatch& signals,
                 DeviceModel& device, const DeviceClock& clock, TrafficLog& log) {
  TelnetSocket socket(socket_path);
  log.Event("ready: connected to " + socket_path);
  std::printf("%s\n", socket_path.c_str());
  std::fflush(stdout);
  BreakTrigger breaks(break_on);
  return SocketLoop(socket, signals, device, clock, log, breaks).Run();
}

}  // namespace vardek
