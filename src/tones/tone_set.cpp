#include "tones/tone_set.hpp"

#include <cstdlib>
#include <numeric>

#include "model/image_codec.hpp"

namespace vardek {
namespace {

constexpr std::array<std::string_view, 4> kEnglishNames = {"dial", "ring", "busy", "congestion"};
constexpr std::array<std::string_view, 4> kItalianNames = {"centrale", "libero", "occupato",
                                                           "anomalia"};

// The form's fields of each tone: the dial tone's Toff1, Ton1, Freq, Ton2 are fields 1 to
// 4; every other tone has Toff1, Ton1, Freq, three fields from field 5 on.
constexpr int kDialFirstField = 1;
constexpr int kOtherFirstField = 5;
constexpr int kOtherFieldCount = 3;

int FieldValue(const ProgramState& state, int number) {
  return std::atoi(state.FieldTable[static_cast<std::size_t>(number)].Text.c_str());
}

}  // namespace

std::string_view EnglishToneName(ToneKind kind) {
  return kEnglishNames[static_cast<std::size_t>(kind)];
}

std::string_view ItalianToneName(ToneKind kind) {
  return kItalianNames[static_cast<std::size_t>(kind)];
}

int Tone::PeriodMs() const {
  return std::accumulate(cadence_ms.begin(), cadence_ms.end(), 0);
}

ToneSet TonesOfImage(const ParameterImage& image) {
  ProgramState state;
  state.WorkingImage = image;
  DecodeImage(state);
  ToneSet set;
  for (const ToneKind kind : kToneKinds) {
    Tone& tone = set.tones[static_cast<std::size_t>(kind)];
    tone.kind = kind;
    if (kind == ToneKind::kDial) {
      const int first = kDialFirstField;
      tone.frequency_hz = FieldValue(state, first + 2);
      tone.cadence_ms = {FieldValue(state, first + 1), FieldValue(state, first),
                         FieldValue(state, first + 3), kDialLastPauseMs};
    } else {
      const int first = kOtherFirstField + kOtherFieldCount * (static_cast<int>(kind) - 1);
      tone.frequency_hz = FieldValue(state, first + 2);
      tone.cadence_ms = {FieldValue(state, first + 1), FieldValue(state, first)};
    }
  }
  set.dtmf = {DialString{"dtmf1", state.FieldTable[14].Text},
              DialString{"dtmf2", state.FieldTable[15].Text}};
  return set;
}

}  // namespace vardek
