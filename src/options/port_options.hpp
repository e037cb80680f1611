#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/port_paths.hpp"

namespace vardek {

// The --com1 and --com2 paths, which both front ends take.
struct PortOptions {
  std::optional<std::string> com1;
  std::optional<std::string> com2;
};

// COM1 and COM2: the option and the environment variable that name each one's device,
// and where it goes. The default device is PortPaths's own.
struct ComPort {
  std::string_view name;      // "COM1"
  std::string_view option;    // its long option, "com1"
  std::string_view variable;  // "VARDEK_COM1"
  std::optional<std::string> PortOptions::*given;
  std::string PortPaths::*path;
};
inline constexpr ComPort kComPorts[] = {
    {"COM1", "com1", "VARDEK_COM1", &PortOptions::com1, &PortPaths::com1},
    {"COM2", "com2", "VARDEK_COM2", &PortOptions::com2, &PortPaths::com2},
};

// The device each of COM1 and COM2 is: the option, else the environment variable (empty
// counts as unset), else the default.
PortPaths ResolvePortPaths(const PortOptions& options,
                           const std::function<const char*(const char*)>& environment);

}  // namespace vardek
