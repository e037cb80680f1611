#pragma once

#include <vector>

#include "host/curses/key_decoder.hpp"
#include "host/key_code.hpp"

namespace vardek {

// Terminal input through curses: learns the terminal's keys once curses runs, then
// reads everything waiting, without blocking, as key codes.
class CursesInput {
 public:
  explicit CursesInput(bool linux_console);

  struct Burst {
    std::vector<KeyCode> keys;
    bool resized = false;
  };
  // All input waiting now (the caller has polled the terminal, or been interrupted).
  Burst Read();

 private:
  bool CtrlHeld() const;

  bool linux_console_;
  KeyTable table_;
};

}  // namespace vardek
