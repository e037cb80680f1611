#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tones/tone_notation.hpp"
#include "tones/tone_set.hpp"

namespace vardek {

// One thing the device cannot play as written, and what the nearest setting plays
// instead (so what is lost), in Italian: "due frequenze insieme (350+440)" and "solo 350
// Hz (si perde 440 Hz)".
struct Approximation {
  std::string cannot;
  std::string plays;
  friend bool operator==(const Approximation&, const Approximation&) = default;
};

// How a written tone fits the device: the setting that plays it, exactly when there is no
// approximation, else the nearest one (docs/tones.md, "The nearest setting"); or a refusal
// when nothing the device plays comes near (a text that is no tone list, only silence).
struct ToneFit {
  Tone nearest;
  std::vector<Approximation> approximations;
  std::string refusal;

  bool Playable() const { return refusal.empty(); }
  bool Exact() const { return Playable() && approximations.empty(); }
};

// The tone list `elements` as tone `kind` of the device.
ToneFit FitToneList(ToneKind kind, const std::vector<ToneElement>& elements);
// The text of a tone list (ParseToneList) as tone `kind`; a parse error is the refusal.
ToneFit FitNotation(ToneKind kind, std::string_view text);

}  // namespace vardek
