/*
 * Checks the text forms of a tone against literal strings. ItalianSet feeds the Asterisk,
 * FreeSWITCH and plain-text writers, whose cadences hold on and off times in milliseconds by
 * turns, so the dial tone's four numbers become four Asterisk elements but two FreeSWITCH groups.
 * The last test closes the loop: what AsteriskToneList writes, FitNotation must read back as the
 * same tone.
 */
#include "tones/tone_export.hpp"

#include <gtest/gtest.h>

#include "tones/tone_fit.hpp"

namespace vardek {
namespace {

ToneSet ItalianSet() {
  ToneSet set;
  set.tones = {Tone{ToneKind::kDial, 425, {200, 200, 600, 1000}},
               Tone{ToneKind::kRing, 425, {1000, 4000}}, Tone{ToneKind::kBusy, 425, {500, 500}},
               Tone{ToneKind::kCongestion, 425, {200, 200}}};
  return set;
}

TEST(ToneExportTest, AsteriskZoneOfTheSample) {
  EXPECT_EQ(AsteriskZone(ItalianSet()),
            "dial = 425/200,0/200,425/600,0/1000\n"
            "ring = 425/1000,0/4000\n"
            "busy = 425/500,0/500\n"
            "congestion = 425/200,0/200\n");
}

TEST(ToneExportTest, FreeswitchZoneOfTheSample) {
  EXPECT_EQ(FreeswitchZone(ItalianSet()),
            "dial = %(200,200,425);%(600,1000,425)\n"
            "ring = %(1000,4000,425)\n"
            "busy = %(500,500,425)\n"
            "congestion = %(200,200,425)\n");
}

TEST(ToneExportTest, ToneTextInPlayingOrder) {
  EXPECT_EQ(ToneText(ItalianSet().Of(ToneKind::kDial)),
            "425 Hz  on 200  off 200  on 600  off 1000");
}

// Every setting within the fields' ranges reads back as itself, exactly.
TEST(ToneExportTest, AsteriskListReadsBackExactly) {
  // Mostly values at the ends of the ranges, such as 200 and 900 Hz or 10 and 2000 ms. The dial
  // rows end in 1000, the fixed last pause, since another value could not read back exactly.
  const std::vector<Tone> tones = {
      Tone{ToneKind::kDial, 200, {10, 10, 10, 1000}},
      Tone{ToneKind::kDial, 900, {2000, 2000, 2000, 1000}},
      Tone{ToneKind::kDial, 425, {1000, 1000, 1000, 1000}},
      Tone{ToneKind::kRing, 400, {100, 9000}},
      Tone{ToneKind::kRing, 450, {2000, 100}},
      Tone{ToneKind::kCongestion, 617, {9000, 9000}},
  };
  for (const Tone& tone : tones) {
    const ToneFit fit = FitNotation(tone.kind, AsteriskToneList(tone));
    EXPECT_TRUE(fit.Exact()) << AsteriskToneList(tone);
    EXPECT_EQ(fit.nearest, tone) << AsteriskToneList(tone);
  }
}

}  // namespace
}  // namespace vardek
