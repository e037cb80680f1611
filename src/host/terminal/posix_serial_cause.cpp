#include "host/terminal/posix_serial_cause.hpp"

#include <cerrno>
#include <cstring>

namespace vardek {

std::string OpenFailureCause(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
      return kCauseMissing;
    case EACCES:
    case EPERM:
      return kCauseNoPermission;
    case EBUSY:
    case EWOULDBLOCK:
      return kCauseInUse;
    case ENOTTY:
      return kCauseNotSerial;
    default:
      return std::string("errore di sistema: ") + std::strerror(error);
  }
}

}  // namespace vardek
