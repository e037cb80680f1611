// The preview heard back: each tone's frequency within 2 Hz, every ON and OFF within
// 10 ms, the parts in the documented order, and a changed field heard as changed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.hpp"
#include "sample_image.hpp"
#include "tone_checker.hpp"
#include "tones/image_word.hpp"
#include "tones/preview_script.hpp"
#include "tones/sample_render.hpp"

namespace vardek {
namespace {

using testing::SampleImage;

// What a run should sound like: a tone's frequency, a DTMF digit, or silence (neither).
struct Expected {
  int frequency_hz = 0;
  // 0 means no digit. The keypad's zero is the character '0', so the two cannot be confused.
  char digit = 0;
  int duration_ms = 0;
};

Expected On(int frequency_hz, int duration_ms) {
  return {frequency_hz, 0, duration_ms};
}
// The frequency stays 0 because a digit is two sines at once, so ExpectHeard compares the
// recognised key and not a single frequency.
Expected Digit(char digit, int duration_ms) {
  return {0, digit, duration_ms};
}
Expected Off(int duration_ms) {
  return {0, 0, duration_ms};
}

// Takes the whole path of a preview: image to tones, tones to segments, segments to samples, and
// samples back to the runs that can be heard. The same rate must go to the renderer and to the
// checker, or times and frequencies would both be scaled wrongly.
std::vector<HeardRun> Heard(const ParameterImage& image, const PreviewRequest& request,
                            int rate_hz = 8000) {
  const std::vector<AudioSegment> segments = PreviewSegments(TonesOfImage(image), request);
  return HearRuns(RenderSamples(segments, rate_hz), rate_hz);
}

// Lists the runs one to a line for failure messages, since a wrong count alone does not show which
// run was split, merged or lost.
std::string Describe(const std::vector<HeardRun>& runs) {
  std::string text;
  for (const HeardRun& run : runs) {
    text += "\n  " + std::to_string(run.start_ms) + " ms: ";
    text += run.on ? "on " + std::to_string(run.frequency_hz) + " Hz" : "off";
    if (run.dtmf_digit != 0) text += std::string(" digit ") + run.dtmf_digit;
    text += " for " + std::to_string(run.duration_ms) + " ms";
  }
  return text;
}

void ExpectHeard(const std::vector<HeardRun>& runs, const std::vector<Expected>& expected) {
  // The loop indexes both vectors with the same i, so the sizes must agree first. A failed ASSERT
  // returns from this helper only: the calling test goes on.
  ASSERT_EQ(runs.size(), expected.size()) << Describe(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i) + Describe(runs));
    const Expected& want = expected[i];
    EXPECT_EQ(runs[i].on, want.frequency_hz != 0 || want.digit != 0);
    // Durations are counted in blocks of 5 ms, so 10 ms leaves room for one block of error at each
    // edge of a run.
    EXPECT_NEAR(runs[i].duration_ms, want.duration_ms, 10);
    if (want.frequency_hz != 0) {
      EXPECT_NEAR(runs[i].frequency_hz, want.frequency_hz, 2);
      // A plain tone must not pass for a digit either.
      EXPECT_EQ(runs[i].dtmf_digit, 0);
    }
    if (want.digit != 0) {
      EXPECT_EQ(runs[i].dtmf_digit, want.digit);
    }
  }
}

// Expects an ON and an OFF for each digit, with the final OFF replaced by `last_off`. `digits`
// must not be empty, since back() needs at least one run.
std::vector<Expected> DigitsThen(std::string_view digits, int on_ms, int off_ms, int last_off) {
  std::vector<Expected> runs;
  for (const char digit : digits) {
    runs.push_back(Digit(digit, on_ms));
    runs.push_back(Off(off_ms));
  }
  // Silence after the last digit joins any gap that follows and is heard as one run: 100 ms of
  // digit pause and a 1000 ms gap make a single OFF of 1100 ms.
  runs.back().duration_ms = last_off;
  return runs;
}

// The checker itself measures well inside the tolerances it is used with, so that a
// preview 3 Hz or 15 ms off would fail: times off the 5 ms grid, at a frequency off the
// 0.1 Hz sweep, at two rates.
TEST(ToneCheckerTest, HearsFrequencyAndTimesWellInsideTheTolerances) {
  // At 8000 Hz a 5 ms block is exactly 40 samples; at 44100 Hz it is 220.5, cut to 220, so this
  // rate also covers the rounding.
  for (const int rate : {8000, 44100}) {
    SCOPED_TRACE(rate);
    // One period is 213 + 187 = 400 ms, so 800 ms gives two periods, or four runs.
    const std::vector<HeardRun> runs = HearRuns(
        RenderSamples(ToneSegments(Tone{ToneKind::kBusy, 427, {213, 187}}, 800), rate), rate);
    ASSERT_EQ(runs.size(), 4U) << Describe(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].on, i % 2 == 0);
      EXPECT_NEAR(runs[i].duration_ms, i % 2 == 0 ? 213 : 187, 5) << i;
      if (runs[i].on) {
        EXPECT_NEAR(runs[i].frequency_hz, 427, 0.5) << i;
      }
    }
    // A run's start comes from its sample index and not from the durations before it, so it is
    // checked on its own: the second period begins at 400 ms.
    EXPECT_NEAR(runs[2].start_ms, 400, 5);
  }
}

TEST(PreviewAudioTest, WholeSampleIsEachToneTwoPeriodsThenBothStringsWithGaps) {
  // A tone's last OFF and the 1000 ms gap after it have no sound between them, so they are written
  // as a sum and heard as one run.
  std::vector<Expected> expected = {
      // dial: on ton1, off toff1, on ton2, off 1000, twice; then the gap
      On(425, 200), Off(200), On(425, 600), Off(1000), On(425, 200), Off(200), On(425, 600),
      Off(1000 + 1000),
      // ring
      On(425, 1000), Off(4000), On(425, 1000), Off(4000 + 1000),
      // busy
      On(425, 500), Off(500), On(425, 500), Off(500 + 1000),
      // congestion
      On(425, 200), Off(200), On(425, 200), Off(200 + 1000)};
  for (const Expected& run : DigitsThen("0612345678", 100, 100, 100 + 1000)) {
    expected.push_back(run);
  }
  // Nothing follows the second string, so its last pause stays at 100 ms with no gap added.
  for (const Expected& run : DigitsThen("1234#", 100, 100, 100)) expected.push_back(run);
  const std::vector<HeardRun> runs = Heard(SampleImage(), PreviewRequest{});
  ExpectHeard(runs, expected);
  // ExpectHeard may have returned early on a size mismatch, and front() on an empty vector is
  // undefined.
  ASSERT_FALSE(runs.empty());
  EXPECT_TRUE(runs.front().on);
  // Leading silence would appear as an OFF run in front.
  EXPECT_EQ(runs.front().start_ms, 0) << "the first tone starts ON at time 0";
}

struct ChangeCase {
  std::string name;
  // SetWord writes this byte and the next, low byte first: 350 is stored as 94 and 1, since 94 + 1
  // * 256 = 350.
  std::size_t index;  // the field's first byte
  int value;
  PreviewPart part;
  std::vector<Expected> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ChangeCase& change, std::ostream* out) {
  *out << change.name;
}

class ChangedFieldTest : public ::testing::TestWithParam<ChangeCase> {};

// Changes one field of the sample and plays only the part it belongs to. The two empty members of
// the request leave the tone's length and the digit timing at their defaults, so a tone is heard
// for two periods.
TEST_P(ChangedFieldTest, IsHeardAsChanged) {
  const ChangeCase& change = GetParam();
  ParameterImage image = SampleImage();
  SetWord(image, change.index, change.value);
  ExpectHeard(Heard(image, PreviewRequest{change.part, {}, {}}), change.expected);
}

// Number fields are two bytes apart, with the OFF time stored before the ON time: for the dial
// tone toff1 is at 0, ton1 at 2, the frequency at 4 and ton2 at 6. The strings start at 26 and 46
// and hold one digit in each byte, so a word written there sets two digits: 5 + 6 * 256 puts 5 in
// byte 26 and keeps the sample's 6 in byte 27.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfField, ChangedFieldTest,
    ::testing::Values(ChangeCase{"CentraleToff1",
                                 0,
                                 350,
                                 PreviewPart::kDial,
                                 {On(425, 200), Off(350), On(425, 600), Off(1000), On(425, 200),
                                  Off(350), On(425, 600), Off(1000)}},
                      ChangeCase{"CentraleTon1",
                                 2,
                                 120,
                                 PreviewPart::kDial,
                                 {On(425, 120), Off(200), On(425, 600), Off(1000), On(425, 120),
                                  Off(200), On(425, 600), Off(1000)}},
                      ChangeCase{"CentraleFreq",
                                 4,
                                 600,
                                 PreviewPart::kDial,
                                 {On(600, 200), Off(200), On(600, 600), Off(1000), On(600, 200),
                                  Off(200), On(600, 600), Off(1000)}},
                      ChangeCase{"CentraleTon2",
                                 6,
                                 300,
                                 PreviewPart::kDial,
                                 {On(425, 200), Off(200), On(425, 300), Off(1000), On(425, 200),
                                  Off(200), On(425, 300), Off(1000)}},
                      ChangeCase{"LiberoToff1",
                                 8,
                                 3000,
                                 PreviewPart::kRing,
                                 {On(425, 1000), Off(3000), On(425, 1000), Off(3000)}},
                      ChangeCase{"LiberoTon1",
                                 10,
                                 1500,
                                 PreviewPart::kRing,
                                 {On(425, 1500), Off(4000), On(425, 1500), Off(4000)}},
                      ChangeCase{"LiberoFreq",
                                 12,
                                 400,
                                 PreviewPart::kRing,
                                 {On(400, 1000), Off(4000), On(400, 1000), Off(4000)}},
                      ChangeCase{"OccupatoToff1",
                                 14,
                                 250,
                                 PreviewPart::kBusy,
                                 {On(425, 500), Off(250), On(425, 500), Off(250)}},
                      ChangeCase{"OccupatoTon1",
                                 16,
                                 700,
                                 PreviewPart::kBusy,
                                 {On(425, 700), Off(500), On(425, 700), Off(500)}},
                      ChangeCase{"OccupatoFreq",
                                 18,
                                 450,
                                 PreviewPart::kBusy,
                                 {On(450, 500), Off(500), On(450, 500), Off(500)}},
                      ChangeCase{"AnomaliaToff1",
                                 20,
                                 300,
                                 PreviewPart::kCongestion,
                                 {On(425, 200), Off(300), On(425, 200), Off(300)}},
                      ChangeCase{"AnomaliaTon1",
                                 22,
                                 300,
                                 PreviewPart::kCongestion,
                                 {On(425, 300), Off(200), On(425, 300), Off(200)}},
                      ChangeCase{"AnomaliaFreq",
                                 24,
                                 500,
                                 PreviewPart::kCongestion,
                                 {On(500, 200), Off(200), On(500, 200), Off(200)}},
                      // The first digit of dtmf1, 0 in the sample, made 5.
                      ChangeCase{"Dtmf1Digits", 26, 5 + 6 * 256, PreviewPart::kDtmf1,
                                 DigitsThen("5612345678", 100, 100, 100)},
                      // Two bytes of dtmf2: the first digit 9, and the second the end mark (255 in
                      // the low byte) so the string is "9".
                      ChangeCase{"Dtmf2Digits", 46, 9 + 255 * 256, PreviewPart::kDtmf2,
                                 DigitsThen("9", 100, 100, 100)}),
    test_names::CaseName<ChangeCase>);

TEST(PreviewAudioTest, SecondsCutsTheToneWhereverItIs) {
  // Ends inside the first OFF: 1000 ms on leaves 2000 of its 4000 ms.
  PreviewRequest request{PreviewPart::kRing, 3000, {}};
  ExpectHeard(Heard(SampleImage(), request), {On(425, 1000), Off(2000)});
  // Ends inside the second OFF: a period of 5000 ms, then 1000 on and 500 off. The length given
  // replaces the usual two periods and need not be a multiple of one.
  request.tone_ms = 6500;
  ExpectHeard(Heard(SampleImage(), request), {On(425, 1000), Off(4000), On(425, 1000), Off(500)});
}

TEST(PreviewAudioTest, DigitTimingIsThePreviewsOwn) {
  // Digit timing belongs to the request, not to the image: 40 ms on and 60 off here, in place of
  // the 100 and 100 heard elsewhere.
  const PreviewRequest request{PreviewPart::kDtmf1, {}, DigitTiming{40, 60}};
  ExpectHeard(Heard(SampleImage(), request), DigitsThen("0612345678", 40, 60, 60));
}

// Every digit of the keypad, heard as itself: a DTMF string holds any of the sixteen.
TEST(PreviewAudioTest, AllSixteenDigitsAreTheirQ23Pairs) {
  const std::string keypad = "0123456789*#ABCD";
  const std::vector<AudioSegment> segments = DigitSegments(keypad, DigitTiming{});
  ExpectHeard(HearRuns(RenderSamples(segments, 8000), 8000), DigitsThen(keypad, 100, 100, 100));
  // Lower-case letters give the same pair, and a character that is not on the keypad gives an
  // empty one, not a failure.
  EXPECT_EQ(DtmfPair('a'), DtmfPair('A'));
  EXPECT_TRUE(DtmfPair('x').empty());
}

TEST(PreviewAudioTest, OtherRatesKeepFrequencyAndCadence) {
  for (const int rate : {16000, 44100, 48000}) {
    SCOPED_TRACE(rate);
    // The busy tone has equal ON and OFF times, so a cadence scaled by a wrong rate shows in both.
    ExpectHeard(Heard(SampleImage(), PreviewRequest{PreviewPart::kBusy, {}, {}}, rate),
                {On(425, 500), Off(500), On(425, 500), Off(500)});
  }
}

// The documented levels: -10 dBm0 for a tone, -9 and -7 dBm0 for a digit's two groups,
// 0 dBm0 being a sine of peak 32767 / 10^(3.14/20).
TEST(PreviewAudioTest, LevelsAreTheDocumentedOnes) {
  // Both sides are mean squares: GoertzelPower gives A^2 / 2 for a sine of peak A, and the divisor
  // is the same for the 0 dBm0 peak. A tenth of the reference power thus reads as -10.
  const auto dbm0 = [](double mean_square) {
    return 10 * std::log10(mean_square / (kZeroDbm0Peak * kZeroDbm0Peak / 2));
  };
  // An OFF time of 0 makes the whole second, 8000 samples, one unbroken tone.
  const std::vector<std::int16_t> tone =
      RenderSamples(ToneSegments(Tone{ToneKind::kBusy, 425, {1000, 0}}, 1000), 8000);
  // Skips 400 samples, 50 ms, at each end, so that the rise and fall do not lower the measured
  // level.
  EXPECT_NEAR(dbm0(GoertzelPower(std::span(tone).subspan(400, 7200), 8000, 425)), -10, 0.1);
  const std::vector<std::int16_t> digit = RenderSamples(DigitSegments("5", {1000, 0}), 8000);
  const auto middle = std::span(digit).subspan(400, 7200);
  // The digit 5 is the pair 770 and 1336 Hz, the low group 2 dB below the high one.
  EXPECT_NEAR(dbm0(GoertzelPower(middle, 8000, 770)), -9, 0.1);
  EXPECT_NEAR(dbm0(GoertzelPower(middle, 8000, 1336)), -7, 0.1);
}

// The edges rise and fall without a step: no click. The largest change between two
// samples at an edge is no bigger than within the steady tone.
TEST(PreviewAudioTest, EdgesHaveNoStep) {
  const std::vector<std::int16_t> samples =
      RenderSamples(ToneSegments(Tone{ToneKind::kBusy, 425, {100, 100}}, 200), 8000);
  // The subtraction is done in int, so a swing between the extremes of 16 bits does not overflow.
  const auto step_at = [&samples](std::size_t i) { return std::abs(samples[i + 1] - samples[i]); };
  int steady = 0;
  // Samples 200 to 599 are 25 to 75 ms into a 100 ms tone, clear of both edges, and set the
  // yardstick for them.
  for (std::size_t i = 200; i < 600; ++i) steady = std::max(steady, step_at(i));
  EXPECT_EQ(samples[0], 0);
  // Sample 799 is the last of the ON time; it must already be close to zero, as silence starts at
  // 800.
  EXPECT_LE(std::abs(samples[799]), steady / 4);
  for (std::size_t i = 0; i < 40; ++i) EXPECT_LE(step_at(i), steady) << i;
  // Covers the last 5 ms of the tone and the first 2.5 ms of silence, including the change from
  // sample 799 to 800, where an abrupt cut would show.
  for (std::size_t i = 760; i < 820; ++i) EXPECT_LE(step_at(i), steady) << i;
}

// Repeating a period of 0 ms would never fill the 500 ms asked for, so the result is a single
// segment with no frequencies that lasts the full time.
TEST(PreviewAudioTest, ToneWithNoPeriodIsSilence) {
  const Tone silent{ToneKind::kBusy, 425, {0, 0}};
  const std::vector<AudioSegment> segments = ToneSegments(silent, 500);
  ASSERT_EQ(segments.size(), 1U);
  EXPECT_TRUE(segments[0].frequencies_hz.empty());
  EXPECT_EQ(segments[0].duration_ms, 500);
}

TEST(PreviewPartTest, NamesAreTheToneAndStringNames) {
  EXPECT_EQ(PreviewPartOfName("congestion"), PreviewPart::kCongestion);
  EXPECT_EQ(PreviewPartOfName("dtmf2"), PreviewPart::kDtmf2);
  // The Italian names, as field names take them.
  EXPECT_EQ(PreviewPartOfName("occupato"), PreviewPart::kBusy);
  EXPECT_EQ(PreviewPartOfName("centrale"), PreviewPart::kDial);
  // Without its number the name could mean either string, so it matches neither.
  EXPECT_EQ(PreviewPartOfName("dtmf"), std::nullopt);
  EXPECT_EQ(PreviewPartOfName(""), std::nullopt);
}

}  // namespace
}  // namespace vardek
