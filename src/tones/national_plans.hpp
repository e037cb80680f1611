#pragma once

#include <span>
#include <string_view>

#include "tones/tone_set.hpp"

namespace vardek {

// One tone of one country's national plan, as published: the tone in the Asterisk and
// DAHDI tone-list notation ("425/200,0/200,425/600,0/1000", "350+440", "400*25/375,0/375")
// and where it was taken from.
struct PlanRow {
  std::string_view code;     // ISO 3166 alpha-2, lower case ("it"); "uk" beside "gb"
  std::string_view country;  // English name ("Italy")
  ToneKind tone = ToneKind::kDial;
  std::string_view notation;
  std::string_view source;
};

// Every row of the table built into the program, ordered by code and then by tone in
// image order (dial, ring, busy, congestion); each code has all four tones.
std::span<const PlanRow> NationalPlanRows();

}  // namespace vardek
