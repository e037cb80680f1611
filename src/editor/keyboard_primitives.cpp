#include "editor/keyboard_primitives.hpp"

namespace vardek {

// The keyboard layer already delivers extended keys as minus their scan code, so the
// next buffered key is the KeyCode itself.
KeyCode ReadKey(Host& host) {
  return host.Keys().ReadKey();
}

std::int16_t InsertState(Host& host) {
  return host.Keys().InsertOn() ? -1 : 0;
}

void ErrorBeep(Host& host) {
  host.ErrorBeep();
}

KeyCode ToLowerCase(KeyCode code) {
  if (code > 64 && code < 91) return static_cast<KeyCode>(code | 32);
  return code;
}

KeyCode ToUpperCase(KeyCode code) {
  if (code > 96 && code < 123) return static_cast<KeyCode>(code & 95);
  return code;
}

}  // namespace vardek
