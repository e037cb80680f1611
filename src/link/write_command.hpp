#pragma once

#include <cstdint>
#include <string>

namespace vardek {

// The seven bytes that write one EEPROM byte: "Z", the index as two upper-case hex
// digits, a blank, the value's low 8 bits as two upper-case hex digits, a carriage
// return.
std::string WriteCommand(int index, std::int16_t value);

}  // namespace vardek
