#include "host/posix/output_drain.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

#include "host/serial_line.hpp"

namespace vardek {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A port in virtual time: its queue goes down by `sent_per_wait` bytes at every wait,
// and its tcdrain answers as scripted, each call taking `drain_time`.
class FakeOutput final : public PortOutput {
 public:
  std::optional<std::size_t> queued = 0;
  std::size_t sent_per_wait = 0;
  std::function<int()> drain = [] { return 0; };
  Instant drain_time{0};

  Instant now{0};
  int drains = 0;
  std::optional<Instant> discarded_at;

  std::optional<std::size_t> Queued() override { return queued; }
  int Drain() override {
    ++drains;
    now += drain_time;
    return drain();
  }
  void Discard() override {
    discarded_at = now;
    queued = 0;
  }
  Instant Now() override { return now; }
  void Wait(Instant duration) override {
    now += duration;
    if (queued) *queued -= std::min(*queued, sent_per_wait);
  }
};

TEST(OutputDrain, AllowanceIsWhatTheBytesNeedAt2400BaudAndAFewSeconds) {
  EXPECT_EQ(DrainAllowance(0), kDrainGrace);
  EXPECT_EQ(DrainAllowance(240), 240 * kLineByteTime + kDrainGrace);  // a second
  EXPECT_GE(kDrainGrace, seconds(2));
  EXPECT_LE(kDrainGrace, seconds(5));
}

TEST(OutputDrain, AnEmptyQueueIsDrainedOnceAndNothingDiscarded) {
  FakeOutput output;
  DrainWithin(output);
  EXPECT_EQ(output.drains, 1);
  EXPECT_FALSE(output.discarded_at);
  EXPECT_EQ(output.now, Instant{0});
}

TEST(OutputDrain, AQueueThatEmptiesIsWaitedForThenDrained) {
  FakeOutput output;
  output.queued = 240;  // a second's worth
  output.sent_per_wait = 3;
  DrainWithin(output);
  EXPECT_EQ(output.drains, 1);
  EXPECT_FALSE(output.discarded_at);
  EXPECT_GT(output.now, milliseconds(500));
}

TEST(OutputDrain, AQueueThatNeverMovesIsDiscardedOnceItsTimeIsUp) {
  FakeOutput output;
  output.queued = 240;
  DrainWithin(output);
  ASSERT_TRUE(output.discarded_at);
  const Instant allowed = DrainAllowance(240);
  EXPECT_GE(*output.discarded_at, allowed);
  EXPECT_LE(*output.discarded_at, allowed + milliseconds(20));
  // tcdrain would block on it for ever.
  EXPECT_EQ(output.drains, 0);
}

TEST(OutputDrain, ADrainInterruptedTimeAfterTimeEndsOnceTheTimeIsUp) {
  FakeOutput output;
  output.drain = [] { return EINTR; };
  output.drain_time = milliseconds(100);  // a signal every tenth of a second
  DrainWithin(output);
  ASSERT_TRUE(output.discarded_at);
  EXPECT_GE(*output.discarded_at, kDrainGrace);
  EXPECT_LE(*output.discarded_at, kDrainGrace + milliseconds(100));
  EXPECT_GT(output.drains, 1);  // retried while there was time
}

TEST(OutputDrain, ADrainInterruptedOnceIsRetried) {
  FakeOutput output;
  int calls = 0;
  output.drain = [&] { return ++calls == 1 ? EINTR : 0; };
  DrainWithin(output);
  EXPECT_EQ(output.drains, 2);
  EXPECT_FALSE(output.discarded_at);
}

TEST(OutputDrain, AFailingDrainOrAnUnknownQueueEndsAtOnce) {
  FakeOutput failing;
  failing.drain = [] { return EIO; };
  DrainWithin(failing);
  EXPECT_EQ(failing.drains, 1);
  EXPECT_FALSE(failing.discarded_at);

  FakeOutput unknown;
  unknown.queued = std::nullopt;
  DrainWithin(unknown);
  EXPECT_EQ(unknown.drains, 1);
  EXPECT_EQ(unknown.now, Instant{0});
}

}  // namespace
}  // namespace vardek
