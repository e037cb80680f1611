/*
 * Runs DeadlineAfter over a table of start instants and waits in seconds: an ordinary wait is
 * added to the start, and a sum the clock cannot hold gives Instant::max() instead of wrapping
 * round.
 */
#include "cli/wait_deadline.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <vector>

namespace vardek {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(DeadlineAfter, AWaitTheClockCannotHoldIsAWaitWithoutEnd) {
  constexpr Instant kEnd = Instant::max();
  // The last row's sum falls half a second short of kEnd and still counts as endless.
  const std::vector<std::tuple<Instant, double, Instant>> cases = {
      {Instant{0}, 0, Instant{0}},
      {Instant{0}, 1.5, milliseconds(1500)},
      {hours(1), 20, hours(1) + seconds(20)},
      {Instant{0}, 9e9, seconds(9'000'000'000)},  // 285 years: still held
      {Instant{0}, 9.3e9, kEnd},                  // beyond the clock's end
      {hours(24 * 365), 9.2e9, kEnd},             // held from 0, not from a year on
      {Instant{0}, 1e300, kEnd},
      {kEnd - seconds(1), 0.5, kEnd},
  };
  for (const auto& [now, wait, deadline] : cases) {
    EXPECT_EQ(DeadlineAfter(now, wait), deadline) << now.count() << " + " << wait << " s";
  }
}

}  // namespace
}  // namespace vardek
