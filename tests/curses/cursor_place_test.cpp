/*
 * Checks two searches over a TextScreen whose rows and columns count from 1: the blank cell where
 * the cursor can be parked, and the last row in use. In both, a space on a coloured background
 * counts as used.
 */
#include "host/curses/cursor_place.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

TEST(ParkingCell, BottomRightCornerOfABlankScreen) {
  TextScreen screen;
  EXPECT_EQ(ParkingCell(screen), (CellPosition{25, 80}));
}

TEST(ParkingCell, NearestBlankCellBeforeTheCornerWhenTheCornerIsTaken) {
  TextScreen screen;
  screen.Locate(25, 71);
  screen.Print("0123456789");  // row 25, columns 71 to 80
  EXPECT_EQ(ParkingCell(screen), (CellPosition{25, 70}));
  // A coloured background is not blank either.
  screen.SetColor(7, 1);
  screen.Locate(25, 70);
  screen.Print(" ");
  EXPECT_EQ(ParkingCell(screen), (CellPosition{25, 69}));
}

TEST(LastUsedRow, LastRowWithACharacterOrAColouredBackground) {
  TextScreen screen;
  // Row 0 does not exist, so it can stand for a blank screen.
  EXPECT_EQ(LastUsedRow(screen, 25), 0);
  screen.Locate(3, 40);
  screen.Print("x");
  EXPECT_EQ(LastUsedRow(screen, 25), 3);
  screen.SetColor(7, 4);
  screen.Locate(20, 1);
  screen.Print(" ");
  EXPECT_EQ(LastUsedRow(screen, 25), 20);
  EXPECT_EQ(LastUsedRow(screen, 10), 3);  // only the rows the terminal shows
}

}  // namespace
}  // namespace vardek
