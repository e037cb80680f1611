/*
 * Checks the code page 437 conversions to and from Unicode and the one-way reduction to ASCII. A
 * table of sample characters pins exact values, while loops over the code range test properties
 * that need no expected values. The tests share only that constant table, so their order is free.
 */
#include "host/cp437.hpp"

#include <gtest/gtest.h>

namespace vardek {
namespace {

struct Pairing {
  std::uint8_t code;
  char32_t unicode;
  // Not reversible: 179 and 186 both give '|'.
  char ascii;
};

// The characters the program draws, and letters a user types on an Italian keyboard.
constexpr Pairing kPairings[] = {
    {205, U'\u2550', '='},  // double horizontal line
    {176, U'\u2591', ':'},  // light shade
    {196, U'\u2500', '-'}, {179, U'\u2502', '|'}, {186, U'\u2551', '|'}, {201, U'\u2554', '+'},
    {219, U'\u2588', '#'}, {130, U'\u00E9', 'e'}, {133, U'\u00E0', 'a'}, {138, U'\u00E8', 'e'},
    {141, U'\u00EC', 'i'}, {149, U'\u00F2', 'o'}, {151, U'\u00F9', 'u'}, {128, U'\u00C7', 'C'},
    {144, U'\u00C9', 'E'}, {248, U'\u00B0', 'o'}, {225, U'\u00DF', 'B'}, {255, U'\u00A0', ' '},
    {'A', U'A', 'A'},      {' ', U' ', ' '},
};

TEST(Cp437, KnownCharactersMapBothWaysAndToTheirAsciiStandIn) {
  for (const Pairing& pairing : kPairings) {
    SCOPED_TRACE(static_cast<int>(pairing.code));
    EXPECT_EQ(Cp437ToUnicode(pairing.code), pairing.unicode);
    EXPECT_EQ(UnicodeToCp437(pairing.unicode), pairing.code);
    EXPECT_EQ(Cp437ToAscii(pairing.code), pairing.ascii);
  }
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  // Starts at 1 because code 0 becomes a blank, which maps back to 32. The counter is an int since
  // a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << code;
  }
}

TEST(Cp437, NulShowsAsABlankAndNoCharacterMapsToIt) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToAscii(0), ' ');
  EXPECT_EQ(UnicodeToCp437(U'\0'), std::nullopt);
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(UnicodeToCp437(U'\u4E2D'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, AsciiStandInsArePrintable) {
  // Code 0 belongs here, as its blank is the lowest character accepted.
  for (int code = 0; code < 256; ++code) {
    const char ascii = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= ' ' && ascii <= '~') << code;
  }
}

}  // namespace
}  // namespace vardek
