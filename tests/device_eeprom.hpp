#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/image_layout.hpp"
#include "simdevice/sim_device.hpp"

namespace vardek::testing {

// Indices 0 to 63 of an image (the 64 bytes alone or the whole working image) as the
// simulated device's EEPROM.
template <std::size_t Size>
SimDevice::Eeprom EepromOf(const std::array<std::int16_t, Size>& image) {
  static_assert(Size >= kEepromSize);
  SimDevice::Eeprom eeprom{};
  for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(image[i]);
  return eeprom;
}

}  // namespace vardek::testing
