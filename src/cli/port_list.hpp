#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/posix/posix_serial_line.hpp"

namespace vardek {

// Where the machine's device nodes and sysfs are; tests give folders of their own.
struct PortRoots {
  std::string dev = "/dev";
  std::string sysfs = "/sys";
};

// One serial port a user could choose.
struct ListedPort {
  std::string path;
  std::string target;  // the device a /dev/serial/by-id link resolves to; "" otherwise
  bool com1 = false;
  bool com2 = false;
  bool in_use = false;
  std::optional<bool> vardek;  // with --probe: whether it answered as a VARDEK
  // The device node itself.
  const std::string& Device() const { return target.empty() ? path : target; }
};

// The /dev/serial/by-id links with their targets, then the ttyS, ttyUSB and ttyACM
// devices that exist with a driver behind them (a ttyS also with a UART the driver
// knows), then COM1 and COM2 when they are mapped to a device of another kind (a
// pseudo-terminal) not listed yet. Marks COM1,
// COM2 and ports in use (an flock held, TIOCEXCL, a live UUCP lock). Sends nothing.
std::vector<ListedPort> ListPorts(const PortRoots& roots, const PortPaths& com_paths);

// Whether the device at `path` is held by another program, found without sending.
bool PortInUse(const std::string& path);

}  // namespace vardek
