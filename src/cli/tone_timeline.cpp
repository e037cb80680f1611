/*
 * Draws a cadence as a line of ON and OFF characters and chooses the style for standard output.
 * Timeline splits the window into columns and asks OnTime how long the tone sounds in each.
 */
#include "cli/tone_timeline.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "host/posix/terminal_query.hpp"
#include "options/whole_number.hpp"

namespace vardek {
namespace {

// The ON time of `tone` between `from` and `to` (ms from the start of a period, the
// period repeating).
long long OnTime(const Tone& tone, long long from, long long to) {
  // The period must be above 0 for the remainder below; Timeline tests that before calling.
  const long long period = tone.PeriodMs();
  long long on = 0;
  // Starts at the period boundary at or before `from`: with period 5000 and `from` 7000, at 5000.
  for (long long start = from - from % period; start < to; start += period) {
    long long at = start;
    for (std::size_t i = 0; i < tone.cadence_ms.size(); ++i) {
      const long long end = at + tone.cadence_ms[i];
      if (i % 2 == 0) on += std::max(0LL, std::min(end, to) - std::max(at, from));
      at = end;
    }
  }
  return on;
}

int EnvironmentColumns() {
  const char* text = std::getenv("COLUMNS");
  if (text == nullptr) return 0;
  // Text that is not a whole number in range counts as unset.
  return static_cast<int>(WholeNumberIn(text, 1, std::numeric_limits<int>::max()).value_or(0));
}

}  // namespace

std::string Timeline(const Tone& tone, int window_ms, int columns, bool utf8) {
  const std::string_view on = utf8 ? "█" : "#";
  const std::string_view off = utf8 ? "▁" : "_";
  std::string line;
  for (int column = 0; column < columns; ++column) {
    const long long from = static_cast<long long>(window_ms) * column / columns;
    // Equals the next column's `from`, so rounding loses no time: 1000 ms in 3 columns splits at
    // 333 and 666.
    const long long to = static_cast<long long>(window_ms) * (column + 1) / columns;
    const bool sounding = tone.PeriodMs() > 0 && 2 * OnTime(tone, from, to) >= to - from;
    line += sounding ? on : off;
  }
  return line;
}

TimelineStyle StdoutTimelineStyle() {
  TimelineStyle style;
  const int out = ::fileno(stdout);
  const int terminal = IsTerminal(out) ? TerminalColumns(out) : 0;
  const int columns = terminal > 0 ? terminal : EnvironmentColumns();
  if (columns > 0) style.columns = columns;
  style.utf8 = UserLocaleIsUtf8();
  return style;
}

}  // namespace vardek
