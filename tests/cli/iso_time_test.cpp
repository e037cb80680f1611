#include "cli/iso_time.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardek {
namespace {

TEST(IsoTime, UtcWithMillisecondsMonthAndDayAsTheyAre) {
  using namespace std::chrono;
  struct Case {
    system_clock::time_point time;
    std::string text;
  };
  const std::vector<Case> cases = {
      {sys_days{year{2026} / 12 / 24} + hours{7} + minutes{35} + seconds{44} + milliseconds{123},
       "2026-12-24T07:35:44.123Z"},
      {sys_days{year{2027} / 1 / 1}, "2027-01-01T00:00:00.000Z"},
      {sys_days{year{2028} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
       "2028-02-29T23:59:59.999Z"},
      {sys_days{year{2026} / 9 / 30} + microseconds{999}, "2026-09-30T00:00:00.000Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoTime(c.time), c.text);
}

}  // namespace
}  // namespace vardek
