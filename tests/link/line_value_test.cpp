#include "link/line_value.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vardek {
namespace {

struct LineCase {
  std::string text;
  std::int16_t value;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

// The line's text in letters and digits: "\t\n 12" is "LineTabLfSpace12", "" is
// "LineEmpty".
std::string LineName(const ::testing::TestParamInfo<LineCase>& tested) {
  const std::string& text = tested.param.text;
  if (text.empty()) return "LineEmpty";
  std::string name = "Line";
  for (const char c : text) {
    switch (c) {
      case ' ':
        name += "Space";
        break;
      case '\t':
        name += "Tab";
        break;
      case '\n':
        name += "Lf";
        break;
      case '.':
        name += "Point";
        break;
      case ',':
        name += "Comma";
        break;
      case '+':
        name += "Plus";
        break;
      case '-':
        name += "Minus";
        break;
      default:
        name += c;
    }
  }
  return name;
}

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
        LineCase{"0." + std::string(60, '0') + "1", 0}),
    LineName);

// The command line refuses a line that holds no number instead of reading it as 0.
TEST(LineNumber, IsNothingWhereNoDigitBeginsTheNumber) {
  for (const std::string text : {"", "\n", "??", "abc", "-", ".", "+.", "x12"}) {
    EXPECT_EQ(LineNumber(text), std::nullopt) << ::testing::PrintToString(text);
  }
  for (const auto& [text, value] : std::vector<std::pair<std::string, std::int16_t>>{
           {"0", 0}, {"\n0", 0}, {"-0", 0}, {".7", 1}, {"12,x", 12}}) {
    EXPECT_EQ(LineNumber(text), value) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace vardek
