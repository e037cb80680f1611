/*
 * Groups the plan table's rows by country, fits each tone to the device once, and answers searches
 * from the stored fits. The plans keep pointers to the rows, so the table has to outlive them.
 */
#include "tones/plan_fit.hpp"

#include <algorithm>

namespace vardek {

bool NationalPlan::Playable() const {
  return std::all_of(fits.begin(), fits.end(), [](const ToneFit& fit) { return fit.Playable(); });
}

std::vector<NationalPlan> NationalPlans(std::span<const PlanRow> rows) {
  std::vector<NationalPlan> plans;
  for (const PlanRow& row : rows) {
    // Compares with the last plan only, so a country's rows must be adjacent; a code coming back
    // later would start a second plan.
    if (plans.empty() || plans.back().code != row.code) {
      NationalPlan plan;
      plan.code = row.code;
      plan.country = row.country;
      for (const ToneKind kind : kToneKinds) {
        ToneFit& fit = plan.fits[static_cast<std::size_t>(kind)];
        fit.nearest.kind = kind;
        // Stays as the reason for a tone that no row replaces below.
        fit.refusal = "tono assente dal piano";
      }
      plans.push_back(plan);
    }
    NationalPlan& plan = plans.back();
    const auto index = static_cast<std::size_t>(row.tone);
    plan.rows[index] = &row;
    plan.fits[index] = FitNotation(row.tone, row.notation);
  }
  return plans;
}

const NationalPlan* FindPlan(std::span<const NationalPlan> plans, std::string_view code) {
  const auto it = std::find_if(plans.begin(), plans.end(),
                               [code](const NationalPlan& plan) { return plan.code == code; });
  // Points into the caller's span and is good only as long as that is.
  return it == plans.end() ? nullptr : &*it;
}

std::vector<std::string_view> PlansPlaying(std::span<const NationalPlan> plans, const Tone& tone) {
  std::vector<std::string_view> codes;
  for (const NationalPlan& plan : plans) {
    const ToneFit& fit = plan.FitOf(tone.kind);
    if (fit.Playable() && fit.nearest == tone) codes.push_back(plan.code);
  }
  return codes;
}

}  // namespace vardek
