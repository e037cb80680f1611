#pragma once

#include "host/host.hpp"
#include "link/link_reporter.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Reads the device's EEPROM into DeviceImage (65 lines, checksum, up to three tries);
// ChecksumOk is -1 when a try passed. Throws FatalError when the port does not open.
void ReadDeviceImage(ProgramState& state, Host& host, LinkReporter& reporter);
// Sets ImagesEqual: -1 when indices 0 to 63 of WorkingImage and DeviceImage agree.
void CompareImages(ProgramState& state);

}  // namespace vardek
