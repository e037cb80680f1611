#pragma once

#include <fcntl.h>

#include <string>

#include "host/unique_fd.hpp"

namespace vardek {

// Opens the serial device at `path` for reading and writing the one way the program does:
// never as the controlling terminal (O_NOCTTY: no SIGHUP on hang-up), without waiting
// for carrier (O_NONBLOCK), closed on exec. Not open, errno set, on failure.
inline UniqueFd OpenSerialDevice(const std::string& path) {
  return UniqueFd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

}  // namespace vardek
