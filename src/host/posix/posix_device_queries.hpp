#pragma once

#include "host/device_queries.hpp"

namespace vardek {

// The machine's device nodes: stat(2), and for the two questions that need it an open
// that never blocks nor becomes the controlling terminal, closed at once.
class PosixDeviceQueries : public DeviceQueries {
 public:
  std::optional<DeviceNumber> CharacterDevice(const std::string& path) override;
  bool HasKnownUart(const std::string& path) override;
  bool HeldByAnother(const std::string& path) override;
};

}  // namespace vardek
