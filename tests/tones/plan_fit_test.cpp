/*
 * Groups a small constant table of tone rows into plans, then asks those plans how closely the
 * device can play a tone, which plan has a code, and which plans a given tone plays. Each test
 * builds its plans afresh from the same rows, so the tests can run in any order. A plan holds
 * pointers into the table instead of copies, so the rows must outlive it.
 */
#include "tones/plan_fit.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vardek {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A small table in the shape of the built-in one.
constexpr PlanRow kRows[] = {
    {"de", "Germany", ToneKind::kDial, "425", "fixture"},
    {"de", "Germany", ToneKind::kRing, "425/1000,0/4000", "fixture"},
    {"de", "Germany", ToneKind::kBusy, "425/480,0/480", "fixture"},
    {"de", "Germany", ToneKind::kCongestion, "425/240,0/240", "fixture"},
    {"it", "Italy", ToneKind::kDial, "425/200,0/200,425/600,0/1000", "fixture"},
    {"it", "Italy", ToneKind::kRing, "425/1000,0/4000", "fixture"},
    {"it", "Italy", ToneKind::kBusy, "425/500,0/500", "fixture"},
    {"it", "Italy", ToneKind::kCongestion, "425/200,0/200", "fixture"},
    {"xx", "Nowhere", ToneKind::kRing, "0/100", "fixture"},
};

TEST(NationalPlansTest, GroupsTheRowsByCodeWithTheirFits) {
  const std::vector<NationalPlan> plans = NationalPlans(kRows);
  ASSERT_EQ(plans.size(), 3U);
  EXPECT_EQ(plans[0].code, "de");
  EXPECT_EQ(plans[0].country, "Germany");
  // A bare "425" sounds without a break, which the dial tone's on and off times can only approach.
  EXPECT_FALSE(plans[0].FitOf(ToneKind::kDial).Exact());
  EXPECT_TRUE(plans[0].FitOf(ToneKind::kBusy).Exact());
  EXPECT_EQ(plans[0].rows[2], &kRows[2]);
  EXPECT_TRUE(plans[0].Playable());
  EXPECT_TRUE(plans[1].FitOf(ToneKind::kDial).Exact());
  // A tone the table lacks, and one the device cannot play at all.
  EXPECT_FALSE(plans[2].Playable());
  // Slot 0 is the dial tone: xx has only a ring row, so the pointer is null, yet FitOf still
  // answers for it.
  EXPECT_EQ(plans[2].rows[0], nullptr);
  EXPECT_FALSE(plans[2].FitOf(ToneKind::kDial).Playable());
  EXPECT_FALSE(plans[2].FitOf(ToneKind::kRing).Playable());
}

TEST(NationalPlansTest, FindsAPlanByItsCode) {
  const std::vector<NationalPlan> plans = NationalPlans(kRows);
  ASSERT_NE(FindPlan(plans, "it"), nullptr);
  EXPECT_EQ(FindPlan(plans, "it")->country, "Italy");
  // Codes match by exact case.
  EXPECT_EQ(FindPlan(plans, "IT"), nullptr);
  EXPECT_EQ(FindPlan(plans, "zz"), nullptr);
}

// A tone equals a plan whose setting is it, exact or the nearest.
TEST(NationalPlansTest, NamesThePlansATonePlays) {
  const std::vector<NationalPlan> plans = NationalPlans(kRows);
  EXPECT_THAT(PlansPlaying(plans, Tone{ToneKind::kRing, 425, {1000, 4000}}),
              ElementsAre("de", "it"));
  EXPECT_THAT(PlansPlaying(plans, Tone{ToneKind::kDial, 425, {2000, 10, 2000, 1000}}),
              ElementsAre("de"));
  // On time from it, off time from de: a match on half the cadence does not count.
  EXPECT_THAT(PlansPlaying(plans, Tone{ToneKind::kBusy, 425, {500, 480}}), IsEmpty());
}

}  // namespace
}  // namespace vardek
