#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/device_queries.hpp"
#include "host/port_paths.hpp"
#include "host/posix/posix_device_queries.hpp"
#include "host/posix/uucp_lock.hpp"

namespace vardek {

// Where the machine's device nodes, sysfs, processes and UUCP lock files are, and what
// answers questions about the device nodes; tests give folders of their own.
struct PortRoots {
  std::string dev = "/dev";
  std::string sysfs = "/sys";
  std::string proc = "/proc";
  std::vector<std::string> lock_folders = DefaultUucpLockFolders();
  std::shared_ptr<DeviceQueries> devices = std::make_shared<PosixDeviceQueries>();
};

// One serial port a user could choose.
struct ListedPort {
  std::string path;
  std::string target;  // the device a /dev/serial/by-id link resolves to; "" otherwise
  bool com1 = false;
  bool com2 = false;
  bool in_use = false;
  bool console = false;        // a system console (then also in use)
  std::optional<bool> vardek;  // with --probe: whether it answered as a VARDEK
  // The device node itself.
  const std::string& Device() const { return target.empty() ? path : target; }
};

// The /dev/serial/by-id links with their targets, then the ttyS, ttyUSB and ttyACM
// devices that exist with a driver behind them (a ttyS also with a UART the driver
// knows), then COM1 and COM2 when they are mapped to a device of another kind (a
// pseudo-terminal) not listed yet. Marks COM1, COM2 and ports in use: a system
// console, any process's controlling terminal, a real serial device another process
// holds open, a live UUCP lock; and, found by opening the port only when none of these
// holds, TIOCEXCL or an flock held. Sends nothing.
std::vector<ListedPort> ListPorts(const PortRoots& roots, const PortPaths& com_paths);

// The text form of `ports`: "PATH TAB TARGET TAB MARKS" a line, with the control
// characters of the names escaped (EscapeControls) so that every port stays one line.
std::string PortLines(const std::vector<ListedPort>& ports);

}  // namespace vardek
