#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/instant.hpp"
#include "host/line_tap.hpp"
#include "host/receive_buffer.hpp"

namespace vardek {

// The time one byte takes on the line at 2400 baud, 8N1 (ten bits).
inline constexpr Instant kLineByteTime{1'000'000'000 / 240};

// Why a port could not be opened, with the system's own words where it gave some.
struct PortOpenResult {
  bool opened = false;
  // Italian, for the screen: "porta inesistente", "permesso negato", ... Empty when
  // no cause is known.
  std::string cause;
};

// The host's serial line: one of COM1 or COM2 open at a time, at 2400 baud 8N1, raw,
// DTR on while open, RTS off. Received bytes collect in Received() during the host's
// waits.
class SerialLine {
 public:
  SerialLine() = default;
  virtual ~SerialLine() = default;
  // One line stands for one port of the machine (and the simulated one is bound to its
  // host's clock): never copied, never moved.
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens COM1 (1) or COM2 (2); closes any port still open first. Both buffers start
  // empty.
  virtual PortOpenResult Open(int port) = 0;
  // Drains the output, drops DTR and releases the port; nothing when none is open.
  virtual void Close() = 0;
  bool IsOpen() const { return PortNumber() != 0; }
  // The port that is open, 1 or 2; 0 when none is.
  virtual int PortNumber() const = 0;
  // Queues the bytes for sending, unchanged. False when the port is closed or the
  // write failed (the device went away).
  virtual bool Send(std::span<const std::uint8_t> bytes) = 0;

  ReceiveBuffer& Received() { return received_; }
  const ReceiveBuffer& Received() const { return received_; }

  // Everything that crosses the line goes to `tap` as well (nullptr: to nobody).
  void SetTap(LineTap* tap) {
    tap_ = tap;
    received_.SetTap(tap);
  }

 protected:
  // For the lines' Open, Close and Send: what the tap, if any, is told.
  void TapOpened(int port) {
    if (tap_ != nullptr) tap_->Opened(port);
  }
  void TapClosed() {
    if (tap_ != nullptr) tap_->Closed();
  }
  void TapSent(std::span<const std::uint8_t> bytes) {
    if (tap_ != nullptr) tap_->Sent(bytes);
  }

 private:
  ReceiveBuffer received_;
  LineTap* tap_ = nullptr;
};

}  // namespace vardek
