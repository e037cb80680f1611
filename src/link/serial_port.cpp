#include "link/serial_port.hpp"

#include <cstdint>
#include <span>

#include "host/fatal_error.hpp"

namespace vardek {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kNul = 0;

// A read that finds a fault ends the program. Reads at start-up rely on this; the update,
// which must not end the program, looks at PendingFault before it reads.
void ThrowOnFault(Host& host) {
  const std::string port = PortName(host.Serial().PortNumber());
  switch (PendingFault(host)) {
    case PortFault::kNone:
      return;
    case PortFault::kReceiveError:
      throw FatalError("Errore di I/O su periferica", port);
    case PortFault::kLineGone:
      throw FatalError("Errore di I/O su periferica", port, "collegamento interrotto");
    case PortFault::kOverflow:
      throw FatalError("Overflow nel buffer di comunicazione", port);
  }
}

}  // namespace

std::string PortName(int port) {
  return "COM" + std::to_string(port);
}

PortOpenResult OpenPort(Host& host, int port) {
  return host.Serial().Open(port);
}

void ClosePort(Host& host) {
  host.Serial().Close();
}

bool SendText(Host& host, std::string_view text) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  return host.Serial().Send(bytes);
}

std::size_t WaitingCount(Host& host) {
  return host.Serial().IsOpen() ? host.Serial().Received().Count() : 0;
}

PortFault PendingFault(Host& host) {
  if (!host.Serial().IsOpen()) return PortFault::kNone;
  const ReceiveBuffer& buffer = host.Serial().Received();
  if (buffer.LineGone()) return PortFault::kLineGone;
  if (buffer.Count() == 0) return PortFault::kNone;
  if (buffer.ReceiveError()) return PortFault::kReceiveError;
  if (buffer.Overflowed()) return PortFault::kOverflow;
  return PortFault::kNone;
}

std::string ReadWaiting(Host& host) {
  if (!host.Serial().IsOpen()) return {};
  ThrowOnFault(host);
  return host.Serial().Received().TakeAll();
}

std::optional<std::string> ReadLine(Host& host, Instant deadline, std::size_t following_bytes) {
  ReceiveBuffer& buffer = host.Serial().Received();
  const auto arrived = [&] {
    return WaitingCount(host) != 0 || PendingFault(host) != PortFault::kNone;
  };
  std::string line;
  for (;;) {
    ThrowOnFault(host);
    while (WaitingCount(host) != 0) {
      const std::uint8_t byte = buffer.TakeOne();
      if (byte == kCarriageReturn) return line;
      if (byte != kNul) line.push_back(static_cast<char>(byte));
    }
    if (host.Now() >= deadline) return std::nullopt;
    // No carriage return waits: this line's is still to come, and what follows it.
    buffer.Expect(1 + following_bytes);
    host.WaitUntil(deadline, arrived);
  }
}

void DiscardInput(ProgramState& state, Host& host) {
  state.ReplyText = ReadWaiting(host);
}

}  // namespace vardek
