/*
 * Hands a trigger set to one command letter successive reads and checks that it fires on the first
 * read holding that letter, then no more.
 */
#include "vardek-sim/break_trigger.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

// The span borrows the text, so a temporary lasts just for the call.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(BreakTrigger, FiresOnceOnItsCommandWhereverItStandsInARead) {
  BreakTrigger breaks('Z');
  EXPECT_FALSE(breaks.Fires(Bytes("X")));
  EXPECT_FALSE(breaks.Fires(Bytes("Y")));
  EXPECT_TRUE(breaks.Fires(Bytes("\r\nZ05 B0\r")));
  EXPECT_FALSE(breaks.Fires(Bytes("Z06 01\r")));
}

TEST(BreakTrigger, WithoutALetterNeverFires) {
  BreakTrigger breaks(std::nullopt);
  EXPECT_FALSE(breaks.Fires(Bytes("XYZ")));
}

}  // namespace
}  // namespace vardek
