#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tones/tone_set.hpp"

namespace vardek {

// One stretch of the preview: silence (no frequency), one tone's sine, or a DTMF digit's
// two sines.
struct AudioSegment {
  std::vector<int> frequencies_hz;  // empty: silence
  int duration_ms = 0;
  // The level of each frequency, in dB relative to 0 dBm0 (docs/tones.md, "Preview").
  std::vector<double> levels_dbm0;
};

// What the preview plays: one tone, one string, or everything in turn.
enum class PreviewPart { kAll, kDial, kRing, kBusy, kCongestion, kDtmf1, kDtmf2 };

// "dial", "ring", "busy", "congestion" (or their Italian names), "dtmf1", "dtmf2";
// nothing for another name.
std::optional<PreviewPart> PreviewPartOfName(std::string_view name);

// The preview's own DTMF timing: the image holds none.
struct DigitTiming {
  int on_ms = 100;
  int off_ms = 100;
};

struct PreviewRequest {
  PreviewPart part = PreviewPart::kAll;
  // Each tone's length; none: two periods.
  std::optional<int> tone_ms;
  DigitTiming digits;
};

// A tone's level and a DTMF digit's (low group, high group), in dB relative to 0 dBm0.
inline constexpr double kToneLevelDbm0 = -10;
inline constexpr double kDtmfLowLevelDbm0 = -9;
inline constexpr double kDtmfHighLevelDbm0 = -7;
// What the preview puts between two parts when it plays them all.
inline constexpr int kPartGapMs = 1000;

// The ITU-T Q.23 pair of a DTMF digit ("0"-"9", "*", "#", "A"-"D", either case): low
// group first. Empty for another character.
std::vector<int> DtmfPair(char digit);

// `tone` from ON at time 0 for `length_ms`, its cadence repeated (the last stretch cut
// at the end). A tone whose whole period is 0 plays silence for the length.
std::vector<AudioSegment> ToneSegments(const Tone& tone, int length_ms);
// Each digit ON then OFF.
std::vector<AudioSegment> DigitSegments(std::string_view digits, DigitTiming timing);

// The preview's stretches in playing order: the part asked, or the four tones in image
// order and then both strings, with kPartGapMs of silence between two parts.
std::vector<AudioSegment> PreviewSegments(const ToneSet& tones, const PreviewRequest& request);

}  // namespace vardek
