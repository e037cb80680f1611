#include "host/keyboard.hpp"

#include <gtest/gtest.h>

namespace vardek {
namespace {

TEST(Keyboard, BuffersKeysInOrderAndReadsZeroWhenEmpty) {
  Keyboard keyboard;
  keyboard.Press('a');
  keyboard.Press(keys::kRight);
  EXPECT_EQ(keyboard.ReadKey(), 'a');
  EXPECT_EQ(keyboard.ReadKey(), keys::kRight);
  EXPECT_EQ(keyboard.ReadKey(), 0);
}

TEST(Keyboard, InsFlipsTheToggleOnEveryPressReadOrNot) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.InsertOn());
  keyboard.Press(keys::kIns);
  EXPECT_TRUE(keyboard.InsertOn());
  keyboard.Press(keys::kIns);
  EXPECT_FALSE(keyboard.InsertOn());
  EXPECT_EQ(keyboard.BufferedCount(), 2u);
}

TEST(Keyboard, UnarmedFunctionKeysAreOrdinaryInput) {
  Keyboard keyboard;
  keyboard.Press(keys::kF1);
  EXPECT_EQ(keyboard.ReadKey(), keys::kF1);
  EXPECT_FALSE(keyboard.AnyDue());
}

TEST(Keyboard, ArmedKeyNeverReachesTheBufferAndIsDueAtMostOnce) {
  Keyboard keyboard;
  keyboard.Arm(keys::kF1);
  keyboard.Press(keys::kF1);
  keyboard.Press(keys::kF1);
  keyboard.Press(keys::kF1);
  EXPECT_FALSE(keyboard.HasKey());
  EXPECT_EQ(keyboard.TakeDue(), keys::kF1);
  EXPECT_EQ(keyboard.TakeDue(), 0);
}

TEST(Keyboard, PressWhileActionRunsMakesItDueAgain) {
  Keyboard keyboard;
  keyboard.Arm(keys::kF1);
  keyboard.Press(keys::kF1);
  ASSERT_EQ(keyboard.TakeDue(), keys::kF1);  // the action starts
  keyboard.Press(keys::kF1);
  keyboard.Press(keys::kF1);
  EXPECT_EQ(keyboard.TakeDue(), keys::kF1);
  EXPECT_EQ(keyboard.TakeDue(), 0);
}

TEST(Keyboard, DueKeysComeInPressOrder) {
  Keyboard keyboard;
  keyboard.Arm(keys::kF1);
  keyboard.Arm(keys::kF2);
  keyboard.Arm(keys::kF10);
  keyboard.Press(keys::kF10);
  keyboard.Press(keys::kF2);
  keyboard.Press(keys::kF1);
  keyboard.Press(keys::kF10);
  EXPECT_EQ(keyboard.TakeDue(), keys::kF10);
  EXPECT_EQ(keyboard.TakeDue(), keys::kF2);
  EXPECT_EQ(keyboard.TakeDue(), keys::kF1);
  EXPECT_EQ(keyboard.TakeDue(), 0);
}

TEST(Keyboard, EveryPressCountsIncludingTrappedOnes) {
  Keyboard keyboard;
  keyboard.Arm(keys::kF2);
  keyboard.Press('x');
  keyboard.Press(keys::kF2);
  keyboard.Press(keys::kIns);
  EXPECT_EQ(keyboard.PressCount(), 3u);
}

}  // namespace
}  // namespace vardek
