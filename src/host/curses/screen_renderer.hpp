#pragma once

#include <cstdint>
#include <optional>

#include "host/curses/colour_map.hpp"
#include "host/curses/cursor_style.hpp"
#include "host/text_screen.hpp"

namespace vardek {

// Shows the text screen on the terminal through curses: PC colours as colour pairs, the
// code page 437 characters as Unicode (or ASCII outside a UTF-8 locale), the cursor
// where the screen has it, visible or not, as an underline or a block (see
// cursor_style.hpp for how each terminal is told). A terminal smaller than the screen
// gets a notice in its place.
class ScreenRenderer {
 public:
  // Starts the colours; curses must be running.
  explicit ScreenRenderer(bool unicode);

  // Draws the screen when it has changed since the last drawing, or always when
  // `force` (after a resize).
  void Render(const TextScreen& screen, bool force);

  // Gives the terminal its own cursor style and colour back (before curses ends).
  void RestoreCursor();

  // The terminal rows the last drawing took.
  int RowsUsed() const;

  // The terminal row (1-based) below everything the last drawing of `screen` left on the
  // terminal: one past the terminal's last row when that one is taken.
  int RowBelowDrawing(const TextScreen& screen) const;

 private:
  enum class Shape { kUnknown, kUnderline, kBlock };

  struct Colours {
    ColourDepth depth;
    ColourPairs pairs;
  };
  static Colours StartColours();

  void DrawCells(const TextScreen& screen);
  void DrawNotice();
  void ShowCursor(bool visible, bool low);
  void SetShape(Shape shape);

  bool unicode_;
  Colours colours_;
  CursorSequences cursor_;
  bool can_hide_cursor_;
  std::optional<std::uint64_t> drawn_version_;
  int visibility_ = -1;
  Shape shape_ = Shape::kUnknown;
  bool shape_sent_ = false;
  bool colour_sent_ = false;
  int notice_rows_ = 0;  // rows of the size notice, while it is shown
};

}  // namespace vardek
