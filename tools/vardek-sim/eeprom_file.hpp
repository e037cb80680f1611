#pragma once

#include <string>

#include "simdevice/device_model.hpp"

namespace vardek {

// The simulator's EEPROM file, in the DEK.VAR format: 64 decimal values from 0 to 255,
// one a line. Reading accepts blanks around a value, LF or CR LF line ends and empty
// lines; anything else is refused with the line it was found on (throws ToolError).
DeviceModel::Eeprom ReadEepromFile(const std::string& path);

// Writes the 64 values, each followed by CR LF, with the program's own save: a temporary
// file beside `path`, flushed to the disk and renamed over it, so a reader never sees
// half a file. Throws ToolError.
void WriteEepromFile(const std::string& path, const DeviceModel::Eeprom& eeprom);

}  // namespace vardek
