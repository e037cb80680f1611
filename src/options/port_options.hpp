#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/port_paths.hpp"

namespace vardek {

// The --com1 and --com2 paths, which both front ends take.
struct PortOptions {
  std::optional<std::string> com1;
  std::optional<std::string> com2;
};

// The device each of COM1 and COM2 is: the option, else the environment variable
// (VARDEK_COM1, VARDEK_COM2; empty counts as unset), else /dev/ttyS0 and /dev/ttyS1.
PortPaths ResolvePortPaths(const PortOptions& options,
                           const std::function<const char*(const char*)>& environment);

}  // namespace vardek
