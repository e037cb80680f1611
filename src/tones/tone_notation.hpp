#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vardek {

// One element of an Asterisk or DAHDI tone list, `[!]freq[(+|*)freq][/ms]` or the same
// with MIDI notes (`M69`), as written; what it plays is the fit's business (tone_fit.hpp).
struct ToneElement {
  bool once = false;   // "!": played the first time only, not when the list repeats
  bool notes = false;  // "M": the numbers are MIDI notes, not Hz
  int first = 0;       // Hz or note; 0 Hz is silence
  char join = 0;       // '+' (the two summed), '*' (the first modulated by the second), or 0
  int second = 0;
  int duration_ms = 0;  // 0 when there is no "/ms" (or "/0"): played without end
  friend bool operator==(const ToneElement&, const ToneElement&) = default;
};

struct ToneListParse {
  std::vector<ToneElement> elements;
  // Empty when the text is a tone list; else why not, in Italian.
  std::string error;
};

// The largest number an element may hold; past any field of the device, and small enough
// that no sum of a list's durations overflows.
inline constexpr int kToneNumberMax = 99999;

// `text` read as Asterisk reads a tone list (main/indications.c): elements joined by ","
// (by "|" when the text holds no ","), blanks around an element ignored. Stricter than
// Asterisk, which stops at the first element it cannot read: any such element, an empty
// one or a number past kToneNumberMax is an error, so a typing mistake is never half
// taken.
ToneListParse ParseToneList(std::string_view text);

// The frequency of MIDI note `note` (0 to 127), rounded to the hertz: A4, note 69, 440 Hz.
int NoteFrequencyHz(int note);
inline constexpr int kMidiNoteMax = 127;

}  // namespace vardek
