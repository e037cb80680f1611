/*
 * Writes tones as text, in two telephony notations and in a readable form. Both notations go
 * through one loop that takes the cadence as ON and OFF pairs and differ in the lambda and
 * separator they hand it. The zone functions run the same notations over the tones of a set, one
 * line per tone.
 */
#include "tones/tone_export.hpp"

#include <functional>

namespace vardek {
namespace {

// Each ON and the pause after it, through `pair`, joined by `separator`.
std::string Pairs(const Tone& tone, const char* separator,
                  const std::function<std::string(int hz, int on, int off)>& pair) {
  std::string text;
  // Stops before an ON that has no pause after it; an empty cadence gives an empty text.
  for (std::size_t i = 0; i + 1 < tone.cadence_ms.size(); i += 2) {
    if (i != 0) text += separator;
    text += pair(tone.frequency_hz, tone.cadence_ms[i], tone.cadence_ms[i + 1]);
  }
  return text;
}

std::string Zone(const ToneSet& tones, std::string (*notation)(const Tone&)) {
  std::string text;
  for (const Tone& tone : tones.tones) {
    text += EnglishToneName(tone.kind);
    text += " = ";
    text += notation(tone);
    text += '\n';
  }
  return text;
}

}  // namespace

std::string AsteriskToneList(const Tone& tone) {
  return Pairs(tone, ",", [](int hz, int on, int off) {
    // The pause is an element of its own at 0 Hz: 425 Hz, 200 on, 200 off gives "425/200,0/200".
    return std::to_string(hz) + "/" + std::to_string(on) + ",0/" + std::to_string(off);
  });
}

std::string FreeswitchToneStream(const Tone& tone) {
  return Pairs(tone, ";", [](int hz, int on, int off) {
    return "%(" + std::to_string(on) + "," + std::to_string(off) + "," + std::to_string(hz) + ")";
  });
}

std::string AsteriskZone(const ToneSet& tones) {
  return Zone(tones, AsteriskToneList);
}

std::string FreeswitchZone(const ToneSet& tones) {
  return Zone(tones, FreeswitchToneStream);
}

std::string ToneText(const Tone& tone) {
  std::string text = std::to_string(tone.frequency_hz) + " Hz";
  for (std::size_t i = 0; i < tone.cadence_ms.size(); ++i) {
    text += i % 2 == 0 ? "  on " : "  off ";
    text += std::to_string(tone.cadence_ms[i]);
  }
  return text;
}

}  // namespace vardek
