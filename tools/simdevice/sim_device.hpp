#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/instant.hpp"
#include "host/receive_buffer.hpp"
#include "host/sim/sim_peer.hpp"
#include "simdevice/device_model.hpp"

namespace vardek {

// The device model at the far end of the simulated host's serial line: its bytes and
// receive errors go into the program's receive buffer, in the host's virtual time.
class SimDevice final : public DeviceModel, public SimPeer {
 public:
  using DeviceModel::DeviceModel;

  void Opened(Instant now) override { DeviceModel::Opened(now); }
  void Closed(Instant now) override { DeviceModel::Closed(now); }
  void Received(Instant now, std::span<const std::uint8_t> bytes) override {
    DeviceModel::Received(now, bytes);
  }
  std::optional<Instant> NextEventTime() const override { return DeviceModel::NextEventTime(); }
  void Deliver(Instant now, ReceiveBuffer& line) override;
};

}  // namespace vardek
