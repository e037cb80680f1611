#pragma once

#include <cstddef>

#include "model/byte_source.hpp"
#include "model/program_state.hpp"

namespace vardek {

// How many items a parameter file held, and how many of them started with a number.
struct ItemCount {
  std::size_t items = 0;
  std::size_t numbers = 0;
};

// Reads the items of a parameter file into `image`, the n-th item into index n - 1, each
// reduced to its byte value; indices no item reaches keep their value. Items are separated
// by blanks, commas and line ends; items after the 71st have no slot and are read and
// dropped. Throws FatalError "Input oltre la fine del file" when the file ends while the
// blanks in front of a further item are skipped.
ItemCount ReadParameterItems(ByteSource& source, ParameterImage& image);

}  // namespace vardek
