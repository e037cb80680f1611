#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardek {

// One character cell of the text screen: a code page 437 character and its colours.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0 to 15
  std::uint8_t bg = 0;  // 0 to 7
  bool operator==(const Cell&) const = default;
};

// The 80x25 colour text console the program draws on, as pure logic: the same in
// production (where the terminal host renders it) and in tests (where tests read it).
// Rows and columns are 1-based.
class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kKeyCount = 10;

  TextScreen();

  // Cursor position; the next character printed goes there.
  void Locate(int row, int column);
  // Foreground 0-15 and background 0-7; a negative background keeps the current one.
  void SetColor(int foreground, int background = -1);
  // Prints the bytes at the cursor, wrapping at column 80 and scrolling the text area.
  void Print(std::string_view text);
  // Ends the line: the cursor goes to column 1 of the next row, scrolling when needed.
  void LineBreak();
  void PrintLine(std::string_view text) {
    Print(text);
    LineBreak();
  }

  // The text area is rows `top` to `bottom`; only it scrolls. The cursor goes to its
  // first row, column 1.
  void SetScrollRegion(int top, int bottom);
  // The whole screen becomes the text area again.
  void RemoveScrollRegion();
  // Blanks all 25 rows in the current colours; the cursor goes to row 1, column 1.
  void ClearScreen();
  // Blanks the text area only; the cursor goes to its first row, column 1.
  void ClearRegion();

  void SetCursorVisible(bool visible);
  // The cursor's shape as the first and last scan line of the 8-line character cell.
  void SetCursorShape(int first_line, int last_line);

  // Function-key labels of the soft-key line, keys 1 to 10.
  void SetKeyLabel(int key, std::string_view label);
  // Shows the soft-key line on row 25 (drawn at once, and again after every clear).
  void ShowKeyLine();
  void HideKeyLine();

  const Cell& At(int row, int column) const;
  // The characters of a row (80 bytes, code page 437).
  std::string RowText(int row) const;
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorFirstLine() const { return cursor_first_; }
  int CursorLastLine() const { return cursor_last_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  int RegionTop() const { return region_top_; }
  int RegionBottom() const { return region_bottom_; }
  bool KeyLineShown() const { return key_line_shown_; }
  // Grows with every change, so a renderer can tell whether anything is new.
  std::uint64_t Version() const { return version_; }

 private:
  Cell& CellAt(int row, int column);
  int TextBottom() const;
  void AdvanceRow();
  void ScrollUp();
  void BlankRows(int first, int last);
  void DrawKeyLine();
  void Touch() { ++version_; }

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  std::array<std::string, kKeyCount + 1> labels_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool wrap_pending_ = false;
  int fg_ = 7;
  int bg_ = 0;
  int region_top_ = 1;
  int region_bottom_ = kRows;
  bool cursor_visible_ = true;
  int cursor_first_ = 6;
  int cursor_last_ = 7;
  bool key_line_shown_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace vardek
