#pragma once

#include <string>

#include "tones/tone_set.hpp"

namespace vardek {

// A tone in the notations of the rest of a telephony lab. Neither holds a level: the
// image has none, and each player then uses its own default (docs/tones.md, "Notations").

// Asterisk and DAHDI tone list: "425/200,0/200,425/600,0/1000". ParseToneList and
// FitToneList take it back to the same setting.
std::string AsteriskToneList(const Tone& tone);
// FreeSWITCH tone stream (TGML): "%(200,200,425);%(600,1000,425)".
std::string FreeswitchToneStream(const Tone& tone);

// The four tones as the lines of a zone, "NAME = TONE" with Asterisk's names (dial,
// ring, busy, congestion).
std::string AsteriskZone(const ToneSet& tones);
std::string FreeswitchZone(const ToneSet& tones);

// "425 Hz  on 200  off 200  on 600  off 1000"
std::string ToneText(const Tone& tone);

}  // namespace vardek
