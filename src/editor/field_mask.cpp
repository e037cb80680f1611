#include "editor/field_mask.hpp"

#include "editor/keyboard_primitives.hpp"

namespace vardek {
namespace {

bool IsDigit(KeyCode key) {
  return key >= '0' && key <= '9';
}
bool IsLetter(KeyCode key) {
  return ToUpperCase(key) >= 'A' && ToUpperCase(key) <= 'Z';
}
bool IsAtoD(KeyCode key) {
  return ToUpperCase(key) >= 'A' && ToUpperCase(key) <= 'D';
}

}  // namespace

KeyCode CheckMask(char mask_character, KeyCode key) {
  switch (mask_character) {
    case '9':
      return IsDigit(key) ? key : 0;
    case '#':
      return IsDigit(key) || IsAtoD(key) ? ToUpperCase(key) : 0;
    case '8':
      return IsDigit(key) || IsAtoD(key) || key == '#' || key == '*' ? ToUpperCase(key) : 0;
    case 'A':
      return IsAtoD(key) ? ToUpperCase(key) : 0;
    case 'a':
      return IsLetter(key) ? ToLowerCase(key) : 0;
    case '*':
      return IsLetter(key) || key == '\'' || key == '-' || key == '.' || key == '*' ? key : 0;
    case '?':
      return key;
    default:
      return 0;
  }
}

}  // namespace vardek
