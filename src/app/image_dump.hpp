#pragma once

#include <cstdint>
#include <string>

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// One value of the image dump: a blank, the value right-aligned in three positions and
// four blanks. A value too wide for three positions is printed in full after a percent
// sign, so its entry is longer and the entries after it move right.
std::string FormatImageEntry(std::int16_t value);

// The closing screen's heading on row 3 and WorkingImage indices 0 to 63 from row 5,
// one logical line that the screen wraps at column 80: ten values a row.
void ShowImage(const ProgramState& state, Host& host);

}  // namespace vardek
