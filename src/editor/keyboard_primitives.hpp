#pragma once

#include "host/host.hpp"
#include "host/key_code.hpp"

namespace vardek {

// The next key from the keyboard buffer, 0 at once when none is waiting.
KeyCode ReadKey(Host& host);
// -1 when the keyboard's insert toggle is on, 0 when it is off.
std::int16_t InsertState(Host& host);
// The two-tone error signal.
void ErrorBeep(Host& host);
// A to Z become a to z; every other code is returned unchanged.
KeyCode ToLowerCase(KeyCode code);
// a to z become A to Z; every other code is returned unchanged.
KeyCode ToUpperCase(KeyCode code);

}  // namespace vardek
