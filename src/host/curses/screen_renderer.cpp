#include "host/curses/screen_renderer.hpp"

#include <curses.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "host/cp437.hpp"
#include "host/curses/cursor_place.hpp"
#include "host/curses/size_notice.hpp"
#include "host/curses/terminfo_strings.hpp"

namespace vardek {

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

ScreenRenderer::ScreenRenderer(bool unicode)
    : unicode_(unicode),
      colours_(StartColours()),
      cursor_(ChooseCursorSequences(DescribeCursorTerminal())),
      can_hide_cursor_(!TerminfoString("civis").empty()) {}

int ScreenRenderer::RowsUsed() const {
  return std::min(LINES, TextScreen::kRows);
}

int ScreenRenderer::RowBelowDrawing(const TextScreen& screen) const {
  if (notice_rows_ > 0) return notice_rows_ + 1;
  return LastUsedRow(screen, RowsUsed()) + 1;
}

void ScreenRenderer::Render(const TextScreen& screen, bool force) {
  if (!force && drawn_version_ == screen.Version()) return;
  drawn_version_ = screen.Version();
  if (force) clearok(curscr, TRUE);
  const bool fits = LINES >= TextScreen::kRows && COLS >= TextScreen::kColumns;
  notice_rows_ = 0;
  if (fits) {
    DrawCells(screen);
    // A cursor the terminal cannot hide is put where it covers nothing.
    const CellPosition place = screen.CursorVisible() || can_hide_cursor_
                                   ? CellPosition{screen.CursorRow(), screen.CursorColumn()}
                                   : ParkingCell(screen);
    move(place.row - 1, place.column - 1);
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
      if (colour.underline) attributes |= A_UNDERLINE;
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
  const std::vector<std::string> lines = SizeNoticeLines(COLS, LINES);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // The bottom right cell reports an error, as in DrawCells, but takes the character.
    mvaddstr(static_cast<int>(row), 0, lines[row].c_str());
  }
  // The cursor is hidden; where it cannot be, it waits on the line below the notice.
  notice_rows_ = static_cast<int>(lines.size());
  const int below = notice_rows_;
  if (below < LINES) {
    move(below, 0);
  } else {
    move(LINES - 1, COLS - 1);
  }
}

void ScreenRenderer::ShowCursor(bool visible, bool low) {
  const int visibility = visible ? 1 : 0;
  if (visibility != visibility_) {
    curs_set(visibility);
    visibility_ = visibility;
    // Showing the cursor may reset its shape (the Linux console's cnorm does).
    shape_ = Shape::kUnknown;
  }
  if (!visible) return;
  if (!colour_sent_ && !cursor_.colour.empty()) {
    WriteToTerminal(cursor_.colour);
    colour_sent_ = true;
  }
  // Scan lines 5 to 7 (or fewer, lower ones) are the insert cursor, an underline; a
  // cursor that reaches higher up the cell is the overwrite block.
  SetShape(low ? Shape::kUnderline : Shape::kBlock);
}

void ScreenRenderer::SetShape(Shape shape) {
  if (shape == shape_) return;
  shape_ = shape;
  const std::string& sequence = shape == Shape::kBlock ? cursor_.block : cursor_.underline;
  if (sequence.empty()) return;
  WriteToTerminal(sequence);
  shape_sent_ = true;
}

void ScreenRenderer::RestoreCursor() {
  if (shape_sent_) WriteToTerminal(cursor_.shape_restore);
  if (colour_sent_) WriteToTerminal(cursor_.colour_restore);
  shape_sent_ = false;
  colour_sent_ = false;
  shape_ = Shape::kUnknown;
}

}  // namespace vardek
