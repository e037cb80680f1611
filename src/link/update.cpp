#include "link/update.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/pause.hpp"
#include "link/ack_ledger.hpp"
#include "link/serial_port.hpp"
#include "link/write_command.hpp"
#include "model/image_layout.hpp"

namespace vardek {

namespace {

constexpr std::string_view kWriteAck = "\x06";

// The acknowledgement wait ends once more than this has passed.
constexpr double kAckTimeoutSeconds = 5.0;
// Added to the wait's deadline so that the check after it finds "more than" 5 seconds.
constexpr Instant kAckTimeoutMargin = std::chrono::milliseconds(1);

// Drops whatever arrived since the previous exchange. A port whose receive buffer holds
// a fault is opened afresh instead, which empties it: a fault costs only the byte in
// hand, and a port that no longer opens leaves the rest unconfirmed.
void DropInput(ProgramState& state, Host& host) {
  if (PendingFault(host) == PortFault::kNone) {
    DiscardInput(state, host);
    return;
  }
  ClosePort(host);
  OpenPort(host, state.DevicePort);
}

// Waits up to five seconds for the reply and takes it at the first check that finds
// bytes. True when it is the acknowledgement alone; a fault of the port is no reply.
bool Acknowledged(ProgramState& state, Host& host) {
  state.ReplyText.clear();
  const double wait_start = ClockSeconds(host);
  const auto replied = [&] {
    return WaitingCount(host) != 0 || PendingFault(host) != PortFault::kNone;
  };
  for (;;) {
    if (PendingFault(host) != PortFault::kNone) return false;
    if (WaitingCount(host) != 0) {
      state.ReplyText = ReadWaiting(host);
      return state.ReplyText == kWriteAck;
    }
    const double elapsed = ClockSeconds(host) - wait_start;
    if (elapsed > kAckTimeoutSeconds) return false;
    const auto remaining = std::chrono::duration_cast<Instant>(
        std::chrono::duration<double>(kAckTimeoutSeconds - elapsed));
    host.WaitUntil(host.Now() + remaining + kAckTimeoutMargin, replied);
  }
}

// Sends the write command for `index` and waits for its acknowledgement, as often as the
// front end sends a byte; whatever a refused try left behind is dropped before the next,
// and there is no next try on a port that no longer opens. A port that does not open or
// a write that fails leaves the byte unconfirmed after the usual wait.
bool WriteConfirmed(ProgramState& state, Host& host, LinkReporter& reporter, std::size_t index) {
  for (int send = 0; send < reporter.SendsPerByte(); ++send) {
    if (send > 0) {
      DropInput(state, host);
      if (!host.Serial().IsOpen()) break;
    }
    if (!host.Serial().IsOpen()) OpenPort(host, state.DevicePort);
    const bool sent =
        SendText(host, WriteCommand(static_cast<int>(index), state.WorkingImage[index]));
    reporter.AckAwaited();
    const bool acknowledged = Acknowledged(state, host);
    if (sent && acknowledged) return true;
  }
  return false;
}

}  // namespace

void UpdateDevice(ProgramState& state, Host& host, LinkReporter& reporter) {
  if (state.DevicePort == 0) return;
  reporter.UpdateBegins();
  ClosePort(host);
  // A port that does not open now is tried again for each byte to write.
  OpenPort(host, state.DevicePort);
  std::optional<AckLedger> ledger;
  if (reporter.AccountsAcknowledgements()) ledger.emplace(state, host, reporter);
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    ledger ? ledger->TakeArrivals() : DropInput(state, host);
    reporter.ByteConsidered(static_cast<int>(index));
    const std::int16_t value = state.WorkingImage[index];
    if (value == state.DeviceImage[index]) continue;
    if (!reporter.UpdateGoesOn()) break;
    if (ledger) {
      // The wait for an owed acknowledgement may have brought a signal.
      ledger->Settle();
      if (!reporter.UpdateGoesOn()) break;
    }
    reporter.ByteSending(static_cast<int>(index), value);
    const bool confirmed =
        ledger ? ledger->WriteConfirmed(index) : WriteConfirmed(state, host, reporter, index);
    reporter.ByteDone(static_cast<int>(index), value, confirmed);
  }
  reporter.UpdateEnds();
}

}  // namespace vardek
