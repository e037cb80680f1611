#pragma once

#include "model/byte_source.hpp"
#include "model/program_state.hpp"

namespace vardek {

// Reads the items of a parameter file into `image`, the n-th item into index n - 1, each
// reduced to its byte value; indices no item reaches keep their value. Items are separated
// by blanks, commas and line ends; items after the 71st have no slot and are read and
// dropped. Throws FatalError "Input oltre la fine del file" when the file ends while the
// blanks in front of a further item are skipped.
void ReadParameterItems(ByteSource& source, ParameterImage& image);

}  // namespace vardek
