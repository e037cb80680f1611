#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Reads the device's EEPROM into DeviceImage (65 lines, checksum, up to three tries).
void ReadDeviceImage(ProgramState& state, Host& host);
// Sets ImagesEqual: -1 when indices 0 to 63 of WorkingImage and DeviceImage agree.
void CompareImages(ProgramState& state);

}  // namespace vardek
