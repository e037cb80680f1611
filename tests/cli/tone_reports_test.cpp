/*
 * Pins the exact text and JSON that the tone reports print for a sample image and a few national
 * plans. The timeline tests feed hand-made tones to Timeline; the others share a fixture that
 * decodes the image into a ToneSet and passes it, with the plans, to the report writers.
 * CheckTones yields the comparison that both the text and the JSON form of the check then render.
 * Expected strings are compared whole in most tests, so a changed blank, tab or order fails them.
 */
#include "cli/tone_reports.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plan_rows.hpp"
#include "sample_image.hpp"

namespace vardek {
namespace {

using testing::kFixtureRows;
using testing::SampleImage;

// Inside namespace vardek a plain testing:: finds the project's own helpers, so GoogleTest's names
// need the leading "::" here.
class ToneReportsTest : public ::testing::Test {
 protected:
  const std::vector<NationalPlan> plans_ = NationalPlans(kFixtureRows);
  const ToneSet sample_ = TonesOfImage(SampleImage());
};

TEST(TimelineTest, OneColumnPerSliceOfTheWindowOnWhenMostlySounding) {
  const Tone ring{ToneKind::kRing, 425, {1000, 4000}};
  EXPECT_EQ(Timeline(ring, 5000, 5, false), "#____");
  EXPECT_EQ(Timeline(ring, 5000, 5, true), "\u2588\u2581\u2581\u2581\u2581");
  // Repeated over a window longer than its period.
  const Tone busy{ToneKind::kBusy, 425, {500, 500}};
  // 5000 ms over 20 columns is 250 ms a column, so one period of 1000 ms takes four: two sounding,
  // two silent.
  EXPECT_EQ(Timeline(busy, 5000, 20, false), "##__##__##__##__##__");
  // Half a column sounding counts as sounding; less does not.
  EXPECT_EQ(Timeline(Tone{ToneKind::kBusy, 425, {50, 150}}, 200, 2, false), "#_");
  EXPECT_EQ(Timeline(Tone{ToneKind::kBusy, 425, {49, 151}}, 200, 2, false), "__");
  // A tone of no period (a 0 in each field) is silence.
  EXPECT_EQ(Timeline(Tone{ToneKind::kBusy, 425, {0, 0}}, 200, 3, false), "___");
}

// Every timeline on the scale of the longest period, the ring tone's 5 s: 250 ms a column.
TEST_F(ToneReportsTest, TonesTextOfTheSample) {
  // The width of 23 gives an indent of two and 20 columns. Congestion shows the half-column rule
  // at work: its second column, 250 to 500 ms, holds 100 ms of tone and stays silent, while the
  // sixth, 1250 to 1500 ms, holds 150 ms and sounds.
  EXPECT_EQ(TonesText(sample_, plans_, TimelineStyle{23, false}),
            "dial (centrale)        425 Hz  on 200  off 200  on 600  off 1000  piani: it\n"
            "  #_##____#_##____#_##\n"
            "ring (libero)          425 Hz  on 1000  off 4000  piani: de it\n"
            "  ####________________\n"
            "busy (occupato)        425 Hz  on 500  off 500  piani: it\n"
            "  ##__##__##__##__##__\n"
            "congestion (anomalia)  425 Hz  on 200  off 200  piani: it\n"
            "  #__#_##_#__#_##_#__#\n"
            "dtmf1  0612345678\n"
            "dtmf2  1234#\n");
}

TEST_F(ToneReportsTest, TonesJsonOfTheSample) {
  JsonWriter json;
  WriteTonesJson(json, sample_, plans_);
  EXPECT_EQ(json.Text(),
            R"({"tones":[{"name":"dial","field":"centrale","frequency_hz":425,)"
            R"("cadence_ms":[200,200,600,1000],"plans":["it"]},)"
            R"({"name":"ring","field":"libero","frequency_hz":425,"cadence_ms":[1000,4000],)"
            R"("plans":["de","it"]},)"
            R"({"name":"busy","field":"occupato","frequency_hz":425,"cadence_ms":[500,500],)"
            R"("plans":["it"]},)"
            R"({"name":"congestion","field":"anomalia","frequency_hz":425,)"
            R"("cadence_ms":[200,200],"plans":["it"]}],)"
            R"("dtmf":[{"name":"dtmf1","digits":"0612345678"},{"name":"dtmf2","digits":"1234#"}]})"
            "\n");
}

TEST_F(ToneReportsTest, PlansListEachToneExactOrApproximate) {
  EXPECT_EQ(PlansText(plans_),
            "de\tGermany\tapproximate\texact\texact\texact\n"
            "gb\tUnited Kingdom\tapproximate\tapproximate\texact\tapproximate\n"
            "it\tItaly\texact\texact\texact\texact\n");
  JsonWriter json;
  // The span narrows the plans to the first, de, so the JSON stays short.
  WritePlansJson(json, std::span(plans_).first(1));
  EXPECT_EQ(json.Text(),
            R"({"plans":[{"code":"de","country":"Germany","tones":{"dial":"approximate",)"
            R"("ring":"exact","busy":"exact","congestion":"exact"}}]})"
            "\n");
}

TEST_F(ToneReportsTest, CheckNamesEachDifferingFieldWithBothValues) {
  const std::vector<ToneCheck> checks = CheckTones(sample_, *FindPlan(plans_, "de"));
  // Each difference gives the plan's value, then the image's. The fit is a separate matter from
  // equality: busy fits exactly and still differs. Only differing fields are named, so the dial
  // tone's frequency is absent.
  EXPECT_EQ(CheckText(checks),
            "dial centrale approximate differs centrale.ton1 2000 200 centrale.toff1 10 200 "
            "centrale.ton2 2000 600\n"
            "ring libero exact equal\n"
            "busy occupato exact differs occupato.ton1 480 500 occupato.toff1 480 500\n"
            "congestion anomalia exact differs anomalia.ton1 240 200 anomalia.toff1 240 200\n");
  JsonWriter json;
  // WriteCheckJson adds its members to an object already open; the caller begins and ends it.
  json.BeginObject();
  WriteCheckJson(json, *FindPlan(plans_, "de"), checks);
  json.EndObject();
  EXPECT_THAT(json.Text(),
              ::testing::HasSubstr(
                  R"({"name":"busy","field":"occupato","fit":"exact","equal":false,"differences":)"
                  R"([{"field":"occupato.ton1","expected":480,"found":500},)"
                  R"({"field":"occupato.toff1","expected":480,"found":500}]})"));
  // One differing tone makes the whole check unequal, although ring matches.
  EXPECT_THAT(json.Text(),
              ::testing::StartsWith(R"({"plan":"de","country":"Germany","equal":false,)"));
}

TEST_F(ToneReportsTest, CheckOfThePlanTheImageHoldsIsEqual) {
  for (const ToneCheck& check : CheckTones(sample_, *FindPlan(plans_, "it"))) {
    EXPECT_TRUE(check.Equal());
    EXPECT_TRUE(check.fit->Exact());
  }
}

}  // namespace
}  // namespace vardek
