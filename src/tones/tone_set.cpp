/*
 * Reads the four tones and two dialling strings out of a parameter image, and maps tones to their
 * names and field numbers. The image is decoded into a temporary program state, and the values are
 * taken from the text of its field table. Field numbers come from one mapping, which the fitting
 * of written tones uses as well.
 */
#include "tones/tone_set.hpp"

#include <cstdlib>
#include <numeric>

#include "model/image_codec.hpp"

namespace vardek {
namespace {

// Indexed by the value of ToneKind, so both name tables must keep the order of its enumerators.
constexpr std::array<std::string_view, 4> kEnglishNames = {"dial", "ring", "busy", "congestion"};
constexpr std::array<std::string_view, 4> kItalianNames = {"centrale", "libero", "occupato",
                                                           "anomalia"};

// The form's fields of each tone: the dial tone's Toff1, Ton1, Freq, Ton2 are fields 1 to
// 4; every other tone has Toff1, Ton1, Freq, three fields from field 5 on.
constexpr int kOtherFirstField = 5;
constexpr int kOtherFieldCount = 3;

int FieldValue(const ProgramState& state, int number) {
  // atoi gives 0 for text that does not start with a number.
  return std::atoi(state.FieldTable[static_cast<std::size_t>(number)].Text.c_str());
}

}  // namespace

std::string_view EnglishToneName(ToneKind kind) {
  return kEnglishNames[static_cast<std::size_t>(kind)];
}

std::string_view ItalianToneName(ToneKind kind) {
  return kItalianNames[static_cast<std::size_t>(kind)];
}

std::optional<ToneKind> ToneKindOfName(std::string_view name) {
  for (const ToneKind kind : kToneKinds) {
    if (name == EnglishToneName(kind) || name == ItalianToneName(kind)) return kind;
  }
  return std::nullopt;
}

ToneFields FieldsOfTone(ToneKind kind) {
  if (kind == ToneKind::kDial) return ToneFields{1, 2, 3, 4};
  // The dial tone is kind 0 and handled above, hence the - 1: busy is kind 2, so 5 + 3 * 1 = 8 and
  // its fields are 8, 9 and 10.
  const int first = kOtherFirstField + kOtherFieldCount * (static_cast<int>(kind) - 1);
  return ToneFields{first, first + 1, first + 2, 0};
}

int Tone::PeriodMs() const {
  return std::accumulate(cadence_ms.begin(), cadence_ms.end(), 0);
}

ToneSet TonesOfImage(const ParameterImage& image) {
  ProgramState state;
  // Decoding works on a copy, so the caller's image stays unchanged.
  state.WorkingImage = image;
  DecodeImage(state);
  ToneSet set;
  for (const ToneKind kind : kToneKinds) {
    Tone& tone = set.tones[static_cast<std::size_t>(kind)];
    const ToneFields fields = FieldsOfTone(kind);
    tone.kind = kind;
    tone.frequency_hz = FieldValue(state, fields.freq);
    // The fields hold the pause before the ON time, but a cadence starts with ON, so the two are
    // swapped here.
    tone.cadence_ms = {FieldValue(state, fields.ton1), FieldValue(state, fields.toff1)};
    if (fields.ton2 != 0) {
      tone.cadence_ms.push_back(FieldValue(state, fields.ton2));
      tone.cadence_ms.push_back(kDialLastPauseMs);
    }
  }
  // The names are views of string literals and stay valid after `state` is gone; the digits are
  // copied into strings.
  set.dtmf = {DialString{"dtmf1", state.FieldTable[14].Text},
              DialString{"dtmf2", state.FieldTable[15].Text}};
  return set;
}

}  // namespace vardek
