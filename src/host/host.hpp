#pragma once

#include <functional>
#include <optional>

#include "host/file_system.hpp"
#include "host/instant.hpp"
#include "host/keyboard.hpp"
#include "host/serial_line.hpp"
#include "host/text_screen.hpp"

namespace vardek {

// Every platform service the program uses: the text screen, the keyboard, the clock,
// the serial line, the file system and the speaker. One real implementation drives a POSIX
// terminal; one simulated implementation runs in virtual time for the tests.
class Host {
 public:
  Host() = default;
  virtual ~Host() = default;
  // The simulated host's parts keep pointers to their host, and a host stands for the
  // one machine the program runs on: never copied, never moved.
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  TextScreen& Screen() { return screen_; }
  Keyboard& Keys() { return keyboard_; }
  virtual SerialLine& Serial() = 0;
  // Where the parameter file is loaded from and saved to.
  virtual FileSystem& Files() = 0;

  // The monotonic clock.
  virtual Instant Now() = 0;

  // The one wait of the program. Returns as soon as `ready()` is true, or when
  // `deadline` has passed (never, without one). While it waits it shows the screen,
  // turns terminal input into key presses and fills the serial receive buffer.
  // `ready` is checked first, so a wait whose condition already holds returns at once.
  // Due function-key actions are never run in here.
  // Throws TerminationRequested when the program is asked to end.
  virtual void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) = 0;

  // The two-tone error signal (200 Hz, then 400 Hz, one tick each); returns at once.
  virtual void ErrorBeep() = 0;

 private:
  TextScreen screen_;
  // A key refused by a full buffer sounds the host's error signal.
  Keyboard keyboard_{[this] { ErrorBeep(); }};
};

}  // namespace vardek
