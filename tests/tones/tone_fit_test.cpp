/*
 * Checks how FitNotation turns a tone list into the nearest setting the device can play. Each row
 * of the first table runs through one test that compares frequency, cadence and the list of
 * approximations, then writes the result out with AsteriskToneList and fits it again. The second
 * table holds lists with no playable setting, which must come back with a refusal and no
 * approximations. The expected messages are Italian text that FitNotation produces, so a change of
 * wording there shows up here.
 */
#include "tones/tone_fit.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "tones/tone_export.hpp"

namespace vardek {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One notation and the setting expected from it. The kind matters as much as the text, because it
// decides how many pairs the cadence has and which ranges apply.
struct FitCase {
  const char* name;
  ToneKind kind;
  const char* text;
  int frequency_hz;
  // On and off times by turns, on first: four numbers for a dial tone, two for the other kinds.
  std::vector<int> cadence_ms;
  // The start of each approximation's "cannot", in order; none: exact.
  std::vector<const char*> cannot;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class NearestSettingTest : public ::testing::TestWithParam<FitCase> {};

// Goes from refusal to setting to approximations, so that a failure names the earliest stage that
// went wrong.
TEST_P(NearestSettingTest, GivesTheSettingAndNamesEachApproximation) {
  const FitCase& c = GetParam();
  const ToneFit fit = FitNotation(c.kind, c.text);
  // A refused list has no setting worth comparing, so the test stops here and prints the refusal.
  ASSERT_EQ(fit.refusal, "");
  EXPECT_EQ(fit.nearest.kind, c.kind);
  EXPECT_EQ(fit.nearest.frequency_hz, c.frequency_hz);
  EXPECT_THAT(fit.nearest.cadence_ms, ElementsAreArray(c.cadence_ms));
  // The loop below indexes both lists by the same number, so a difference in length has to end the
  // test first. It also catches an approximation that was reported without being expected.
  ASSERT_EQ(fit.approximations.size(), c.cannot.size());
  for (std::size_t i = 0; i < c.cannot.size(); ++i) {
    // Just the beginning is compared, so a row may give as little as "due" or leave out the range
    // in "occupato.toff1 di 199998". The order of the approximations still counts.
    EXPECT_TRUE(fit.approximations[i].cannot.starts_with(c.cannot[i]))
        << fit.approximations[i].cannot;
    // Each approximation has two halves: what the device cannot do, and what it plays instead. The
    // second half needs some text, but its wording is not checked here.
    EXPECT_FALSE(fit.approximations[i].plays.empty());
  }
  // Exact() has to agree with the list: true when nothing was approximated, false as soon as one
  // entry is there.
  EXPECT_EQ(fit.Exact(), c.cannot.empty());
  // The nearest setting is one the device plays: written out, it reads back exactly.
  const ToneFit again = FitNotation(c.kind, AsteriskToneList(fit.nearest));
  EXPECT_TRUE(again.Exact()) << AsteriskToneList(fit.nearest);
  // Exactness alone would not show a second fit that landed on a different setting, so the
  // settings are compared too.
  EXPECT_EQ(again.nearest, fit.nearest);
}

constexpr ToneKind kDial = ToneKind::kDial;
constexpr ToneKind kRing = ToneKind::kRing;
constexpr ToneKind kBusy = ToneKind::kBusy;
constexpr ToneKind kCongestion = ToneKind::kCongestion;

// UkRing has two pairs, so on is (400 + 400) / 2 = 400 and off is (200 + 2000) / 2 = 1100.
// SpanishCongestion gets off (200 + 200 + 600) / 3 = 333, the fraction dropped. HugePause first
// joins its pauses to 199998 and then takes the limit 9000. EndRunsIntoStart adds its last 300 to
// its first 200, because the list repeats. DialOnePairOf1000 is exact although it has one pair:
// played twice, it fills four places and already ends in the fixed 1000.
INSTANTIATE_TEST_SUITE_P(
    Rules, NearestSettingTest,
    ::testing::Values(
        // Exact.
        FitCase{
            "ItalianDial", kDial, "425/200,0/200,425/600,0/1000", 425, {200, 200, 600, 1000}, {}},
        FitCase{"ItalianRing", kRing, "425/1000,0/4000", 425, {1000, 4000}, {}},
        FitCase{"BarJoined", kBusy, "425/500|0/500", 425, {500, 500}, {}},
        FitCase{"DialOnePairOf1000", kDial, "425/300,0/1000", 425, {300, 1000, 300, 1000}, {}},
        FitCase{"NeighboursJoin", kBusy, "425/200,425/300,0/250,0/250", 425, {500, 500}, {}},
        FitCase{"EndRunsIntoStart", kBusy, "425/200,0/500,425/300", 425, {500, 500}, {}},
        FitCase{"SumWithSilence", kBusy, "0+425/500,0/500", 425, {500, 500}, {}},
        FitCase{"ModulatedByNothing", kBusy, "425*0/500,0/500", 425, {500, 500}, {}},
        // A continuous tone: the longest ON times, the shortest pauses.
        FitCase{"ContinuousDial", kDial, "425", 425, {2000, 10, 2000, 1000}, {"un tono continuo"}},
        FitCase{"ContinuousDualDial",
                kDial,
                "350+440",
                350,
                {2000, 10, 2000, 1000},
                {"due frequenze insieme (350+440)", "un tono continuo"}},
        FitCase{
            "ContinuousCongestion", kCongestion, "425/0", 425, {9000, 100}, {"un tono continuo"}},
        FitCase{
            "ContinuousRing", kRing, "425/1000,425/1000", 425, {2000, 100}, {"un tono continuo"}},
        FitCase{"EndlessAfterCadence",
                kDial,
                "425/100,0/100,425",
                425,
                {2000, 10, 2000, 1000},
                {"un tono continuo dopo una cadenza iniziale"}},
        FitCase{"AfterEndlessNeverPlays",
                kDial,
                "425,0/100",
                425,
                {2000, 10, 2000, 1000},
                {"un tono continuo"}},
        // Two frequencies keep the lower, or the one in the field's range; a modulated tone
        // its carrier.
        FitCase{"UsBusy", kBusy, "480+620/500,0/500", 480, {500, 500}, {"due frequenze insieme"}},
        FitCase{
            "JapanRing", kRing, "400+15/1000,0/2000", 400, {1000, 2000}, {"due frequenze insieme"}},
        FitCase{"HigherOutOfRange", kBusy, "850+950/500,0/500", 850, {500, 500}, {"due"}},
        FitCase{"BothOutOfRange", kBusy, "100+150/500,0/500", 200, {500, 500}, {"due", "occupato"}},
        FitCase{
            "IndiaBusy", kBusy, "400*25/750,0/750", 400, {750, 750}, {"una modulazione (400*25)"}},
        // More pairs than the tone has: the mean pair.
        FitCase{"UkRing",
                kRing,
                "400+450/400,0/200,400+450/400,0/2000",
                400,
                {400, 1100},
                {"due frequenze insieme", "2 coppie on/off"}},
        FitCase{"SpanishCongestion",
                kCongestion,
                "425/200,0/200,425/200,0/200,425/200,0/600",
                425,
                {200, 333},
                {"3 coppie on/off"}},
        FitCase{"DialThreePairs",
                kDial,
                "425/100,0/100,425/200,0/200,425/300,0/300",
                425,
                {200, 200, 200, 1000},
                {"3 coppie on/off"}},
        // The dial tone's last pause is the device's fixed 1000 ms.
        FitCase{"CzechDial",
                kDial,
                "425/330,0/330,425/660,0/660",
                425,
                {330, 330, 660, 1000},
                {"un'ultima pausa di 660 ms"}},
        FitCase{"DialOnePair",
                kDial,
                "425/200,0/300",
                425,
                {200, 300, 200, 1000},
                {"una sola coppia on/off con pausa di 300 ms"}},
        // The fields' ranges.
        FitCase{"DialOnTooLong",
                kDial,
                "425/2500,0/200,425/600,0/1000",
                425,
                {2000, 200, 600, 1000},
                {"centrale.ton1 di 2500 (fuori da 10-2000)"}},
        FitCase{"RingPauseTooShort",
                kRing,
                "425/1000,0/50",
                425,
                {1000, 100},
                {"libero.toff1 di 50 (fuori da 100-9000)"}},
        FitCase{"FrequencyTooHigh",
                kBusy,
                "1400/500,0/500",
                900,
                {500, 500},
                {"occupato.freq di 1400 (fuori da 200-900)"}},
        FitCase{"HugePause",
                kBusy,
                "425/500,0/99999,0/99999",
                425,
                {500, 9000},
                {"occupato.toff1 di 199998"}},
        // What else a tone list holds.
        FitCase{"StartsWithPause",
                kRing,
                "0/4000,425/1000",
                425,
                {1000, 4000},
                {"un inizio con una pausa di 4000 ms"}},
        FitCase{"OnceDropped",
                kBusy,
                "!425/100,!0/100,425/500,0/500",
                425,
                {500, 500},
                {"elementi suonati una volta sola"}},
        FitCase{"Notes", kBusy, "M69/500,0/500", 440, {500, 500}, {"note MIDI (M69)"}},
        FitCase{"TwoFrequenciesInTurn",
                kCongestion,
                "425/300,0/100,450/200,0/100",
                425,
                {250, 100},
                {"frequenze diverse (425, 450)", "2 coppie on/off"}}),
    test_names::CaseName<FitCase>);

// A list that gives no setting, with a part of the refusal that is enough to tell its reason from
// the others.
struct RefusalCase {
  const char* name;
  const char* text;
  const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class UnplayableToneTest : public ::testing::TestWithParam<RefusalCase> {};

// The busy tone stands for the other kinds here; the reasons in the table come from the list
// itself, not from a field's range.
TEST_P(UnplayableToneTest, IsRefusedWithItsReason) {
  const ToneFit fit = FitNotation(ToneKind::kBusy, GetParam().text);
  EXPECT_FALSE(fit.Playable());
  EXPECT_THAT(fit.refusal, HasSubstr(GetParam().reason));
  // A refusal excludes approximations: with no nearest setting there is nothing that the device
  // would play instead.
  EXPECT_THAT(fit.approximations, IsEmpty());
}

// In EndlessSilence the final 0 has no duration, so the silence it starts does not end and the
// tone before it is not repeated. In OnlyOnce each element carries "!", which leaves nothing for
// the repeating part of the cadence.
INSTANTIATE_TEST_SUITE_P(
    Rules, UnplayableToneTest,
    ::testing::Values(RefusalCase{"NotAList", "425Hz", "elemento non valido"},
                      RefusalCase{"OnlySilence", "0/500,0/500", "solo silenzio"},
                      RefusalCase{"EndlessSilence", "425/500,0", "un silenzio senza fine"},
                      RefusalCase{"OnlyOnce", "!425/500,!0/500", "suonato una volta sola"}),
    test_names::CaseName<RefusalCase>);

}  // namespace
}  // namespace vardek
