#pragma once

#include <string>

#include "tones/tone_set.hpp"

namespace vardek {

// How the timeline is drawn: its columns and whether the terminal takes UTF-8.
struct TimelineStyle {
  int columns = 80;
  bool utf8 = true;
};

// `tone` repeated over `window_ms` in `columns` characters: each column is ON ("█", or
// "#" in ASCII) when the tone sounds for at least half its time, else OFF ("▁", "_").
std::string Timeline(const Tone& tone, int window_ms, int columns, bool utf8);

// The style of standard output: its terminal's width (else $COLUMNS, else 80) and
// whether the locale's character set is UTF-8.
TimelineStyle StdoutTimelineStyle();

}  // namespace vardek
