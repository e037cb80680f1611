/*
 * Checks both directions between a byte and its two hex digits: writing in either case, and
 * reading, which gives no value for text of another length.
 */
#include "host/hex_digits.hpp"

#include <gtest/gtest.h>

namespace vardek {
namespace {

TEST(HexDigits, TwoDigitsOfTheLowByteInTheCaseAsked) {
  EXPECT_EQ(TwoHexDigits(0x0A, HexCase::kUpper), "0A");
  EXPECT_EQ(TwoHexDigits(0xFE, HexCase::kLower), "fe");
  EXPECT_EQ(TwoHexDigits(0x1FF, HexCase::kUpper), "FF");
}

// Signs and blanks are tried because the C library's strtol would accept them.
TEST(HexDigits, OnlyTwoDigitsReadAsAByte) {
  const struct {
    const char* digits;
    std::optional<int> byte;
  } cases[] = {
      {"00", 0},
      {"0a", 10},
      {"Ff", 255},
      {"7", std::nullopt},
      {"123", std::nullopt},
      {"1g", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(HexByteValue(test.digits), test.byte) << test.digits;
  }
}

}  // namespace
}  // namespace vardek
