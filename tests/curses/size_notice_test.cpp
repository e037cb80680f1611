/*
 * Checks how the notice for a too-small window is worded and wrapped for given columns and rows,
 * first as exact lines at chosen sizes, then as general rules over a sweep of sizes.
 */
#include "host/curses/size_notice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardek {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, FullWordingOnOneLineWhereItFits) {
  EXPECT_EQ(SizeNoticeLines(79, 25),
            Lines{"Finestra troppo piccola: servono 80x25 caratteri (ora 79x25)"});
}

TEST(SizeNotice, BreaksBetweenWordsAndKeepsTheSizeTogether) {
  // Although "(ora" would exactly fill the third line (15 + 1 + 4 = 20), the bracketed size moves
  // down whole.
  EXPECT_EQ(SizeNoticeLines(20, 4),
            (Lines{"Finestra troppo", "piccola: servono", "80x25 caratteri", "(ora 20x4)"}));
  EXPECT_EQ(SizeNoticeLines(40, 2),
            (Lines{"Finestra troppo piccola: servono 80x25", "caratteri (ora 40x2)"}));
}

TEST(SizeNotice, ShorterWordingsWhereTheFullOneDoesNotFit) {
  EXPECT_EQ(SizeNoticeLines(50, 1), Lines{"Finestra piccola: servono 80x25 (ora 50x1)"});
  // "Servono 80x25" needs 13 columns, one too many, so it takes two lines.
  EXPECT_EQ(SizeNoticeLines(12, 3), (Lines{"Servono", "80x25", "(ora 12x3)"}));
  EXPECT_EQ(SizeNoticeLines(7, 2), (Lines{"Servono", "80x25"}));
  EXPECT_EQ(SizeNoticeLines(5, 1), Lines{"80x25"});
  EXPECT_EQ(SizeNoticeLines(3, 2), (Lines{"80x", "25"}));
  // Zero columns give no lines, so the sweep below, which requires some, starts at 1.
  EXPECT_EQ(SizeNoticeLines(0, 3), Lines{});
}

// At every size no line is wider than the window, no line is lost below it, and a number
// is never cut where the window could hold it whole.
TEST(SizeNotice, FitsEveryWindowSmallerThanTheScreen) {
  for (int columns = 1; columns <= 80; ++columns) {
    for (int rows = 1; rows <= 25; ++rows) {
      const Lines lines = SizeNoticeLines(columns, rows);
      ASSERT_FALSE(lines.empty()) << columns << "x" << rows;
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows)) << columns << "x" << rows;
      std::string all;
      for (const std::string& line : lines) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << "x" << rows;
        EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << line;
        all += line;
        // The separator keeps a size cut across lines, "80x" then "25", from passing the search
        // below as whole.
        all += '\n';
      }
      if (columns >= 5) {
        EXPECT_NE(all.find("80x25"), std::string::npos) << columns << "x" << rows;
      }
    }
  }
}

}  // namespace
}  // namespace vardek
