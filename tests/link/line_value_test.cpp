#include "link/line_value.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

struct LineCase {
  std::string text;
  std::int16_t value;
};

class LineValueTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineValueTest, ConvertsTheLine) {
  EXPECT_EQ(LineValue(GetParam().text), GetParam().value) << "line \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineValueTest,
    ::testing::Values(
        LineCase{"200", 200}, LineCase{"\n200", 200},  // the line feed after the previous CR
        LineCase{"  12", 12}, LineCase{"\t\n 12", 12}, LineCase{"12,x", 12}, LineCase{"12 34", 12},
        LineCase{"007", 7}, LineCase{"", 0}, LineCase{"\n", 0}, LineCase{"abc", 0},
        LineCase{"-", 0}, LineCase{".", 0}, LineCase{"x12", 0},
        // Halves go to the even neighbour.
        LineCase{"12.5", 12}, LineCase{"13.5", 14}, LineCase{"0.5", 0}, LineCase{"-2.5", -2},
        LineCase{"12.6", 13}, LineCase{".7", 1}, LineCase{"12.", 12}, LineCase{"+7", 7},
        LineCase{"-7", -7}, LineCase{"1e3", 1},
        // Read in single precision: this rounds to 12.5 before the halving.
        LineCase{"12.4999999999", 12},
        // Outside the signed 16-bit range: clamped.
        LineCase{"32767", 32767}, LineCase{"32767.5", 32767}, LineCase{"40000", 32767},
        LineCase{"-32768", -32768}, LineCase{"-40000", -32768},
        LineCase{std::string(60, '9'), 32767}, LineCase{"-" + std::string(60, '9'), -32768},
        LineCase{"0." + std::string(60, '0') + "1", 0}));

}  // namespace
}  // namespace vardek
