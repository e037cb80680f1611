/*
 * Turns a list of timed segments into 16-bit samples by summing sines into one zero-filled buffer.
 * The buffer is sized from the total duration, and each segment is written into its own slice,
 * whose two bounds come from a running start time. The end of one slice is computed like the start
 * of the next, so they meet without gap or overlap. A segment with no playable frequency leaves
 * its zeros as silence.
 */
#include "tones/sample_render.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vardek {
namespace {

std::size_t SampleAt(std::int64_t time_ms, int rate_hz) {
  // Adding 500 rounds to the nearest sample: 1 ms at 44100 Hz gives 44600 / 1000 = 44. The product
  // is taken in 64 bits.
  return static_cast<std::size_t>((time_ms * rate_hz + 500) / 1000);
}

// The raised-cosine gain of sample `i` of `count` near the edges of an ON stretch.
double EdgeGain(std::size_t i, std::size_t count, std::size_t edge) {
  // Distance to the nearer end, so one formula serves both rise and fall; `count` must not be 0.
  const std::size_t from_edge = std::min(i, count - 1 - i);
  if (from_edge >= edge) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(from_edge) + 0.5) /
                              static_cast<double>(edge));
}

void RenderSegment(const AudioSegment& segment, int rate_hz, std::span<std::int16_t> out) {
  struct Sine {
    double peak;
    double step;
  };
  std::vector<Sine> sines;
  for (std::size_t k = 0; k < segment.frequencies_hz.size(); ++k) {
    const int frequency = segment.frequencies_hz[k];
    if (frequency <= 0 || 2 * frequency >= rate_hz) continue;
    const double level = k < segment.levels_dbm0.size() ? segment.levels_dbm0[k] : 0;
    sines.push_back(
        {kZeroDbm0Peak * std::pow(10.0, level / 20), 2 * std::numbers::pi * frequency / rate_hz});
  }
  if (sines.empty()) return;
  // Half the length at most, so rise and fall cannot overlap in a short segment. An edge of 0 is
  // harmless: EdgeGain returns before it divides.
  const std::size_t edge = std::min(SampleAt(kEdgeMs, rate_hz), out.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double value = 0;
    for (const Sine& sine : sines)
      value += sine.peak * std::sin(sine.step * static_cast<double>(i));
    value *= EdgeGain(i, out.size(), edge);
    // Several sines may add up past the 16-bit range, so the sum is clamped before it is narrowed.
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
  }
}

}  // namespace

std::size_t SampleCount(std::span<const AudioSegment> segments, int rate_hz) {
  std::int64_t total_ms = 0;
  for (const AudioSegment& segment : segments) total_ms += segment.duration_ms;
  return SampleAt(total_ms, rate_hz);
}

std::vector<std::int16_t> RenderSamples(std::span<const AudioSegment> segments, int rate_hz) {
  std::vector<std::int16_t> samples(SampleCount(segments, rate_hz), 0);
  std::int64_t start_ms = 0;
  for (const AudioSegment& segment : segments) {
    const std::size_t first = SampleAt(start_ms, rate_hz);
    start_ms += segment.duration_ms;
    const std::size_t end = SampleAt(start_ms, rate_hz);
    RenderSegment(segment, rate_hz, std::span(samples).subspan(first, end - first));
  }
  return samples;
}

}  // namespace vardek
