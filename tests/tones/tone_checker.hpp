#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vardek {

// What a listener hears in 16-bit samples, measured the way a tone detector does: the
// power of 5 ms blocks splits the samples into ON and OFF runs (so a run's length is
// known to 5 ms), and a Goertzel sweep over the middle of each ON run finds its
// frequency to a tenth of a hertz.
struct HeardRun {
  bool on = false;
  int start_ms = 0;
  int duration_ms = 0;
  // ON runs: the strongest frequency; for a DTMF digit, its ITU-T Q.23 character (0 for a
  // run that is no clean pair of one low and one high group frequency).
  double frequency_hz = 0;
  char dtmf_digit = 0;
};

std::vector<HeardRun> HearRuns(std::span<const std::int16_t> samples, int rate_hz);

// The power of `frequency_hz` in `samples` (Goertzel), per sample.
double GoertzelPower(std::span<const std::int16_t> samples, int rate_hz, double frequency_hz);

}  // namespace vardek
