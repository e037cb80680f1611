#include "host/pause.hpp"

#include <gtest/gtest.h>

#include "host/sim/sim_host.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;

TEST(Pause, TickCountsFollowTheClockRate) {
  const struct {
    int seconds;
    int ticks;
  } cases[] = {{0, 0}, {1, 18}, {2, 36}, {3, 55}, {5, 91}, {10, 182}};
  for (const auto& c : cases) EXPECT_EQ(PauseTicks(c.seconds), c.ticks) << c.seconds;
}

TEST(Pause, TwoSecondsLast36Ticks) {
  SimHost host;
  Pause(host, 2);
  EXPECT_EQ(host.Now(), kTick * 36);
  EXPECT_NEAR(ClockSeconds(host), 1.978, 0.001);
}

TEST(Pause, KeyPressedDuringPauseEndsItAndStaysInTheBuffer) {
  SimHost host;
  host.PressAt(milliseconds(500), keys::kEnter);
  Pause(host, 2);
  EXPECT_EQ(host.Now(), milliseconds(500));
  EXPECT_EQ(host.Keys().ReadKey(), keys::kEnter);
}

TEST(Pause, KeysTypedBeforeThePauseDoNotEndIt) {
  SimHost host;
  host.PressNow('a');
  Pause(host, 2);
  EXPECT_EQ(host.Now(), kTick * 36);
  EXPECT_EQ(host.Keys().ReadKey(), 'a');
}

TEST(Pause, TrappedKeyEndsThePauseAndBecomesDue) {
  SimHost host;
  host.Keys().Arm(keys::kF1);
  host.PressAt(milliseconds(100), keys::kF1);
  Pause(host, 2);
  EXPECT_EQ(host.Now(), milliseconds(100));
  EXPECT_FALSE(host.Keys().HasKey());
  EXPECT_EQ(host.Keys().TakeDue(), keys::kF1);
}

TEST(SimHost, WaitWithoutDeadlineAndNothingToComeStalls) {
  SimHost host;
  EXPECT_THROW(host.WaitUntil(std::nullopt, [] { return false; }), SimHost::Stalled);
}

TEST(SimHost, IdleKeysArriveOneAtATimeOnlyWhenNothingElseIsDue) {
  SimHost host;
  host.PressWhenIdle({'a', 'b'});
  host.WaitUntil(kTick, [&] { return host.Keys().HasKey(); });
  EXPECT_FALSE(host.Keys().HasKey()) << "a wait with a deadline is not idle";
  host.WaitUntil(std::nullopt, [&] { return host.Keys().HasKey(); });
  EXPECT_EQ(host.Keys().ReadKey(), 'a');
  EXPECT_FALSE(host.Keys().HasKey());
}

}  // namespace
}  // namespace vardek
