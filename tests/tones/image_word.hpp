#pragma once

#include <cstddef>

#include "model/program_state.hpp"

namespace vardek {

// Sets the little-endian 16-bit value at `index` and `index + 1`, as a field is stored.
inline void SetWord(ParameterImage& image, std::size_t index, int value) {
  image[index] = static_cast<std::int16_t>(value % 256);
  image[index + 1] = static_cast<std::int16_t>(value / 256);
}

}  // namespace vardek
