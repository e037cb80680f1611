#pragma once

#include <string>

namespace vardek {

// Which host device each of COM1 and COM2 is; the defaults are the first two serial
// ports of a PC.
struct PortPaths {
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
};

}  // namespace vardek
