#include "vardek-sim/break_trigger.hpp"

#include <algorithm>

namespace vardek {

bool BreakTrigger::Fires(std::span<const std::uint8_t> received) {
  if (!letter_ || fired_) return false;
  const auto letter = static_cast<std::uint8_t>(*letter_);
  fired_ = std::find(received.begin(), received.end(), letter) != received.end();
  return fired_;
}

}  // namespace vardek
