#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tones/preview_script.hpp"

namespace vardek {

// 0 dBm0 as a 16-bit sample's peak: the digital milliwatt of ITU-T G.711, a sine 3.14 dB
// below a full-scale one.
inline constexpr double kZeroDbm0Peak = 32767.0 / 1.4354;  // 10^(3.14/20)
// Each ON stretch rises and falls over this long (a raised cosine inside the stretch):
// no click at its edges, and the tone is at half its level 1 ms after it starts and 1 ms
// before it ends.
inline constexpr int kEdgeMs = 2;

// How many samples `segments` take at `rate_hz`.
std::size_t SampleCount(std::span<const AudioSegment> segments, int rate_hz);

// The segments as 16-bit samples at `rate_hz`, one after another. Each starts at the
// sample nearest its start time, counted from the first (so no rounding adds up over a
// long preview); a frequency at or above half the rate cannot be represented and is left
// silent.
std::vector<std::int16_t> RenderSamples(std::span<const AudioSegment> segments, int rate_hz);

}  // namespace vardek
