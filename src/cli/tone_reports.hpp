#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/json_writer.hpp"
#include "cli/tone_timeline.hpp"
#include "tones/plan_fit.hpp"

namespace vardek {

// tones: one line per tone (names, frequency, cadence in playing order, the plans it
// equals), its timeline under it, then the two DTMF strings. The timelines share one
// time scale, the longest period of the four, so their cadences compare at a glance.
std::string TonesText(const ToneSet& tones, std::span<const NationalPlan> plans,
                      TimelineStyle style);
// {"tones": [{"name", "field", "frequency_hz", "cadence_ms", "plans"}...], "dtmf": [...]}
void WriteTonesJson(JsonWriter& json, const ToneSet& tones, std::span<const NationalPlan> plans);

// plans: "CODE<TAB>COUNTRY<TAB>DIAL<TAB>RING<TAB>BUSY<TAB>CONGESTION", each tone "exact",
// "approximate" or "unplayable".
std::string PlansText(std::span<const NationalPlan> plans);
void WritePlansJson(JsonWriter& json, std::span<const NationalPlan> plans);

// One field of a tone whose value is not the plan's.
struct FieldMismatch {
  std::string field;  // "occupato.ton1"
  int expected = 0;
  int found = 0;
};

// One tone against the plan's setting for it.
struct ToneCheck {
  ToneKind kind = ToneKind::kDial;
  const ToneFit* fit = nullptr;  // the plan's
  std::vector<FieldMismatch> mismatches;
  bool Equal() const { return fit->Playable() && mismatches.empty(); }
};

std::vector<ToneCheck> CheckTones(const ToneSet& tones, const NationalPlan& plan);
// "TONE FIELD exact|approximate equal|differs [FIELD EXPECTED FOUND]..." a tone a line.
std::string CheckText(const std::vector<ToneCheck>& checks);
// The members of check's JSON after its "file" or "port".
void WriteCheckJson(JsonWriter& json, const NationalPlan& plan,
                    const std::vector<ToneCheck>& checks);

// "exact", "approximate", "unplayable"
std::string_view FitWord(const ToneFit& fit);

}  // namespace vardek
