#pragma once

#include <map>
#include <optional>

namespace vardek {

// How many colours the terminal can show, as far as the text screen uses them.
enum class ColourDepth {
  kMonochrome,  // attributes only: bold, underline, reverse
  kEight,       // eight colours; bright foregrounds through bold
  kSixteen,     // sixteen colours; bright foregrounds directly
};

// Colours need 64 colour pairs: what an 8-colour terminal offers, and many more than
// the dozen combinations the program draws.
ColourDepth ChooseColourDepth(bool has_colours, int colours, int pairs);

// The terminal's (ANSI) number of a PC colour 0-15. The PC counts blue as 1 and red as
// 4, the terminal the other way round; brown (6) is the terminal's yellow.
short AnsiColour(int pc_colour);

// A cell's colours in the terminal's terms.
struct TerminalColour {
  short foreground = -1;  // -1: the terminal's default (monochrome)
  short background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const TerminalColour&) const = default;
};

// PC foreground 0-15 on background 0-7 as the terminal shows them at `depth`. In
// monochrome a background other than black is reverse video, with bold for a bright
// foreground. On black, the bright foregrounds are bold, except the two that must stand
// apart from light green (a field not yet visited): bright white (the text being edited)
// is bold and underlined, light red (a field visited) underlined only.
TerminalColour MapPcColour(int foreground, int background, ColourDepth depth);

// Colour pairs handed out as they are first needed. Pair 0 is fixed: it serves the one
// combination it shows (the terminal's default colours, -1 on -1, when those are in use).
class ColourPairs {
 public:
  ColourPairs(int pair_count, short pair0_foreground, short pair0_background);

  struct Pair {
    short number = 0;
    bool is_new = false;  // the caller defines it (init_pair) before first use
  };
  // The pair for a foreground and background; pair 0 when all pairs are taken.
  Pair For(short foreground, short background);

 private:
  int pair_count_;
  short pair0_foreground_;
  short pair0_background_;
  std::map<std::pair<short, short>, short> pairs_;
};

}  // namespace vardek
