#pragma once

#include <memory>

#include "host/sim/sim_host.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek::fuzz {

// The one place where the session target connects the simulated device to the
// simulated host's port.
inline std::unique_ptr<SimDevice> ConnectDevice(SimHost& host, int port, SimDeviceOptions options,
                                                const SimDevice::Eeprom& eeprom) {
  auto device = std::make_unique<SimDevice>(std::move(options), eeprom);
  host.SimSerial().Attach(port, device.get());
  return device;
}

}  // namespace vardek::fuzz
