#pragma once

#include "host/text_screen.hpp"

namespace vardek {

// Where the terminal's cursor goes when the program's cursor is not the place.

struct CellPosition {
  int row = 1;  // 1-based
  int column = 1;
  bool operator==(const CellPosition&) const = default;
};

// A hidden cursor on a terminal that cannot hide it: the blank cell nearest the bottom
// right corner of the screen (a blank in the terminal's default grey on black), where it
// covers nothing; the corner itself when no cell is blank.
CellPosition ParkingCell(const TextScreen& screen);

// The last of the first `rows_shown` rows with anything on it (a character or a
// background other than black); 0 when all are blank.
int LastUsedRow(const TextScreen& screen, int rows_shown);

}  // namespace vardek
