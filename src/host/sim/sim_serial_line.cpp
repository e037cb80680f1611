#include "host/sim/sim_serial_line.hpp"

#include <algorithm>

namespace vardek {

void SimSerialLine::Attach(int port, SimPeer* peer) {
  Slot(port).peer = peer;
  Slot(port).missing = false;
}

void SimSerialLine::SetMissing(int port, std::string cause) {
  Slot(port).missing = true;
  Slot(port).cause = std::move(cause);
}

PortOpenResult SimSerialLine::Open(int port) {
  Close();
  PortSlot& slot = Slot(port);
  if (slot.missing) return PortOpenResult{false, slot.cause};
  open_port_ = port;
  ++slot.opens;
  Received().Reset();
  TapOpened(port);
  if (slot.peer != nullptr) slot.peer->Opened(clock_());
  return PortOpenResult{true, {}};
}

void SimSerialLine::Close() {
  if (open_port_ == 0) return;
  PortSlot& slot = Slot(open_port_);
  ++slot.closes;
  if (slot.peer != nullptr) slot.peer->Closed(clock_());
  TapClosed();
  open_port_ = 0;
}

bool SimSerialLine::Send(std::span<const std::uint8_t> bytes) {
  if (open_port_ == 0 || send_fails_) return false;
  const Instant now = clock_();
  sent_.push_back(SentBytes{open_port_, now, std::string(bytes.begin(), bytes.end())});
  TapSent(bytes);
  PortSlot& slot = Slot(open_port_);
  if (slot.peer != nullptr) slot.peer->Received(now, bytes);
  return true;
}

int SimSerialLine::OpenCount(int port) const {
  return Slot(port).opens;
}
int SimSerialLine::CloseCount(int port) const {
  return Slot(port).closes;
}

std::string SimSerialLine::SentTo(int port) const {
  std::string all;
  for (const SentBytes& sent : sent_) {
    if (sent.port == port) all += sent.bytes;
  }
  return all;
}

std::optional<Instant> SimSerialLine::NextEventTime() const {
  if (open_port_ == 0) return std::nullopt;
  const PortSlot& slot = Slot(open_port_);
  return slot.peer != nullptr ? slot.peer->NextEventTime() : std::nullopt;
}

void SimSerialLine::Deliver(Instant now) {
  if (open_port_ == 0) return;
  PortSlot& slot = Slot(open_port_);
  if (slot.peer != nullptr) slot.peer->Deliver(now, Received());
  Received().EndBurst();
}

SimSerialLine::PortSlot& SimSerialLine::Slot(int port) {
  return slots_[static_cast<std::size_t>(std::clamp(port, 1, 2) - 1)];
}

const SimSerialLine::PortSlot& SimSerialLine::Slot(int port) const {
  return slots_[static_cast<std::size_t>(std::clamp(port, 1, 2) - 1)];
}

}  // namespace vardek
