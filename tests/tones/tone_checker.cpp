#include "tone_checker.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace vardek {
namespace {

constexpr int kBlockMs = 5;
// A block is ON above this RMS: about 24 dB below the preview's tones.
constexpr double kOnRms = 1000;

constexpr std::array<double, 4> kLow = {697, 770, 852, 941};
constexpr std::array<double, 4> kHigh = {1209, 1336, 1477, 1633};
constexpr std::array<std::string_view, 4> kKeypad = {"123A", "456B", "789C", "*0#D"};

// The frequency from the zero crossings, each placed between its two samples.
double CrossingFrequency(std::span<const std::int16_t> samples, int rate_hz) {
  double first = -1;
  double last = -1;
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const double a = samples[i - 1];
    const double b = samples[i];
    if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / 2.0 * rate_hz / (last - first);
}

// The strongest frequency within 5 Hz of the crossings' estimate, in steps of 0.1 Hz.
double SweptFrequency(std::span<const std::int16_t> samples, int rate_hz) {
  const double rough = CrossingFrequency(samples, rate_hz);
  double best = rough;
  double best_power = -1;
  for (double f = rough - 5; f <= rough + 5; f += 0.1) {
    const double power = GoertzelPower(samples, rate_hz, f);
    if (power > best_power) {
      best_power = power;
      best = f;
    }
  }
  return best;
}

// The index of the strongest frequency of `group`, if it is at least ten times as strong
// as each of the others.
int Dominant(std::span<const std::int16_t> samples, int rate_hz, std::span<const double> group) {
  std::array<double, 4> power{};
  for (std::size_t i = 0; i < group.size(); ++i) {
    power[i] = GoertzelPower(samples, rate_hz, group[i]);
  }
  const auto strongest = std::max_element(power.begin(), power.end());
  for (auto other = power.begin(); other != power.end(); ++other) {
    if (other != strongest && *other * 10 > *strongest) return -1;
  }
  return static_cast<int>(strongest - power.begin());
}

char DtmfDigit(std::span<const std::int16_t> samples, int rate_hz) {
  const int row = Dominant(samples, rate_hz, kLow);
  const int column = Dominant(samples, rate_hz, kHigh);
  if (row < 0 || column < 0) return 0;
  // A single tone shows as the strongest of each group too: both must carry real power.
  double total = 0;
  for (const std::int16_t sample : samples) total += static_cast<double>(sample) * sample;
  total /= static_cast<double>(samples.size());
  const double pair = GoertzelPower(samples, rate_hz, kLow[static_cast<std::size_t>(row)]) +
                      GoertzelPower(samples, rate_hz, kHigh[static_cast<std::size_t>(column)]);
  if (pair < 0.8 * total) return 0;
  return kKeypad[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace

double GoertzelPower(std::span<const std::int16_t> samples, int rate_hz, double frequency_hz) {
  const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency_hz / rate_hz);
  double s1 = 0;
  double s2 = 0;
  for (const std::int16_t sample : samples) {
    const double s = sample + coefficient * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double n = static_cast<double>(samples.size());
  // The mean square of the sine at that frequency: a sine of peak A gives A^2 / 2.
  return 2 * (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (n * n);
}

std::vector<HeardRun> HearRuns(std::span<const std::int16_t> samples, int rate_hz) {
  const std::size_t block = static_cast<std::size_t>(rate_hz * kBlockMs / 1000);
  std::vector<HeardRun> runs;
  for (std::size_t at = 0; at + block <= samples.size(); at += block) {
    double square = 0;
    for (std::size_t i = at; i < at + block; ++i) square += double(samples[i]) * samples[i];
    const bool on = std::sqrt(square / static_cast<double>(block)) > kOnRms;
    if (runs.empty() || runs.back().on != on) {
      runs.push_back(
          HeardRun{on, static_cast<int>(at * 1000 / static_cast<std::size_t>(rate_hz)), 0, 0, 0});
    }
    runs.back().duration_ms += kBlockMs;
  }
  for (HeardRun& run : runs) {
    if (!run.on) continue;
    // The middle of the run, clear of its rise and fall.
    const std::size_t first = static_cast<std::size_t>(run.start_ms + kBlockMs) *
                              static_cast<std::size_t>(rate_hz) / 1000;
    const std::size_t count =
        static_cast<std::size_t>(std::max(run.duration_ms - 2 * kBlockMs, kBlockMs)) *
        static_cast<std::size_t>(rate_hz) / 1000;
    const std::span<const std::int16_t> middle = samples.subspan(first, count);
    run.frequency_hz = SweptFrequency(middle, rate_hz);
    run.dtmf_digit = DtmfDigit(middle, rate_hz);
  }
  return runs;
}

}  // namespace vardek
