/*
 * Searches the text screen from its bottom row upwards, with one shared test for blank cells.
 */
#include "host/curses/cursor_place.hpp"

#include <algorithm>

namespace vardek {
namespace {

bool IsBlank(const Cell& cell) {
  return (cell.ch == ' ' || cell.ch == 0) && cell.bg == 0;
}

}  // namespace

CellPosition ParkingCell(const TextScreen& screen) {
  for (int row = TextScreen::kRows; row >= 1; --row) {
    // Row outranks column: a blank in column 1 beats any in the row above.
    for (int column = TextScreen::kColumns; column >= 1; --column) {
      if (IsBlank(screen.At(row, column))) return {row, column};
    }
  }
  return {TextScreen::kRows, TextScreen::kColumns};
}

int LastUsedRow(const TextScreen& screen, int rows_shown) {
  // The cap keeps At within the screen when more rows are shown than it has; 0 skips the loop.
  for (int row = std::min(rows_shown, TextScreen::kRows); row >= 1; --row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!IsBlank(screen.At(row, column))) return row;
    }
  }
  return 0;
}

}  // namespace vardek
