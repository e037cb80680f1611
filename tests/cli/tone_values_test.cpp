/*
 * Checks how SetAssignments turns a set request, made of a plan, operands or both, into an ordered
 * list of field and value pairs. The fixture builds the request with Set and passes it to Run, or
 * to Failure when a refusal is expected; warnings and reasons land in err_, the final refusal in
 * the exception's text. Some tests go on to apply the pairs to an image with WithAssignments,
 * which shows their effect and not just their spelling. The last two run whole plan tables through
 * a shared helper.
 */
#include "cli/tone_values.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "captured_stream.hpp"
#include "cli/cli_failure.hpp"
#include "cli/parameter_edit.hpp"
#include "plan_rows.hpp"
#include "sample_image.hpp"
#include "tones/national_plans.hpp"

namespace vardek {
namespace {

using testing::CapturedStream;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kFixtureRows;
using ::testing::Pair;
using testing::SampleImage;

class SetAssignmentsTest : public ::testing::Test {
 protected:
  // SetAssignments of `request`, its messages in messages_, or the failure's text.
  std::vector<Assignment> Run(const CliRequest& request) {
    // Progress writes to err_, which lives as long as the test, so the messages can still be read
    // after Run returns or throws.
    Progress progress(ProgressMode::kMessagesOnly, ProgressSink{err_.Stream(), {}, false, false});
    return SetAssignments(request, plans_, progress);
  }
  // Expects Run to throw a CliFailure with the usage status and returns its text for the caller to
  // compare. Another type of exception is not caught here and fails the test by itself.
  std::string Failure(const CliRequest& request) {
    try {
      Run(request);
    } catch (const CliFailure& failure) {
      EXPECT_EQ(failure.Status(), exit_status::kUsage);
      return failure.what();
    }
    // Reached only when nothing was thrown. ADD_FAILURE lets the function go on to return a value,
    // which FAIL() would not allow in a function that returns a string.
    ADD_FAILURE() << "no failure";
    return {};
  }
  static CliRequest Set(std::vector<Assignment> assignments, std::optional<std::string> plan = {},
                        bool approx = false) {
    CliRequest request;
    request.command = CliCommand::kSet;
    request.assignments = std::move(assignments);
    request.plan = std::move(plan);
    request.approx = approx;
    return request;
  }

  const std::vector<NationalPlan> plans_ = NationalPlans(kFixtureRows);
  CapturedStream err_;
};

TEST_F(SetAssignmentsTest, AnExactPlanSetsTheFourTonesAndNothingElse) {
  ParameterImage image = SampleImage();
  // Spoils the first 26 values. The result equals the sample again only if the plan restores each
  // of them and leaves the values after them as they were.
  for (std::size_t i = 0; i < 26; ++i) image[i] = 7;
  EXPECT_EQ(WithAssignments(image, Run(Set({}, "it"))), SampleImage());
  EXPECT_EQ(err_.Text(), "");
}

TEST_F(SetAssignmentsTest, APlanToApproximateIsRefusedToneByTone) {
  // The exception carries one summary line; the reasons go to stderr, one line each, so a tone
  // with two obstacles has two lines. Busy is missing there because gb's busy tone fits exactly.
  EXPECT_EQ(Failure(Set({}, "gb")),
            "piano gb non impostato, DEK.VAR invariato (--approx imposta i toni piu' vicini)");
  EXPECT_EQ(err_.Text(),
            "vardek: piano gb, dial (centrale): VARDEK non suona due frequenze insieme (350+440)\n"
            "vardek: piano gb, dial (centrale): VARDEK non suona un tono continuo\n"
            "vardek: piano gb, ring (libero): VARDEK non suona due frequenze insieme (400+450)\n"
            "vardek: piano gb, ring (libero): VARDEK non suona 2 coppie on/off (on 400 off 200 "
            "on 400 off 2000; il tono ne ha una)\n"
            "vardek: piano gb, congestion (anomalia): VARDEK non suona 2 coppie on/off (on 400 "
            "off 350 on 225 off 525; il tono ne ha una)\n");
}

TEST_F(SetAssignmentsTest, ApproxTakesTheNearestSettingAndSaysWhatIsLost) {
  const std::vector<Assignment> assignments = Run(Set({}, "de", true));
  // Dial has a second on time, so ton2 follows the three fields that the other tones begin with.
  // The order of the pairs is part of what is pinned.
  EXPECT_THAT(std::vector<Assignment>(assignments.begin(), assignments.begin() + 4),
              ElementsAre(Pair("centrale.toff1", "10"), Pair("centrale.ton1", "2000"),
                          Pair("centrale.freq", "425"), Pair("centrale.ton2", "2000")));
  EXPECT_EQ(err_.Text(),
            "vardek: attenzione: piano de, dial (centrale): un tono continuo: suona on 2000 off 10 "
            "on 2000 off 1000 (il tono si interrompe)\n");
}

TEST_F(SetAssignmentsTest, AnUnknownPlanIsAUsageError) {
  EXPECT_EQ(Failure(Set({}, "zz")), "piano sconosciuto: zz (\"vardek plans\" li elenca)");
  // Plan codes are matched with case: "it" is known, "IT" is not.
  EXPECT_EQ(Failure(Set({}, "IT")), "piano sconosciuto: IT (\"vardek plans\" li elenca)");
}

TEST_F(SetAssignmentsTest, AToneValueSetsItsFieldsByEitherName) {
  // A tone value is split into fields under the Italian name, even when the operand used the
  // English one: 440/2000,0/4000 becomes a frequency of 440, 2000 ms on and 4000 ms off.
  EXPECT_THAT(Run(Set({{"ring", "440/2000,0/4000"}})),
              ElementsAre(Pair("libero.toff1", "4000"), Pair("libero.ton1", "2000"),
                          Pair("libero.freq", "440")));
  // A line of show --format asterisk, blanks around "=" and all.
  EXPECT_THAT(Run(Set({{"anomalia ", " 425/200,0/200"}})),
              ElementsAre(Pair("anomalia.toff1", "200"), Pair("anomalia.ton1", "200"),
                          Pair("anomalia.freq", "425")));
  // Operands that name a single field pass through as typed, without the change to the Italian
  // name.
  EXPECT_THAT(Run(Set({{"busy.freq", "450"}, {"congestion.ton1", "300"}})),
              ElementsAre(Pair("busy.freq", "450"), Pair("congestion.ton1", "300")));
}

TEST_F(SetAssignmentsTest, AToneValueTheDeviceCannotPlayIsRefusedWithItsReasons) {
  // With no duration the tone is continuous, so this value breaks two rules, and one message joins
  // both reasons.
  EXPECT_EQ(Failure(Set({{"dial", "350+440"}})),
            "valore rifiutato \"350+440\" per dial (centrale): VARDEK non suona due frequenze "
            "insieme (350+440); un tono continuo (--approx per l'impostazione piu' vicina)");
  EXPECT_EQ(
      Failure(Set({{"dial", "425/200,0/200,425/600,0/660"}})),
      "valore rifiutato \"425/200,0/200,425/600,0/660\" per dial (centrale): VARDEK non suona "
      "un'ultima pausa di 660 ms (--approx per l'impostazione piu' vicina)");
  // A valid first operand does not save the request: the malformed second one refuses it all.
  EXPECT_EQ(Failure(Set({{
                             "busy",
                             "425/500,0/500",
                         },
                         {"ring", "425x"}})),
            "valore rifiutato \"425x\" per ring (libero): elemento non valido: \"425x\" (atteso "
            "[!]FREQ[+FREQ|*FREQ][/MS])");
  // Even with approx set, a tone played only once has no nearest setting and is refused.
  EXPECT_THAT(Failure(Set({{"busy", "!425/100,!0/100"}}, {}, true)),
              HasSubstr("suonato una volta sola"));
}

TEST_F(SetAssignmentsTest, ApproxAppliesToToneValues) {
  EXPECT_THAT(Run(Set({{"busy", "480+620/500,0/500"}}, {}, true)),
              ElementsAre(Pair("occupato.toff1", "500"), Pair("occupato.ton1", "500"),
                          Pair("occupato.freq", "480")));
  EXPECT_EQ(err_.Text(),
            "vardek: attenzione: busy (occupato): due frequenze insieme (480+620): suona solo "
            "480 Hz (si perde 620 Hz)\n");
}

TEST_F(SetAssignmentsTest, AFieldGivenTwiceByAnyNameIsRefused) {
  // Duplicates are found by the field meant, not by its spelling, and the message names the later
  // operand as it was typed.
  EXPECT_EQ(Failure(Set({{"ring.freq", "400"}, {"libero.freq", "450"}})),
            "campo indicato piu' volte: libero.freq");
  // A whole-tone value counts as giving each of its fields, so ring followed by ring.ton1 is a
  // repeat.
  EXPECT_EQ(Failure(Set({{"ring", "425/1000,0/4000"}, {"ring.ton1", "900"}})),
            "campo indicato piu' volte: ring.ton1");
}

// The operands come after the plan, so a field of both keeps the operand's value.
TEST_F(SetAssignmentsTest, AnOperandWinsOverThePlan) {
  const ParameterImage image =
      WithAssignments(SampleImage(), Run(Set({{"busy.freq", "450"}}, "it")));
  // The plan alone would give 425 Hz. Unlike two operands for one field, an operand that overlaps
  // the plan is no error.
  EXPECT_EQ(TonesOfImage(image).Of(ToneKind::kBusy).frequency_hz, 450);
}

TEST(PlanRowsTest, EveryFixturePlanAppliesAndChecks) {
  testing::ExpectEveryPlanAppliesAndChecks(kFixtureRows);
}

TEST(PlanRowsTest, EveryBuiltInPlanAppliesAndChecks) {
  // Takes its rows from NationalPlanRows(), so a plan added there is covered without a new test.
  testing::ExpectEveryPlanAppliesAndChecks(NationalPlanRows());
}

}  // namespace
}  // namespace vardek
