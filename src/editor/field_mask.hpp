#pragma once

#include "host/key_code.hpp"

namespace vardek {

// The key as a field position with this mask character admits it (converted where the
// mask says so), or 0 when the position refuses it. Meant for keys of code 0 or more.
//   '9' digits; '#' digits and A-D; '8' digits, A-D, '#' and '*' (the DTMF symbols);
//   'A' A-D; 'a' letters; '*' letters, apostrophe, hyphen, full stop and '*';
//   '?' every key; any other character refuses every key.
// a to d under '#', '8' and 'A' are stored upper case, letters under 'a' lower case.
KeyCode CheckMask(char mask_character, KeyCode key);

}  // namespace vardek
