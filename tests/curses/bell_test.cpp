/*
 * Drives Bell with made-up instants and records what it emits: console bytes go to written_, plain
 * beeps are counted in beeps_. On a console Ring() sends the first tone at once and sets
 * NextDue(); Service() sends the second when that instant comes, and Restore() cuts the sequence
 * short. Other terminals get one beep and nothing to wait for.
 */
#include "host/curses/bell.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardek {
namespace {

using std::chrono::milliseconds;

class BellTest : public testing::Test {
 protected:
  Bell MakeBell(bool console_tones) {
    return Bell(
        console_tones, [this](std::string_view bytes) { written_.emplace_back(bytes); },
        [this] { ++beeps_; });
  }

  std::vector<std::string> written_;
  int beeps_ = 0;
};

// Linux console sequences: ESC[10;n] sets the bell's pitch in hertz, ESC[11;n] its length in
// milliseconds, and without a number each returns to its default. The second tone keeps the 55 ms
// and resets only after its \a.
const std::string kFirst = "\033[10;200]\033[11;55]\a";
const std::string kSecond = "\033[10;400]\a\033[10]\033[11]";

TEST_F(BellTest, ConsoleSoundsTwoTonesOneTickApartAndRestoresTheDefaults) {
  Bell bell = MakeBell(true);
  const Instant start = milliseconds(1000);
  bell.Ring(start);
  EXPECT_EQ(written_, std::vector<std::string>{kFirst});
  EXPECT_EQ(bell.NextDue(), start + kTick);

  // One clock unit early must send nothing.
  bell.Service(start + kTick - Instant(1));
  EXPECT_EQ(written_.size(), 1u);
  bell.Service(start + kTick);
  EXPECT_EQ(written_, (std::vector<std::string>{kFirst, kSecond}));
  EXPECT_EQ(bell.NextDue(), std::nullopt);

  bell.Service(start + 10 * kTick);
  bell.Restore();  // nothing left to restore
  EXPECT_EQ(written_.size(), 2u);
  EXPECT_EQ(beeps_, 0);
}

TEST_F(BellTest, ANewSignalStartsOverFromTheFirstTone) {
  Bell bell = MakeBell(true);
  bell.Ring(milliseconds(0));
  bell.Ring(milliseconds(30));
  EXPECT_EQ(written_, (std::vector<std::string>{kFirst, kFirst}));
  EXPECT_EQ(bell.NextDue(), milliseconds(30) + kTick);
}

TEST_F(BellTest, EndingBetweenTheTonesRestoresTheDefaults) {
  Bell bell = MakeBell(true);
  bell.Ring(milliseconds(0));
  bell.Restore();
  EXPECT_EQ(written_, (std::vector<std::string>{kFirst, "\033[10]\033[11]"}));
  EXPECT_EQ(bell.NextDue(), std::nullopt);
}

TEST_F(BellTest, OtherTerminalsRingTheirOwnBell) {
  Bell bell = MakeBell(false);
  bell.Ring(milliseconds(0));
  EXPECT_EQ(beeps_, 1);
  EXPECT_TRUE(written_.empty());
  EXPECT_EQ(bell.NextDue(), std::nullopt);
}

}  // namespace
}  // namespace vardek
