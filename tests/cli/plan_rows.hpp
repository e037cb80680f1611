#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "captured_stream.hpp"
#include "cli/cli_failure.hpp"
#include "cli/parameter_edit.hpp"
#include "cli/tone_reports.hpp"
#include "cli/tone_values.hpp"
#include "sample_image.hpp"

namespace vardek::testing {

// A small table in the shape of the built-in one: Italy (the sample), Germany (a
// continuous dial tone), a country of two frequencies and several pairs.
inline constexpr PlanRow kFixtureRows[] = {
    {"de", "Germany", ToneKind::kDial, "425", "fixture"},
    {"de", "Germany", ToneKind::kRing, "425/1000,0/4000", "fixture"},
    {"de", "Germany", ToneKind::kBusy, "425/480,0/480", "fixture"},
    {"de", "Germany", ToneKind::kCongestion, "425/240,0/240", "fixture"},
    {"gb", "United Kingdom", ToneKind::kDial, "350+440", "fixture"},
    {"gb", "United Kingdom", ToneKind::kRing, "400+450/400,0/200,400+450/400,0/2000", "fixture"},
    {"gb", "United Kingdom", ToneKind::kBusy, "400/375,0/375", "fixture"},
    {"gb", "United Kingdom", ToneKind::kCongestion, "400/400,0/350,400/225,0/525", "fixture"},
    {"it", "Italy", ToneKind::kDial, "425/200,0/200,425/600,0/1000", "fixture"},
    {"it", "Italy", ToneKind::kRing, "425/1000,0/4000", "fixture"},
    {"it", "Italy", ToneKind::kBusy, "425/500,0/500", "fixture"},
    {"it", "Italy", ToneKind::kCongestion, "425/200,0/200", "fixture"},
};

// Every plan of `rows` set on the sample as `set --plan CODE --approx` does it, then
// checked as `check --plan CODE` does: each tone equal to the plan's setting, the fields in
// their ranges, and without --approx refused exactly when a tone is not exact.
inline void ExpectEveryPlanAppliesAndChecks(std::span<const PlanRow> rows) {
  const std::vector<NationalPlan> plans = NationalPlans(rows);
  ASSERT_FALSE(plans.empty());
  for (const NationalPlan& plan : plans) {
    SCOPED_TRACE(std::string(plan.code));
    ASSERT_TRUE(plan.Playable());
    CliRequest request;
    request.command = CliCommand::kSet;
    request.plan = std::string(plan.code);
    request.approx = true;
    CapturedStream err;
    Progress messages(ProgressMode::kMessagesOnly, ProgressSink{err.Stream(), {}, false, false});
    const std::vector<Assignment> assignments = SetAssignments(request, plans, messages);
    for (const auto& [name, value] : assignments) {
      EXPECT_EQ(RefusalOf(name, value, false), std::nullopt) << name << "=" << value;
    }
    const ParameterImage image = WithAssignments(SampleImage(), assignments);
    const ToneSet tones = TonesOfImage(image);
    bool exact = true;
    for (const ToneCheck& check : CheckTones(tones, plan)) {
      EXPECT_TRUE(check.Equal()) << EnglishToneName(check.kind);
      exact = exact && check.fit->Exact();
      // tones names the plan beside each tone set from it.
      EXPECT_THAT(PlansPlaying(plans, tones.Of(check.kind)), ::testing::Contains(plan.code));
    }
    EXPECT_EQ(err.Text().empty(), exact) << err.Text();
    request.approx = false;
    CapturedStream refused;
    Progress refusals(ProgressMode::kMessagesOnly,
                      ProgressSink{refused.Stream(), {}, false, false});
    if (exact) {
      EXPECT_NO_THROW(SetAssignments(request, plans, refusals));
    } else {
      EXPECT_THROW(SetAssignments(request, plans, refusals), CliFailure);
    }
  }
}

}  // namespace vardek::testing
