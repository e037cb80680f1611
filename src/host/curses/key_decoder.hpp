#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_code.hpp"

namespace vardek {

// Terminal keys as PC key codes. The terminal library turns the byte sequences it knows
// into its own key numbers; this file says which PC key each capability and sequence is,
// learns the library's numbers at start, and decodes what the library delivers.
// Everything here is plain logic: the library is reached through KeyCatalogue.

// Shift-Tab, which the PC reports with scan code 15.
inline constexpr KeyCode kShiftTab = -15;

// A typed byte that is no character of the locale (an accented letter from a terminal
// that sends UTF-8 while LANG=C): no PC key stands for it, so it gets a code outside the PC's
// scan codes, which the editor refuses with the error beep like any key it does not know.
inline constexpr KeyCode kUndecodedByte = -256;

// An ordinary character typed (a Unicode code point) as a key: Enter for both CR and
// LF, Backspace for both BS and DEL, other ASCII as it is, other characters as their
// code page 437 code; none for NUL and for characters the code page lacks.
std::optional<KeyCode> KeyForCharacter(char32_t character);

// The key with Ctrl held: Left, Right, Home, End, PgUp and PgDn have Ctrl forms; other
// keys stay as they are.
KeyCode WithCtrl(KeyCode key);

// What the key table needs from the terminal library.
class KeyCatalogue {
 public:
  virtual ~KeyCatalogue() = default;
  // A string capability of the terminal's description; none when it is absent.
  virtual std::optional<std::string> Capability(std::string_view name) = 0;
  // The library's key number for a sequence: positive when known, 0 when unknown,
  // negative when it conflicts with a longer known sequence (key_defined).
  virtual int CodeOf(const std::string& bytes) = 0;
  // Makes the library report `bytes` as key number `code` (define_key).
  virtual bool Define(const std::string& bytes, int code) = 0;
  // Whether the library already uses key number `code` (has_key).
  virtual bool InUse(int code) = 0;
};

// The library's key numbers and the PC keys they stand for.
class KeyTable {
 public:
  // Learns the terminal's own key descriptions, then defines the common sequences it
  // lacks: with the terminal's own number for the same key where it has one, else with
  // a number of ours from `first_private_code` on that the library does not use. The
  // bytes the description gives a key the program uses are that key (vt100's F10 is the
  // keypad's 8 in application mode); the keypad's character keys come next, before the
  // description's keypad corners, which name some of the same bytes: keypad 7 types a 7.
  // Where the cursor keys run in application mode, the normal-mode Left and Right are
  // PuTTY's Ctrl-Left and Ctrl-Right.
  static KeyTable Learn(KeyCatalogue& catalogue, int first_private_code);

  std::optional<KeyCode> Find(int library_code) const;

 private:
  std::map<int, KeyCode> keys_;
};

// One unit of terminal input as the library delivers it.
struct TerminalInput {
  // kUndecoded: a typed byte that begins no character of the locale.
  enum class Kind { kCharacter, kKey, kUndecoded };
  Kind kind = Kind::kCharacter;
  std::int32_t value = 0;  // a Unicode code point, the library's key number, or the byte
  bool ctrl_held = false;  // the Linux console's modifier state when a key came
};

// Decodes one burst of input, everything that was waiting at once, into key codes.
// An Esc is the Esc key when nothing follows it in the burst, or another Esc or a key
// the library has decoded does (tmux sends Esc and a key pressed right after it as one
// Alt-key, and the program has no Alt bindings). The library has already waited the Esc
// delay for the rest of a sequence, so an Esc with characters behind it starts a
// sequence the library does not know (dropped whole, so that an unknown function key
// does not end the form; an Esc that cuts it short is read on its own) or is Alt held
// with a character (dropped with it).
std::vector<KeyCode> DecodeInput(std::span<const TerminalInput> burst, const KeyTable& table);

}  // namespace vardek
