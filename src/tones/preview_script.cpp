/*
 * Turns tones and digit strings into one flat list of segments to be played in order, where a
 * segment without frequencies is silence. PreviewSegments takes a single part or goes through all
 * of them, and PartSegments sends each to ToneSegments or DigitSegments. Lengths are in
 * milliseconds throughout.
 */
#include "tones/preview_script.hpp"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace vardek {
namespace {

// The parts in playing order: the four tones in image order, then the two strings.
constexpr std::array<PreviewPart, 6> kPartsInOrder = {PreviewPart::kDial,  PreviewPart::kRing,
                                                      PreviewPart::kBusy,  PreviewPart::kCongestion,
                                                      PreviewPart::kDtmf1, PreviewPart::kDtmf2};

// The keypad of ITU-T Q.23: row r, column c is the digit kKeypad[r][c].
constexpr std::array<std::string_view, 4> kKeypad = {"123A", "456B", "789C", "*0#D"};
// Indexed by kKeypad's row, and the high group by its column: '5' is row 1, column 1, so 770 and
// 1336 Hz.
constexpr std::array<int, 4> kLowGroupHz = {697, 770, 852, 941};
constexpr std::array<int, 4> kHighGroupHz = {1209, 1336, 1477, 1633};

AudioSegment Silence(int duration_ms) {
  return AudioSegment{{}, duration_ms, {}};
}

void Append(std::vector<AudioSegment>& to, std::vector<AudioSegment> from) {
  for (AudioSegment& segment : from) to.push_back(std::move(segment));
}

std::vector<AudioSegment> PartSegments(const ToneSet& tones, PreviewPart part,
                                       const PreviewRequest& request) {
  switch (part) {
    case PreviewPart::kDtmf1:
      return DigitSegments(tones.dtmf[0].digits, request.digits);
    case PreviewPart::kDtmf2:
      return DigitSegments(tones.dtmf[1].digits, request.digits);
    case PreviewPart::kAll:
      // PreviewSegments expands kAll itself, so nothing is played for it here.
      return {};
    case PreviewPart::kDial:
    case PreviewPart::kRing:
    case PreviewPart::kBusy:
    case PreviewPart::kCongestion:
      break;
  }
  // Needs the four tone parts numbered one above their ToneKind values, in the same order.
  const Tone& tone = tones.Of(static_cast<ToneKind>(static_cast<int>(part) - 1));
  // Without a requested length a tone plays two periods: 200, 200, 600 and 1000 ms make 2000, so
  // 4000.
  return ToneSegments(tone, request.tone_ms.value_or(2 * tone.PeriodMs()));
}

}  // namespace

std::optional<PreviewPart> PreviewPartOfName(std::string_view name) {
  if (const std::optional<ToneKind> kind = ToneKindOfName(name)) {
    // The kind is used as an index, so the first four entries of kPartsInOrder must keep
    // ToneKind's order.
    return kPartsInOrder[static_cast<std::size_t>(*kind)];
  }
  if (name == "dtmf1") return PreviewPart::kDtmf1;
  if (name == "dtmf2") return PreviewPart::kDtmf2;
  return std::nullopt;
}

std::vector<int> DtmfPair(char digit) {
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
  for (std::size_t row = 0; row < kKeypad.size(); ++row) {
    const std::size_t column = kKeypad[row].find(key);
    if (column != std::string_view::npos) return {kLowGroupHz[row], kHighGroupHz[column]};
  }
  // A character not on the keypad has no pair; DigitSegments then keeps its time as a silent
  // segment.
  return {};
}

std::vector<AudioSegment> ToneSegments(const Tone& tone, int length_ms) {
  std::vector<AudioSegment> segments;
  // Also guards the loop below, which would never end on a cadence of zeros because `left` would
  // not shrink.
  if (tone.PeriodMs() <= 0) {
    if (length_ms > 0) segments.push_back(Silence(length_ms));
    return segments;
  }
  int left = length_ms;
  for (std::size_t i = 0; left > 0; i = (i + 1) % tone.cadence_ms.size()) {
    // The last piece is cut to fit: 2500 ms of 200, 200, 600, 1000 ends with 200 on, 200 off and
    // 100 on.
    const int duration = std::min(tone.cadence_ms[i], left);
    // A zero place is skipped, but `i` still advances, so ON and OFF keep their places.
    if (duration <= 0) continue;
    // Even places are ON, odd places OFF.
    if (i % 2 == 0) {
      segments.push_back(AudioSegment{{tone.frequency_hz}, duration, {kToneLevelDbm0}});
    } else {
      segments.push_back(Silence(duration));
    }
    left -= duration;
  }
  return segments;
}

std::vector<AudioSegment> DigitSegments(std::string_view digits, DigitTiming timing) {
  std::vector<AudioSegment> segments;
  for (const char digit : digits) {
    segments.push_back(
        AudioSegment{DtmfPair(digit), timing.on_ms, {kDtmfLowLevelDbm0, kDtmfHighLevelDbm0}});
    // The pause follows the last digit too, so n digits last n * (on_ms + off_ms).
    segments.push_back(Silence(timing.off_ms));
  }
  return segments;
}

std::vector<AudioSegment> PreviewSegments(const ToneSet& tones, const PreviewRequest& request) {
  if (request.part != PreviewPart::kAll) return PartSegments(tones, request.part, request);
  std::vector<AudioSegment> segments;
  for (const PreviewPart part : kPartsInOrder) {
    std::vector<AudioSegment> played = PartSegments(tones, part, request);
    // Skipped before the gap is added, so an empty string does not leave two gaps in a row.
    if (played.empty()) continue;
    // The gap goes in front of a part only when something was played before it, so the preview
    // neither starts nor ends with one.
    if (!segments.empty()) segments.push_back(Silence(kPartGapMs));
    Append(segments, std::move(played));
  }
  return segments;
}

}  // namespace vardek
