#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/program_state.hpp"

namespace vardek {

// The four exchange tones, in the order the image holds them.
enum class ToneKind { kDial, kRing, kBusy, kCongestion };
inline constexpr std::array<ToneKind, 4> kToneKinds = {ToneKind::kDial, ToneKind::kRing,
                                                       ToneKind::kBusy, ToneKind::kCongestion};

// The dial tone's last pause: the image has no byte for it, and the device keeps it fixed.
inline constexpr int kDialLastPauseMs = 1000;

// "dial", "ring", "busy", "congestion": the names Asterisk and ITU-T E.180 use.
std::string_view EnglishToneName(ToneKind kind);
// "centrale", "libero", "occupato", "anomalia": the prefix of the tone's field names.
std::string_view ItalianToneName(ToneKind kind);
// The tone of an English or an Italian name.
std::optional<ToneKind> ToneKindOfName(std::string_view name);

// The form's fields (1 to 13) that hold a tone; `ton2` is 0 for the tones without one.
struct ToneFields {
  int toff1 = 0;
  int ton1 = 0;
  int freq = 0;
  int ton2 = 0;
};
ToneFields FieldsOfTone(ToneKind kind);

// One tone as the device plays it: a single frequency, switched on and off by a cadence
// that repeats for as long as the tone sounds.
struct Tone {
  ToneKind kind = ToneKind::kDial;
  int frequency_hz = 0;
  // One period in playing order, ON first, then alternately OFF and ON: the dial tone
  // {ton1, toff1, ton2, 1000}, the others {ton1, toff1}.
  std::vector<int> cadence_ms;

  int PeriodMs() const;
  friend bool operator==(const Tone&, const Tone&) = default;
};

// The two dialling strings as their digits ("0612345678", "1234#"), the end mark and
// what follows it left out.
struct DialString {
  std::string_view name;  // "dtmf1", "dtmf2"
  std::string digits;
};

// What an image plays: the four tones in image order, then the two strings.
struct ToneSet {
  std::array<Tone, 4> tones;
  std::array<DialString, 2> dtmf;

  const Tone& Of(ToneKind kind) const { return tones[static_cast<std::size_t>(kind)]; }
};

// `image` read as tones (docs/tones.md tells the reading).
ToneSet TonesOfImage(const ParameterImage& image);

}  // namespace vardek
