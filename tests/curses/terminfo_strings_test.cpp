#include "host/curses/terminfo_strings.hpp"

#include <gtest/gtest.h>

namespace vardek {
namespace {

TEST(TerminfoStrings, PaddingDelaysAreTakenOut) {
  EXPECT_EQ(StripPadding("\033[H$<5>\033[2J$<2*/>"), "\033[H\033[2J");
  EXPECT_EQ(StripPadding("\033[?1049l"), "\033[?1049l");
  EXPECT_EQ(StripPadding("$ and $<unclosed"), "$ and $<unclosed");
}

}  // namespace
}  // namespace vardek
