#pragma once

#include <string>

namespace vardek {

// The cursor colour set where the terminal's own one would not show on the black cells:
// light grey, like the program's text.
inline constexpr const char* kLightCursorColour = "rgb:c0/c0/c0";

// What decides how the cursor's shape and colour are set: the terminal type, the
// environment markers of emulators that do not show in TERM, and the description's own
// capabilities, already filled in with their parameters ("" where a capability is absent).
struct CursorTerminal {
  std::string term;
  bool tmux = false;            // TMUX is set
  bool kitty = false;           // KITTY_WINDOW_ID is set
  int vte_version = 0;          // VTE_VERSION (0.40 is 4000), 0 outside VTE
  std::string colour_fg_bg;     // COLORFGBG, "foreground;background" palette numbers
  std::string style_underline;  // Ss with 4, steady underline
  std::string style_block;      // Ss with 2, steady block
  std::string style_reset;      // Ss with 0
  std::string style_end;        // Se
  std::string colour_light;     // Cs with kLightCursorColour
  std::string colour_end;       // Cr
};

// The sequences that set the insert (underline) and overwrite (block) cursor, and those
// that give the terminal its own cursor back at exit. Empty where nothing is sent.
struct CursorSequences {
  std::string underline;
  std::string block;
  std::string shape_restore;
  std::string colour;          // makes the cursor light, visible on the black cells
  std::string colour_restore;  // the terminal's own cursor colour back
  bool operator==(const CursorSequences&) const = default;
};

CursorSequences ChooseCursorSequences(const CursorTerminal& terminal);

// The terminal that curses runs on, as TERM, the environment and terminfo describe it.
CursorTerminal DescribeCursorTerminal();

}  // namespace vardek
