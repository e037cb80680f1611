#include "host/curses/cursor_style.hpp"

#include <curses.h>

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "host/curses/terminfo_strings.hpp"

namespace vardek {
namespace {

// DECSCUSR, "ESC [ Ps SP q"; 0 is the configured style only in some terminals (below).
constexpr std::string_view kDecscusrUnderline = "\x1b[4 q";
constexpr std::string_view kDecscusrBlock = "\x1b[2 q";
constexpr std::string_view kDecscusrReset = "\x1b[0 q";

// The Linux console's cursor size, "ESC [ ? n c": 2 underline, 6 full block, 0 default.
constexpr std::string_view kConsoleUnderline = "\x1b[?2c";
constexpr std::string_view kConsoleBlock = "\x1b[?6c";
constexpr std::string_view kConsoleDefault = "\x1b[?0c";

// VTE has understood DECSCUSR since 0.39.
constexpr int kVteWithCursorStyle = 3900;

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (const std::string_view prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// Terminals that take DECSCUSR 0 as the user's configured style. To xterm and
// rxvt-unicode 0 is a blinking block (as to the VT520), not what the user configured.
// tmux answers to TERM=screen as well, and GNU screen (4.9) passes the sequence on.
bool ResetsToConfiguredStyle(const CursorTerminal& terminal) {
  return terminal.tmux || terminal.kitty || terminal.vte_version >= kVteWithCursorStyle ||
         StartsWithAny(terminal.term, {"xterm-kitty", "screen", "tmux", "alacritty", "foot"});
}

// Terminals that set the cursor colour with OSC 12 and give their own back with OSC 112.
bool KnowsCursorColourReset(const CursorTerminal& terminal) {
  return terminal.tmux || terminal.kitty || terminal.vte_version > 0 ||
         StartsWithAny(terminal.term, {"xterm-kitty"});
}

// The default foreground's palette number from COLORFGBG ("0;15", "0;default;15"), or -1
// when it names none.
int DefaultForeground(std::string_view fg_bg) {
  const std::string_view first = fg_bg.substr(0, fg_bg.find(';'));
  int number = -1;
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), number);
  if (error != std::errc() || end != first.data() + first.size()) return -1;
  return number >= 0 && number <= 15 ? number : -1;
}

// The cursor takes the default foreground; a dark one is lost on the black cells.
bool IsDark(int palette_number) {
  return palette_number >= 0 && palette_number != 7 && palette_number < 9;
}

void ChooseShape(const CursorTerminal& terminal, CursorSequences& chosen) {
  if (terminal.term.starts_with("linux")) {
    chosen.underline = kConsoleUnderline;
    chosen.block = kConsoleBlock;
    chosen.shape_restore = kConsoleDefault;
  } else if (!terminal.style_underline.empty() && !terminal.style_block.empty()) {
    chosen.underline = terminal.style_underline;
    chosen.block = terminal.style_block;
    // Se sets a steady block in many descriptions (xterm's own default); where DECSCUSR 0
    // means the user's configured style, that gives it back.
    const bool reset = ResetsToConfiguredStyle(terminal) && terminal.style_reset == kDecscusrReset;
    chosen.shape_restore = reset ? terminal.style_reset : terminal.style_end;
  } else if (ResetsToConfiguredStyle(terminal)) {
    chosen.underline = kDecscusrUnderline;
    chosen.block = kDecscusrBlock;
    chosen.shape_restore = kDecscusrReset;
  } else if (terminal.term.starts_with("rxvt-unicode")) {
    // No reset to the configured style: the steady block is rxvt-unicode's default.
    chosen.underline = kDecscusrUnderline;
    chosen.block = kDecscusrBlock;
    chosen.shape_restore = kDecscusrBlock;
  }
}

void ChooseColour(const CursorTerminal& terminal, CursorSequences& chosen) {
  const int foreground = DefaultForeground(terminal.colour_fg_bg);
  if (!IsDark(foreground)) return;
  if (!terminal.colour_light.empty() && !terminal.colour_end.empty()) {
    chosen.colour = terminal.colour_light;
    chosen.colour_restore = terminal.colour_end;
  } else if (KnowsCursorColourReset(terminal)) {
    chosen.colour = "\x1b]12;";
    chosen.colour += kLightCursorColour;
    chosen.colour += '\a';
    chosen.colour_restore = "\x1b]112\a";
  } else if (terminal.term.starts_with("rxvt-unicode")) {
    // rxvt-unicode has no reset, but takes palette numbers: its cursor goes back to the
    // default foreground it had, which is what an unset cursor colour shows.
    chosen.colour = "\x1b]12;7\a";
    chosen.colour_restore = "\x1b]12;";
    chosen.colour_restore += std::to_string(foreground);
    chosen.colour_restore += '\a';
  }
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string WithParameter(const std::string& format, int value) {
  if (format.empty()) return {};
  const char* sequence = tiparm(format.c_str(), value);
  return sequence != nullptr ? sequence : "";
}

}  // namespace

CursorSequences ChooseCursorSequences(const CursorTerminal& terminal) {
  CursorSequences chosen;
  ChooseShape(terminal, chosen);
  ChooseColour(terminal, chosen);
  return chosen;
}

CursorTerminal DescribeCursorTerminal() {
  CursorTerminal terminal;
  terminal.term = Environment("TERM");
  terminal.tmux = !Environment("TMUX").empty();
  terminal.kitty = !Environment("KITTY_WINDOW_ID").empty();
  terminal.vte_version = std::atoi(Environment("VTE_VERSION").c_str());
  terminal.colour_fg_bg = Environment("COLORFGBG");
  const std::string style = TerminfoString("Ss");
  terminal.style_underline = WithParameter(style, 4);
  terminal.style_block = WithParameter(style, 2);
  terminal.style_reset = WithParameter(style, 0);
  terminal.style_end = TerminfoString("Se");
  const std::string colour = TerminfoString("Cs");
  if (!colour.empty()) {
    const char* sequence = tiparm(colour.c_str(), kLightCursorColour);
    if (sequence != nullptr) terminal.colour_light = sequence;
  }
  terminal.colour_end = TerminfoString("Cr");
  return terminal;
}

}  // namespace vardek
