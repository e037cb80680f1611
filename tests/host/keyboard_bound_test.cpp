// The keyboard buffer holds a bounded number of keys: a paste of megabytes neither grows
// the buffer nor rings the error signal once per refused key.
#include <gtest/gtest.h>

#include <cstddef>

#include "host/keyboard.hpp"
#include "host/sim/sim_host.hpp"

namespace vardek {
namespace {

constexpr std::size_t kPasteKeys = 10 * 1024 * 1024;

void Paste(SimHost& host, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) host.PressNow(static_cast<KeyCode>('a' + i % 26));
}

TEST(KeyboardBound, APasteFillsTheBufferAndBeepsOnceForTheKeysRefused) {
  SimHost host;
  Paste(host, kPasteKeys);
  EXPECT_EQ(host.Keys().BufferedCount(), Keyboard::kBufferLimit);
  EXPECT_EQ(host.BeepCount(), 1u);
  EXPECT_EQ(host.Keys().PressCount(), kPasteKeys) << "a refused key is still a press";
  // The keys kept are the first ones, in order.
  for (std::size_t i = 0; i < Keyboard::kBufferLimit; ++i) {
    ASSERT_EQ(host.Keys().ReadKey(), static_cast<KeyCode>('a' + i % 26)) << i;
  }
  EXPECT_FALSE(host.Keys().HasKey());
}

TEST(KeyboardBound, RoomMadeByAReadTakesOneKeyAndTheNextRefusalBeepsAgain) {
  SimHost host;
  Paste(host, Keyboard::kBufferLimit);
  EXPECT_EQ(host.BeepCount(), 0u) << "a full buffer refuses nothing yet";
  host.PressNow('x');
  host.PressNow('y');
  EXPECT_EQ(host.BeepCount(), 1u);
  host.Keys().ReadKey();
  host.PressNow('z');
  EXPECT_EQ(host.BeepCount(), 1u) << "z found room";
  host.PressNow('w');
  EXPECT_EQ(host.BeepCount(), 2u);
  EXPECT_EQ(host.Keys().BufferedCount(), Keyboard::kBufferLimit);
}

TEST(KeyboardBound, ArmedFunctionKeysStillGetThroughAFullBuffer) {
  SimHost host;
  host.Keys().Arm(keys::kF10);
  Paste(host, 2 * Keyboard::kBufferLimit);
  host.PressNow(keys::kF10);
  EXPECT_EQ(host.Keys().TakeDue(), keys::kF10);
  EXPECT_EQ(host.BeepCount(), 1u);
}

TEST(KeyboardBound, ARefusedInsLeavesTheInsertToggle) {
  SimHost host;
  Paste(host, Keyboard::kBufferLimit);
  host.PressNow(keys::kIns);
  EXPECT_FALSE(host.Keys().InsertOn()) << "the editor never reads that Ins";
  EXPECT_EQ(host.BeepCount(), 1u);
}

}  // namespace
}  // namespace vardek
