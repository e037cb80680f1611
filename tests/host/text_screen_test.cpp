#include "host/text_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

std::string Trimmed(const TextScreen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(TextScreen, PrintUsesCurrentColoursAndLineBreakGoesToColumnOne) {
  TextScreen screen;
  screen.Locate(3, 5);
  screen.SetColor(14, 1);
  screen.PrintLine("AB");
  EXPECT_EQ(screen.At(3, 5), (Cell{'A', 14, 1}));
  EXPECT_EQ(screen.At(3, 6), (Cell{'B', 14, 1}));
  EXPECT_EQ(screen.At(3, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(TextScreen, NegativeBackgroundKeepsTheCurrentOne) {
  TextScreen screen;
  screen.SetColor(7, 3);
  screen.SetColor(12);
  EXPECT_EQ(screen.Foreground(), 12);
  EXPECT_EQ(screen.Background(), 3);
}

TEST(TextScreen, FullRowThenLineBreakMovesDownOneRow) {
  TextScreen screen;
  screen.Locate(2, 1);
  screen.PrintLine(std::string(80, '='));
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(TextScreen, TextReachingColumn80ContinuesOnTheNextRow) {
  TextScreen screen;
  screen.Locate(5, 1);
  for (int i = 0; i < 12; ++i) screen.Print(" 123    ");
  EXPECT_EQ(Trimmed(screen, 5).size(), 76u);
  EXPECT_EQ(Trimmed(screen, 6), " 123     123");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 17);
}

TEST(TextScreen, ScrollingMovesOnlyTheRegionAndClearsItsLastRow) {
  TextScreen screen;
  screen.PrintLine("title");
  screen.SetScrollRegion(3, 25);
  EXPECT_EQ(screen.CursorRow(), 3);
  for (int i = 0; i < 24; ++i) screen.PrintLine("line " + std::to_string(i));
  EXPECT_EQ(Trimmed(screen, 1), "title");
  EXPECT_EQ(Trimmed(screen, 3), "line 2");
  EXPECT_EQ(Trimmed(screen, 24), "line 23");
  EXPECT_EQ(Trimmed(screen, 25), "");
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(TextScreen, WrapOnTheLastRowOfTheRegionScrolls) {
  TextScreen screen;
  screen.SetScrollRegion(3, 25);
  screen.Locate(25, 79);
  screen.Print("abcd");
  EXPECT_EQ(screen.RowText(24).substr(78), "ab");
  EXPECT_EQ(Trimmed(screen, 25), "cd");
}

TEST(TextScreen, ClearRegionLeavesTitleRowsAndHomesToRegionTop) {
  TextScreen screen;
  screen.PrintLine("title");
  screen.SetScrollRegion(3, 25);
  screen.PrintLine("message");
  screen.SetColor(7, 1);
  screen.ClearRegion();
  EXPECT_EQ(Trimmed(screen, 1), "title");
  EXPECT_EQ(Trimmed(screen, 3), "");
  EXPECT_EQ(screen.At(3, 1).bg, 1);
  EXPECT_EQ(screen.At(1, 10).bg, 0);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(TextScreen, KeyLineCellsHoldNumberHighlightedLabelAndSpace) {
  TextScreen screen;
  screen.SetColor(14, 0);
  screen.SetKeyLabel(1, " Save");
  screen.SetKeyLabel(10, " Fine");
  screen.ShowKeyLine();
  EXPECT_EQ(screen.RowText(25),
            "1 Save  2       3       4       5       6       7       8       9       10 Fine ");
  EXPECT_EQ(screen.At(25, 1), (Cell{'1', 14, 0}));
  for (int column = 2; column <= 7; ++column) {
    EXPECT_EQ(screen.At(25, column).fg, 0) << column;
    EXPECT_EQ(screen.At(25, column).bg, 7) << column;
  }
  EXPECT_EQ(screen.At(25, 8), (Cell{' ', 14, 0}));
  EXPECT_EQ(screen.At(25, 10), (Cell{' ', 14, 0}));
  EXPECT_EQ(screen.At(25, 74), (Cell{'0', 14, 0}));
  EXPECT_EQ(screen.At(25, 75), (Cell{' ', 0, 7}));
  EXPECT_EQ(screen.At(25, 79), (Cell{'e', 0, 7}));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 14, 0}));
}

TEST(TextScreen, KeyLineIsRedrawnAfterClearAndNeverScrolls) {
  TextScreen screen;
  screen.SetKeyLabel(10, " Fine");
  screen.SetScrollRegion(3, 25);
  screen.ShowKeyLine();
  const std::string key_line = screen.RowText(25);
  screen.Locate(24, 1);
  screen.PrintLine("bottom");
  EXPECT_EQ(Trimmed(screen, 23), "bottom");
  EXPECT_EQ(screen.RowText(25), key_line);
  screen.RemoveScrollRegion();
  screen.ClearScreen();
  EXPECT_EQ(screen.RowText(25), key_line);
  EXPECT_EQ(Trimmed(screen, 24), "");
}

}  // namespace
}  // namespace vardek
