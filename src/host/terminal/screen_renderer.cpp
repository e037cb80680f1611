#include "host/terminal/screen_renderer.hpp"

#include <curses.h>

#include <algorithm>
#include <string>

#include "host/terminal/cp437.hpp"
#include "host/terminal/terminfo_strings.hpp"

namespace vardek {
namespace {

constexpr int kSteadyBlock = 2;
constexpr int kSteadyUnderline = 4;

}  // namespace

ScreenRenderer::Colours ScreenRenderer::StartColours() {
  if (!has_colors() || start_color() == ERR) return {ColourDepth::kMonochrome, {0, -1, -1}};
  const ColourDepth depth = ChooseColourDepth(true, COLORS, COLOR_PAIRS);
  // Pair 0 stays the terminal's own colours (it cannot be redefined in any case), and
  // every cell of the screen is drawn with a pair of its own. Were pair 0 made grey on
  // black instead (assume_default_colors), endwin would erase the last line to give the
  // terminal its own colours back, and with it the soft-key line of the last screen.
  if (use_default_colors() == OK) return {depth, {COLOR_PAIRS, -1, -1}};
  return {depth, {COLOR_PAIRS, COLOR_WHITE, COLOR_BLACK}};
}

ScreenRenderer::ScreenRenderer(bool unicode, bool linux_console)
    : unicode_(unicode), linux_console_(linux_console), colours_(StartColours()) {}

int ScreenRenderer::RowsUsed() const {
  return std::min(LINES, TextScreen::kRows);
}

void ScreenRenderer::Render(const TextScreen& screen, bool force) {
  if (!force && drawn_version_ == screen.Version()) return;
  drawn_version_ = screen.Version();
  if (force) clearok(curscr, TRUE);
  const bool fits = LINES >= TextScreen::kRows && COLS >= TextScreen::kColumns;
  if (fits) {
    DrawCells(screen);
    move(screen.CursorRow() - 1, screen.CursorColumn() - 1);
  } else {
    DrawNotice();
  }
  refresh();
  ShowCursor(fits && screen.CursorVisible(), screen.CursorFirstLine() >= 5);
}

void ScreenRenderer::DrawCells(const TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      const TerminalColour colour = MapPcColour(cell.fg, cell.bg, colours_.depth);
      attr_t attributes = A_NORMAL;
      if (colour.bold) attributes |= A_BOLD;
      if (colour.reverse) attributes |= A_REVERSE;
      short pair = 0;
      if (colours_.depth != ColourDepth::kMonochrome) {
        const ColourPairs::Pair chosen = colours_.pairs.For(colour.foreground, colour.background);
        if (chosen.is_new) init_pair(chosen.number, colour.foreground, colour.background);
        pair = chosen.number;
      }
      // Writing the bottom right cell reports an error (the cursor cannot move on),
      // but the character is placed.
      if (unicode_) {
        const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
        cchar_t shown;
        setcchar(&shown, text, attributes, pair, nullptr);
        mvadd_wch(row - 1, column - 1, &shown);
      } else {
        const auto ascii = static_cast<unsigned char>(Cp437ToAscii(cell.ch));
        mvaddch(row - 1, column - 1, static_cast<chtype>(ascii) | attributes | COLOR_PAIR(pair));
      }
    }
  }
}

void ScreenRenderer::DrawNotice() {
  erase();
  const std::string notice = "Finestra troppo piccola: servono " +
                             std::to_string(TextScreen::kColumns) + "x" +
                             std::to_string(TextScreen::kRows) + " caratteri (ora " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
  mvaddnstr(0, 0, notice.c_str(), std::max(0, LINES * COLS - 1));
}

void ScreenRenderer::ShowCursor(bool visible, bool low) {
  // Scan lines 5 to 7 (or fewer, lower ones) are the insert cursor, an underline; a
  // cursor that reaches higher up the cell is the overwrite block.
  const Shape shape = low ? Shape::kUnderline : Shape::kBlock;
  int visibility = 0;
  if (visible) {
    // The Linux console has no cursor style capability; there visibility 1 is its
    // underline and 2 its block.
    visibility = linux_console_ && shape == Shape::kBlock ? 2 : 1;
  }
  if (visibility != visibility_) {
    curs_set(visibility);
    visibility_ = visibility;
  }
  if (visible && !linux_console_) SetShape(shape);
}

void ScreenRenderer::SetShape(Shape shape) {
  if (shape == shape_) return;
  shape_ = shape;
  const std::string sequence =
      CursorStyleSequence(shape == Shape::kBlock ? kSteadyBlock : kSteadyUnderline);
  if (sequence.empty()) return;
  WriteToTerminal(sequence);
  style_sent_ = true;
}

void ScreenRenderer::RestoreCursor() {
  if (!style_sent_) return;
  const std::string reset = TerminfoString("Se");
  if (!reset.empty()) WriteToTerminal(reset);
  style_sent_ = false;
  shape_ = Shape::kUnknown;
}

}  // namespace vardek
