#pragma once

#include <compare>
#include <optional>
#include <string>

namespace vardek {

// A device's number, as the kernel names it: MAJOR:MINOR.
struct DeviceNumber {
  unsigned major = 0;
  unsigned minor = 0;
  auto operator<=>(const DeviceNumber&) const = default;
};

// What the port list asks of the machine's device nodes; nothing is ever sent. The
// machine's answers are PosixDeviceQueries (src/host/posix).
class DeviceQueries {
 public:
  virtual ~DeviceQueries() = default;
  // The number of the character device at `path` (links followed); nothing for anything
  // else or a path that is not there. Nothing is opened.
  virtual std::optional<DeviceNumber> CharacterDevice(const std::string& path) = 0;
  // Whether the ttyS at `path` has a UART its driver recognised (opened to ask with
  // TIOCGSERIAL); one another program holds exclusively is there.
  virtual bool HasKnownUart(const std::string& path) = 0;
  // Whether another program holds the port at `path`: TIOCEXCL, or an flock. Found by
  // opening it, which raises its DTR.
  virtual bool HeldByAnother(const std::string& path) = 0;
};

}  // namespace vardek
