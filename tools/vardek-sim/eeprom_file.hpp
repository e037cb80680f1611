#pragma once

#include <string>

#include "simdevice/sim_device.hpp"

namespace vardek {

// The simulator's EEPROM file, in the DEK.VAR format: 64 decimal values from 0 to 255,
// one a line. Reading accepts blanks around a value, LF or CR LF line ends and empty
// lines; anything else is refused with the line it was found on (throws ToolError).
SimDevice::Eeprom ReadEepromFile(const std::string& path);

// Writes the 64 values, each followed by CR LF, to a temporary file beside `path` and
// renames it over `path`, so a reader never sees half a file. Throws ToolError.
void WriteEepromFile(const std::string& path, const SimDevice::Eeprom& eeprom);

}  // namespace vardek
