#include "host/curses/cursor_style.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vardek {
namespace {

// A description with xterm's Ss, Se, Cs and Cr, filled in as terminfo gives them.
CursorTerminal XtermLike(std::string term) {
  CursorTerminal terminal;
  terminal.term = std::move(term);
  terminal.style_underline = "\x1b[4 q";
  terminal.style_block = "\x1b[2 q";
  terminal.style_reset = "\x1b[0 q";
  terminal.style_end = "\x1b[2 q";
  terminal.colour_light = "\x1b]12;rgb:c0/c0/c0\a";
  terminal.colour_end = "\x1b]112\a";
  return terminal;
}

CursorTerminal Bare(std::string term) {
  CursorTerminal terminal;
  terminal.term = std::move(term);
  return terminal;
}

const CursorSequences kDecscusr{"\x1b[4 q", "\x1b[2 q", "\x1b[0 q", "", ""};
// Ended with the steady block, where DECSCUSR 0 would be a blinking one.
const CursorSequences kDecscusrSteady{"\x1b[4 q", "\x1b[2 q", "\x1b[2 q", "", ""};
const CursorSequences kNothing{};

struct ShapeCase {
  const char* name;
  CursorTerminal terminal;
  CursorSequences expected;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeTest, ChoosesTheSequences) {
  EXPECT_EQ(ChooseCursorSequences(GetParam().terminal), GetParam().expected);
}

CursorTerminal InTmux(CursorTerminal terminal) {
  terminal.tmux = true;
  return terminal;
}

CursorTerminal InKitty(CursorTerminal terminal) {
  terminal.kitty = true;
  return terminal;
}

CursorTerminal InVte(CursorTerminal terminal, int version) {
  terminal.vte_version = version;
  return terminal;
}

// An Ss that is not DECSCUSR.
CursorTerminal OtherStyle() {
  CursorTerminal terminal = Bare("odd");
  terminal.style_underline = "U";
  terminal.style_block = "B";
  terminal.style_reset = "R";
  terminal.style_end = "E";
  return terminal;
}

template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorShapeTest,
    testing::Values(
        // Ss in terminfo. xterm takes DECSCUSR 0 as a blinking block: its Se, the steady
        // block it starts with, ends it.
        ShapeCase{"Xterm", XtermLike("xterm-256color"), kDecscusrSteady},
        // Where 0 is the user's configured style, 0 rather than Se's steady block.
        ShapeCase{"TmuxWithSs", InTmux(XtermLike("tmux-256color")), kDecscusr},
        ShapeCase{"KittyWithSs", InKitty(XtermLike("xterm-256color")), kDecscusr},
        ShapeCase{"VteWithSs", InVte(XtermLike("xterm-256color"), 7000), kDecscusr},
        // An Ss that is not DECSCUSR: its own Se ends it.
        ShapeCase{"OtherSs", OtherStyle(), {"U", "B", "E", "", ""}},
        // No Ss, but known to understand DECSCUSR by TERM...
        ShapeCase{"RxvtUnicode", Bare("rxvt-unicode-256color"), kDecscusrSteady},
        ShapeCase{"Kitty", Bare("xterm-kitty"), kDecscusr},
        ShapeCase{"ScreenUnderTmuxOrScreen", Bare("screen"), kDecscusr},
        ShapeCase{"Screen256", Bare("screen-256color"), kDecscusr},
        // ... or by the emulator's own environment marker.
        ShapeCase{"TmuxMarker", InTmux(Bare("vt100")), kDecscusr},
        ShapeCase{"KittyMarker", InKitty(Bare("xterm-color")), kDecscusr},
        ShapeCase{"Vte", InVte(Bare("xterm-color"), 6800), kDecscusr},
        ShapeCase{"OldVte", InVte(Bare("xterm-color"), 3800), kNothing},
        // The Linux console's own cursor size, whatever else is set.
        ShapeCase{
            "LinuxConsole", InTmux(Bare("linux")), {"\x1b[?2c", "\x1b[?6c", "\x1b[?0c", "", ""}},
        // Nothing for terminals not known to take it (old rxvt prints DECSCUSR's "q").
        ShapeCase{"Vt100", Bare("vt100"), kNothing}, ShapeCase{"OldRxvt", Bare("rxvt"), kNothing},
        ShapeCase{"Dumb", Bare("dumb"), kNothing}),
    CaseName<ShapeCase>);

struct ColourCase {
  const char* name;
  CursorTerminal terminal;
  const char* colour_fg_bg;
  std::string colour;
  std::string restore;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(CursorColourTest, LightCursorOnlyWhereTheDefaultForegroundIsDark) {
  CursorTerminal terminal = GetParam().terminal;
  terminal.colour_fg_bg = GetParam().colour_fg_bg;
  const CursorSequences chosen = ChooseCursorSequences(terminal);
  EXPECT_EQ(chosen.colour, GetParam().colour);
  EXPECT_EQ(chosen.colour_restore, GetParam().restore);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorColourTest,
    testing::Values(
        // rxvt-unicode's defaults: black on white. It has no OSC 112; the palette number of
        // its foreground gives the cursor back.
        ColourCase{"RxvtDarkOnLight", Bare("rxvt-unicode-256color"), "0;default;15", "\x1b]12;7\a",
                   "\x1b]12;0\a"},
        ColourCase{"RxvtTwoFields", Bare("rxvt-unicode"), "4;15", "\x1b]12;7\a", "\x1b]12;4\a"},
        ColourCase{"RxvtDarkGreyOnLight", Bare("rxvt-unicode"), "8;15", "\x1b]12;7\a",
                   "\x1b]12;8\a"},
        ColourCase{"RxvtLightOnDark", Bare("rxvt-unicode"), "15;default;0", "", ""},
        ColourCase{"RxvtGreyOnDark", Bare("rxvt-unicode"), "7;0", "", ""},
        ColourCase{"RxvtNamedColours", Bare("rxvt-unicode"), "default;default;0", "", ""},
        ColourCase{"RxvtUnset", Bare("rxvt-unicode"), "", "", ""},
        // Cs and Cr in terminfo.
        ColourCase{"XtermDarkOnLight", XtermLike("xterm"), "0;15", "\x1b]12;rgb:c0/c0/c0\a",
                   "\x1b]112\a"},
        // OSC 112 known without terminfo.
        ColourCase{"Kitty", Bare("xterm-kitty"), "0;15", "\x1b]12;rgb:c0/c0/c0\a", "\x1b]112\a"},
        // A terminal that could not give its colour back is left alone.
        ColourCase{"Vt100", Bare("vt100"), "0;15", "", ""},
        ColourCase{"Garbage", Bare("rxvt-unicode"), "0x;15", "", ""}),
    CaseName<ColourCase>);

}  // namespace
}  // namespace vardek
