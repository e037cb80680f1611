#include "host/curses/colour_map.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace vardek {
namespace {

TEST(ColourMap, PcColoursBecomeTheTerminalsNumbers) {
  // black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones
  constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), kAnsi[pc]) << pc;
}

struct ColourCase {
  int fg;
  int bg;
  ColourDepth depth;
  TerminalColour expected;
};

// "Fg14OnBg1Eight": the PC colours and the terminal's depth.
std::string CaseName(const ColourCase& c) {
  const char* depth = c.depth == ColourDepth::kSixteen ? "Sixteen"
                      : c.depth == ColourDepth::kEight ? "Eight"
                                                       : "Monochrome";
  std::string name = "Fg";
  name += std::to_string(c.fg);
  name += "OnBg";
  name += std::to_string(c.bg);
  name += depth;
  return name;
}

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << CaseName(c);
}

class MapPcColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(MapPcColourTest, Maps) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(MapPcColour(c.fg, c.bg, c.depth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapPcColourTest,
    testing::Values(
        // Sixteen colours: bright foregrounds directly.
        ColourCase{14, 1, ColourDepth::kSixteen, {11, 4, false, false}},  // title
        ColourCase{15, 1, ColourDepth::kSixteen, {15, 4, false, false}},  // form
        ColourCase{12, 0, ColourDepth::kSixteen, {9, 0, false, false}},
        ColourCase{10, 0, ColourDepth::kSixteen, {10, 0, false, false}},
        ColourCase{15, 3, ColourDepth::kSixteen, {15, 6, false, false}},  // prompt
        ColourCase{7, 0, ColourDepth::kSixteen, {7, 0, false, false}},
        ColourCase{0, 7, ColourDepth::kSixteen, {0, 7, false, false}},  // key labels
        // Eight colours: the dark colour, bold for bright.
        ColourCase{14, 1, ColourDepth::kEight, {3, 4, true, false}},
        ColourCase{12, 0, ColourDepth::kEight, {1, 0, true, false}},
        ColourCase{2, 0, ColourDepth::kEight, {2, 0, false, false}},
        ColourCase{7, 0, ColourDepth::kEight, {7, 0, false, false}},
        ColourCase{0, 7, ColourDepth::kEight, {0, 7, false, false}},
        // Monochrome: bold for bright, reverse for any background but black.
        ColourCase{15, 1, ColourDepth::kMonochrome, {-1, -1, true, true}},
        ColourCase{7, 0, ColourDepth::kMonochrome, {-1, -1, false, false}},
        ColourCase{0, 7, ColourDepth::kMonochrome, {-1, -1, false, true}}),
    [](const testing::TestParamInfo<ColourCase>& tested) { return CaseName(tested.param); });

// On a monochrome terminal the form's three kinds of field still look different: not yet
// visited (light green), visited (light red) and being edited (bright white), and none
// like the plain text (light grey).
TEST(ColourMap, MonochromeFieldsStandApart) {
  constexpr int kFieldColours[] = {10, 12, 15, 7};
  std::set<std::tuple<bool, bool, bool>> looks;
  for (const int fg : kFieldColours) {
    const TerminalColour shown = MapPcColour(fg, 0, ColourDepth::kMonochrome);
    looks.insert({shown.bold, shown.reverse, shown.underline});
  }
  EXPECT_EQ(looks.size(), std::size(kFieldColours));
}

TEST(ColourMap, DepthFollowsColoursAndPairs) {
  EXPECT_EQ(ChooseColourDepth(true, 256, 65536), ColourDepth::kSixteen);
  EXPECT_EQ(ChooseColourDepth(true, 16, 64), ColourDepth::kSixteen);
  EXPECT_EQ(ChooseColourDepth(true, 8, 64), ColourDepth::kEight);  // xterm, linux
  EXPECT_EQ(ChooseColourDepth(true, 16, 32), ColourDepth::kMonochrome);
  EXPECT_EQ(ChooseColourDepth(true, 8, 32), ColourDepth::kMonochrome);
  EXPECT_EQ(ChooseColourDepth(false, 0, 0), ColourDepth::kMonochrome);
}

TEST(ColourPairs, PairZeroServesItsOwnColoursAndOthersAreNumberedOnFirstUse) {
  ColourPairs pairs(64, -1, -1);
  const ColourPairs::Pair first = pairs.For(3, 4);
  EXPECT_EQ(first.number, 1);
  EXPECT_TRUE(first.is_new);
  EXPECT_EQ(pairs.For(3, 4).number, 1);
  EXPECT_FALSE(pairs.For(3, 4).is_new);
  EXPECT_EQ(pairs.For(4, 3).number, 2);
  EXPECT_EQ(pairs.For(7, 0).number, 3);
  EXPECT_EQ(pairs.For(-1, -1).number, 0);
  EXPECT_FALSE(pairs.For(-1, -1).is_new);

  ColourPairs white_on_black(64, 7, 0);  // the terminal had no default colours
  EXPECT_EQ(white_on_black.For(7, 0).number, 0);
  EXPECT_EQ(white_on_black.For(3, 4).number, 1);
}

TEST(ColourPairs, FallsBackToPairZeroWhenAllAreTaken) {
  ColourPairs pairs(3, -1, -1);
  EXPECT_EQ(pairs.For(1, 0).number, 1);
  EXPECT_EQ(pairs.For(2, 0).number, 2);
  EXPECT_EQ(pairs.For(3, 0).number, 0);
  EXPECT_EQ(pairs.For(1, 0).number, 1);
}

// The colours the program's screens use get a pair each on an 8-colour terminal, and
// stay apart there even though bright and dark foregrounds share a terminal colour.
TEST(ColourPairs, TheProgramsColoursGetTheirOwnPairsOnEightColours) {
  const std::pair<int, int> used[] = {{7, 0},  {14, 1}, {2, 0}, {15, 1}, {10, 0},
                                      {12, 0}, {15, 3}, {0, 7}, {15, 0}, {14, 0}};
  ColourPairs pairs(64, -1, -1);
  std::set<std::tuple<short, short, bool>> looks;
  for (const auto& [fg, bg] : used) {
    const TerminalColour colour = MapPcColour(fg, bg, ColourDepth::kEight);
    EXPECT_NE(pairs.For(colour.foreground, colour.background).number, 0) << fg << " on " << bg;
    looks.insert({colour.foreground, colour.background, colour.bold});
  }
  EXPECT_EQ(looks.size(), std::size(used));
}

}  // namespace
}  // namespace vardek
