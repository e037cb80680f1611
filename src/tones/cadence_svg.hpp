#pragma once

#include <string>
#include <string_view>

#include "tones/tone_set.hpp"

namespace vardek {

// The picture of what an image plays, as an SVG document: one timeline per tone on a
// common time scale of at least two periods of the longest, each labelled with its
// English and Italian names, its frequency and its cadence, then the two DTMF strings.
// The drawing has its own opaque panel (light, or dark where the viewer prefers a dark
// scheme), so it reads the same on a white or a dark page. `source` names the file or
// the port in the title.
std::string CadenceSvg(const ToneSet& tones, std::string_view source);

}  // namespace vardek
