#include "host/curses/bell.hpp"

#include <utility>

namespace vardek {
namespace {

// Linux console: ESC [ 10 ; n ] sets the bell pitch in Hz, ESC [ 11 ; n ] its duration in
// milliseconds; without a number each goes back to its default.
constexpr std::string_view kFirstTone = "\033[10;200]\033[11;55]\a";
// The console takes pitch and duration when the bell starts, so the defaults can come
// back right behind it.
constexpr std::string_view kSecondTone = "\033[10;400]\a\033[10]\033[11]";
constexpr std::string_view kDefaults = "\033[10]\033[11]";

}  // namespace

Bell::Bell(bool console_tones, std::function<void(std::string_view)> write,
           std::function<void()> beep)
    : console_tones_(console_tones), write_(std::move(write)), beep_(std::move(beep)) {}

void Bell::Ring(Instant now) {
  if (!console_tones_) {
    beep_();
    return;
  }
  write_(kFirstTone);
  settings_changed_ = true;
  second_tone_at_ = now + kTick;
}

void Bell::Service(Instant now) {
  if (!second_tone_at_ || now < *second_tone_at_) return;
  second_tone_at_.reset();
  write_(kSecondTone);
  settings_changed_ = false;
}

void Bell::Restore() {
  second_tone_at_.reset();
  if (!settings_changed_) return;
  write_(kDefaults);
  settings_changed_ = false;
}

}  // namespace vardek
