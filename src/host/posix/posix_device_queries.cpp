#include "host/posix/posix_device_queries.hpp"

#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include "host/posix/port_open.hpp"

namespace vardek {

std::optional<DeviceNumber> PosixDeviceQueries::CharacterDevice(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  return DeviceNumber{major(status.st_rdev), minor(status.st_rdev)};
}

// The 8250 driver registers every ttyS it could have; only those with a UART it
// recognised are ports.
bool PosixDeviceQueries::HasKnownUart(const std::string& path) {
#ifdef __linux__
  const UniqueFd fd = OpenSerialDevice(path);
  if (!fd.IsOpen()) return errno == EBUSY;  // held exclusively: it is there
  serial_struct info{};
  return ::ioctl(fd.Get(), TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
#else
  (void)path;
  return true;
#endif
}

bool PosixDeviceQueries::HeldByAnother(const std::string& path) {
  const UniqueFd fd = OpenSerialDevice(path);
  if (!fd.IsOpen()) return errno == EBUSY;  // TIOCEXCL held by another program
  // Closing gives back the lock, if this took it.
  return ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace vardek
