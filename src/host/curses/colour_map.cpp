#include "host/curses/colour_map.hpp"

#include <array>

namespace vardek {

ColourDepth ChooseColourDepth(bool has_colours, int colours, int pairs) {
  if (!has_colours) return ColourDepth::kMonochrome;
  if (colours >= 16 && pairs >= 64) return ColourDepth::kSixteen;
  if (colours >= 8 && pairs >= 64) return ColourDepth::kEight;
  return ColourDepth::kMonochrome;
}

short AnsiColour(int pc_colour) {
  // black, blue, green, cyan, red, magenta, brown, light grey
  static constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  const int colour = pc_colour & 15;
  return static_cast<short>(kAnsi[colour & 7] + (colour & 8));
}

TerminalColour MapPcColour(int foreground, int background, ColourDepth depth) {
  const bool bright = (foreground & 8) != 0;
  switch (depth) {
    case ColourDepth::kSixteen:
      return {AnsiColour(foreground), AnsiColour(background & 7), false, false};
    case ColourDepth::kEight:
      return {AnsiColour(foreground & 7), AnsiColour(background & 7), bright, false};
    case ColourDepth::kMonochrome:
      break;
  }
  if ((background & 7) != 0) return {-1, -1, bright, true, false};
  constexpr int kLightRed = 12;
  constexpr int kBrightWhite = 15;
  const int colour = foreground & 15;
  if (colour == kLightRed) return {-1, -1, false, false, true};
  return {-1, -1, bright, false, colour == kBrightWhite};
}

ColourPairs::ColourPairs(int pair_count, short pair0_foreground, short pair0_background)
    : pair_count_(pair_count),
      pair0_foreground_(pair0_foreground),
      pair0_background_(pair0_background) {}

ColourPairs::Pair ColourPairs::For(short foreground, short background) {
  if (foreground == pair0_foreground_ && background == pair0_background_) return {0, false};
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs_.find(key); found != pairs_.end()) return {found->second, false};
  const int next = static_cast<int>(pairs_.size()) + 1;
  if (next >= pair_count_) return {0, false};
  pairs_.emplace(key, static_cast<short>(next));
  return {static_cast<short>(next), true};
}

}  // namespace vardek
