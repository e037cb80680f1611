#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "host/instant.hpp"

namespace vardek {

// The error signal: on the Linux console two tones, 200 Hz then 400 Hz, one tick each,
// by the console's own bell pitch and duration settings; elsewhere the terminal's bell,
// which is what users expect there (and the only signal that reaches them over SSH).
// Ringing returns at once: the second tone is due one tick later and sounds at the
// host's next wait (Service), which wakes up for it (NextDue).
class Bell {
 public:
  // `write` sends bytes to the console; `beep` rings the terminal's bell.
  Bell(bool console_tones, std::function<void(std::string_view)> write, std::function<void()> beep);

  // Starts the signal; a signal still sounding is cut short and starts again.
  void Ring(Instant now);
  // Sounds the second tone once it is due.
  void Service(Instant now);
  // When Service has something to do.
  std::optional<Instant> NextDue() const { return second_tone_at_; }
  // Puts the console's bell pitch and duration back to their defaults, which otherwise
  // stay set after the program ends.
  void Restore();

 private:
  bool console_tones_;
  std::function<void(std::string_view)> write_;
  std::function<void()> beep_;
  std::optional<Instant> second_tone_at_;
  bool settings_changed_ = false;
};

}  // namespace vardek
