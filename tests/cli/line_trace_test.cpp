#include "cli/line_trace.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

std::string Fields(char direction, const std::string& bytes) {
  return BurstFields(direction,
                     std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(BurstFields, HexThenThePrintableForm) {
  EXPECT_EQ(Fields('>', "X"), "> 58 |X|");
  EXPECT_EQ(Fields('<', "Err.\r\n"), "< 45 72 72 2E 0D 0A |Err...|");
  EXPECT_EQ(Fields('>', "Z3F FF\r"), "> 5A 33 46 20 46 46 0D |Z3F FF.|");
  EXPECT_EQ(Fields('<', std::string("\x06\x00\x7f\xff ~", 6)), "< 06 00 7F FF 20 7E |.... ~|");
}

}  // namespace
}  // namespace vardek
