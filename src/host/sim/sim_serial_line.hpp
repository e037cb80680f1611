#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/serial_line.hpp"
#include "host/sim/sim_peer.hpp"

namespace vardek {

// The serial line of the simulated host: each of COM1 and COM2 is missing, present
// with nothing attached (a silent line), or attached to a peer. Records every open,
// close and byte sent, for tests to assert on.
class SimSerialLine final : public SerialLine {
 public:
  struct SentBytes {
    int port;
    Instant at;
    std::string bytes;
  };

  explicit SimSerialLine(std::function<Instant()> clock) : clock_(std::move(clock)) {}

  // By default both ports exist and are silent.
  void Attach(int port, SimPeer* peer);
  void SetMissing(int port, std::string cause);
  // Makes Send fail from now on (a device gone away mid-session).
  void SetSendFails(bool fails) { send_fails_ = fails; }

  PortOpenResult Open(int port) override;
  void Close() override;
  int PortNumber() const override { return open_port_; }
  bool Send(std::span<const std::uint8_t> bytes) override;

  int OpenCount(int port) const;
  int CloseCount(int port) const;
  const std::vector<SentBytes>& Sent() const { return sent_; }
  // Everything sent to `port`, concatenated.
  std::string SentTo(int port) const;

  // For the simulated host's wait.
  std::optional<Instant> NextEventTime() const;
  void Deliver(Instant now);

 private:
  struct PortSlot {
    bool missing = false;
    std::string cause;
    SimPeer* peer = nullptr;
    int opens = 0;
    int closes = 0;
  };
  PortSlot& Slot(int port);
  const PortSlot& Slot(int port) const;

  std::function<Instant()> clock_;
  std::array<PortSlot, 2> slots_{};
  int open_port_ = 0;
  bool send_fails_ = false;
  std::vector<SentBytes> sent_;
};

}  // namespace vardek
