// The one rounding of the program's numbers to signed 16 bits, used by the field texts
// and the device's read-out lines alike.
#include <gtest/gtest.h>

#include <limits>

#include "model/number_reader.hpp"

namespace vardek {
namespace {

TEST(RoundToInt16, RoundsAHalfToEvenAndTakesTheNearestEndBeyondTheRange) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    std::int16_t rounded;
  } cases[] = {
      {0.0f, 0},           {0.5f, 0},           {1.5f, 2},           {12.5f, 12},
      {13.5f, 14},         {-2.5f, -2},         {12.6f, 13},         {-12.6f, -13},
      {32767.0f, 32767},   {32767.5f, 32767},   {40000.0f, 32767},   {kInfinity, 32767},
      {-32768.0f, -32768}, {-32768.5f, -32768}, {-32769.0f, -32768}, {-kInfinity, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt16(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace vardek
