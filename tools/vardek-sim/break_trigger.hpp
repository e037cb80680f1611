#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vardek {

// --break-on LETTER: the first time the program's command LETTER ("X" probe, "Y"
// read-out, "Z" write) reaches the device, a break goes out on the line, ahead of the
// device's answer, which follows as usual. Once only, so that the program's recovery
// can be watched on the commands after it.
class BreakTrigger {
 public:
  explicit BreakTrigger(std::optional<char> letter) : letter_(letter) {}

  // True when these received bytes call for the break (at most once).
  bool Fires(std::span<const std::uint8_t> received);

 private:
  std::optional<char> letter_;
  bool fired_ = false;
};

}  // namespace vardek
