#pragma once

#include <cstdint>

#include "model/program_state.hpp"

namespace vardek {

// The largest integer not greater than value / 256.
std::int16_t HighByte(std::int16_t value);
// value - 256 * HighByte(value): always 0 to 255.
std::int16_t LowByte(std::int16_t value);

// WorkingImage to the fifteen fields of FieldTable (every column of fields 1 to 15).
void DecodeImage(ProgramState& state);
// The texts of fields 1 to 15 back into WorkingImage indices 0 to 64.
void EncodeFields(ProgramState& state);

}  // namespace vardek
