#include "host/keyboard.hpp"

#include <algorithm>

namespace vardek {

void Keyboard::Press(KeyCode code) {
  if (code == keys::kNone) return;
  ++press_count_;
  const int trap = TrapIndex(code);
  if (trap >= 0 && armed_[static_cast<std::size_t>(trap)]) {
    if (std::find(due_.begin(), due_.end(), code) == due_.end()) due_.push_back(code);
    return;
  }
  if (buffer_.size() >= kBufferLimit) {
    if (!refusing_ && error_signal_) error_signal_();
    refusing_ = true;
    return;
  }
  refusing_ = false;
  if (code == keys::kIns) insert_on_ = !insert_on_;
  buffer_.push_back(code);
}

KeyCode Keyboard::ReadKey() {
  if (buffer_.empty()) return keys::kNone;
  const KeyCode code = buffer_.front();
  buffer_.pop_front();
  return code;
}

void Keyboard::Arm(KeyCode code) {
  const int trap = TrapIndex(code);
  if (trap >= 0) armed_[static_cast<std::size_t>(trap)] = true;
}

bool Keyboard::IsArmed(KeyCode code) const {
  const int trap = TrapIndex(code);
  return trap >= 0 && armed_[static_cast<std::size_t>(trap)];
}

KeyCode Keyboard::TakeDue() {
  if (due_.empty()) return keys::kNone;
  const KeyCode code = due_.front();
  due_.pop_front();
  return code;
}

int Keyboard::TrapIndex(KeyCode code) {
  switch (code) {
    case keys::kF1:
      return 0;
    case keys::kF2:
      return 1;
    case keys::kF10:
      return 2;
    default:
      return -1;
  }
}

}  // namespace vardek
