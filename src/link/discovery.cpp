#include "link/discovery.hpp"

#include <string>
#include <string_view>

#include "link/serial_port.hpp"

namespace vardek {

namespace {

constexpr std::string_view kProbeCommand = "X";
constexpr std::string_view kProbeReply = "Err.";
constexpr int kProbeWaitSeconds = 2;

}  // namespace

bool ProbePort(ProgramState& state, Host& host, int port, LinkReporter& reporter) {
  const PortOpenResult open = OpenPort(host, port);
  if (!open.opened) {
    reporter.PortUnavailable(port, open.cause);
    return false;
  }
  DiscardInput(state, host);
  host.Serial().Received().Expect(kProbeReply.size());
  // A probe that could not be sent gets no reply: the port counts as absent.
  SendText(host, kProbeCommand);
  // The answer is decided once as many bytes as "Err." has have come.
  reporter.AwaitAnswer(kProbeWaitSeconds, [&host] {
    return WaitingCount(host) >= kProbeReply.size() || PendingFault(host) != PortFault::kNone;
  });
  state.ReplyText = ReadWaiting(host);
  ClosePort(host);
  return state.ReplyText.starts_with(kProbeReply);
}

bool SearchPort(ProgramState& state, Host& host, int port, LinkReporter& reporter) {
  reporter.ProbeBegins(port);
  if (!ProbePort(state, host, port, reporter)) return false;
  reporter.DeviceFound(port);
  state.DevicePort = static_cast<std::int16_t>(port);
  return true;
}

void FindDevice(ProgramState& state, Host& host, LinkReporter& reporter) {
  reporter.SearchBegins();
  state.DevicePort = 0;
  ClosePort(host);
  for (const int port : {1, 2}) SearchPort(state, host, port, reporter);
  reporter.SearchEnds(state.DevicePort);
}

}  // namespace vardek
