/*
 * Supplies a fixed set of 64 parameter values as a ready-made image, so that tests can share one
 * known input.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/program_state.hpp"

namespace vardek::testing {

// The bytes of examples/DEK.VAR: the Italian plan, "0612345678" and "1234#".
inline ParameterImage SampleImage() {
  constexpr int kSample[64] = {200, 0,   200, 0,   169, 1,   88,  2,   160, 15,  232, 3,   169,
                               1,   244, 1,   244, 1,   169, 1,   200, 0,   200, 0,   169, 1,
                               0,   6,   1,   2,   3,   4,   5,   6,   7,   8,   255, 255, 255,
                               255, 255, 255, 255, 255, 255, 255, 1,   2,   3,   4,   11,  255,
                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  ParameterImage image{};
  // The sample values all lie between 0 and 255, so narrowing them from int to int16_t changes
  // none of them.
  for (std::size_t i = 0; i < 64; ++i) image[i] = static_cast<std::int16_t>(kSample[i]);
  return image;
}

}  // namespace vardek::testing
