#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "host/key_code.hpp"

namespace vardek {

// The keyboard as the program sees it: a buffer of typed keys, the insert toggle, and
// the trapping of F1, F2 and F10. The host's input decoder calls Press for every key.
//
// A trapped key that is armed never enters the buffer: its press makes the key's
// action due (at most once at a time; a press while the action runs makes it due
// again). The driver takes due keys with TakeDue between its steps, in the order in
// which they became due, and runs their actions one at a time.
//
// The buffer holds at most kBufferLimit keys. A key that finds it full is refused: it
// is lost, an Ins among them leaves the insert toggle as it was, and the first key of
// each run of refused keys sounds the error signal, so that a paste of megabytes rings
// it once, not once a key.
class Keyboard {
 public:
  // Far more than anyone types ahead of the program.
  static constexpr std::size_t kBufferLimit = 256;

  Keyboard() = default;
  // `error_signal` sounds the error beep for a refused key.
  explicit Keyboard(std::function<void()> error_signal) : error_signal_(std::move(error_signal)) {}

  // A key as the user pressed it.
  void Press(KeyCode code);

  // The next key from the buffer, 0 when none is waiting. Never waits.
  KeyCode ReadKey();
  bool HasKey() const { return !buffer_.empty(); }
  std::size_t BufferedCount() const { return buffer_.size(); }

  // The insert toggle: off at start, flipped by every press of Ins.
  bool InsertOn() const { return insert_on_; }

  // Counts every press, trapped or not; a pause ends when it changes.
  std::uint64_t PressCount() const { return press_count_; }

  // F1, F2 and F10 can be armed; pressing an armed key makes its action due.
  void Arm(KeyCode code);
  bool IsArmed(KeyCode code) const;
  bool AnyDue() const { return !due_.empty(); }
  // The key whose action is due next, taken off the due list; 0 when none.
  KeyCode TakeDue();

 private:
  static int TrapIndex(KeyCode code);

  std::function<void()> error_signal_;
  std::deque<KeyCode> buffer_;
  // Set by a refused key, cleared by the next key the buffer takes.
  bool refusing_ = false;
  std::deque<KeyCode> due_;
  std::array<bool, 3> armed_{};
  bool insert_on_ = false;
  std::uint64_t press_count_ = 0;
};

}  // namespace vardek
