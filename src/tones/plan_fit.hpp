#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tones/national_plans.hpp"
#include "tones/tone_fit.hpp"

namespace vardek {

// One country's plan: its four tones as published and as they fit the device.
struct NationalPlan {
  std::string_view code;
  std::string_view country;
  std::array<const PlanRow*, 4> rows{};  // in image order; null for a tone the table lacks
  std::array<ToneFit, 4> fits;

  const ToneFit& FitOf(ToneKind kind) const { return fits[static_cast<std::size_t>(kind)]; }
  // Every tone playable: the four settings the plan gives the device.
  bool Playable() const;
};

// The rows grouped by code, in the table's order, each tone fitted.
std::vector<NationalPlan> NationalPlans(std::span<const PlanRow> rows);
// The plan of `code` (lower case, as in the table), if there is one.
const NationalPlan* FindPlan(std::span<const NationalPlan> plans, std::string_view code);
// The codes of the plans whose setting for `tone`'s kind (exact or the nearest) is `tone`.
std::vector<std::string_view> PlansPlaying(std::span<const NationalPlan> plans, const Tone& tone);

}  // namespace vardek
