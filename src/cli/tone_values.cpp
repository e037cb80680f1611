/*
 * Turns what the user asks for, a national plan or NAME=VALUE operands, into a flat list of field
 * assignments. SetAssignments drives the work: it expands the plan first, then each operand, and
 * tone values from either source end in ToneAssignments. Nothing is applied here; a refusal is
 * thrown as CliFailure before the list is returned, so the caller never receives a partial one.
 */
#include "cli/tone_values.hpp"

#include <set>

#include "cli/cli_failure.hpp"
#include "cli/field_names.hpp"
#include "cli/parameter_edit.hpp"
#include "tones/national_plans.hpp"

namespace vardek {
namespace {

// "un tono continuo: suona on 2000 off 10 on 2000 off 1000 (...)"
std::string ApproximationText(const Approximation& approximation) {
  return approximation.cannot + ": suona " + approximation.plays;
}

// What set cannot play of `fit`, one clause per approximation.
std::string CannotText(const ToneFit& fit) {
  std::string text;
  for (const Approximation& approximation : fit.approximations) {
    if (!text.empty()) text += "; ";
    text += approximation.cannot;
  }
  return text;
}

// The plan's four tones as fields, or the failure naming each tone it cannot take.
std::vector<Assignment> PlanAssignments(const CliRequest& request,
                                        std::span<const NationalPlan> plans, Progress& messages) {
  const NationalPlan* plan = &RequiredPlan(plans, *request.plan);
  const std::string prefix = "piano " + std::string(plan->code) + ", ";
  // Refusal is only noted inside the loop, so that the messages cover the remaining tones too
  // before the failure is thrown.
  bool refused = false;
  std::vector<Assignment> assignments;
  for (const ToneKind kind : kToneKinds) {
    const ToneFit& fit = plan->FitOf(kind);
    const std::string tone = prefix + ToneLabel(kind) + ": ";
    // --approx does not help here: a tone without a playable setting refuses the plan either way.
    if (!fit.Playable()) {
      messages.Message(tone + "VARDEK non suona questo tono: " + fit.refusal);
      refused = true;
      continue;
    }
    for (const Approximation& approximation : fit.approximations) {
      messages.Message(request.approx ? "attenzione: " + tone + ApproximationText(approximation)
                                      : tone + "VARDEK non suona " + approximation.cannot);
      refused = refused || !request.approx;
    }
    // Collected even after a refusal; the throw below then discards the list.
    const std::vector<Assignment> fields = ToneAssignments(fit.nearest);
    assignments.insert(assignments.end(), fields.begin(), fields.end());
  }
  if (refused) {
    std::string text =
        "piano " + std::string(plan->code) + " non impostato, " + request.file + " invariato";
    // The hint appears only when --approx would be enough, that is, when each tone of the plan has
    // a playable setting.
    if (!request.approx && plan->Playable()) text += " (--approx imposta i toni piu' vicini)";
    throw CliFailure(exit_status::kUsage, text);
  }
  return assignments;
}

// A tone value as the fields of its setting.
std::vector<Assignment> ToneValueAssignments(ToneKind kind, const std::string& value, bool approx,
                                             Progress& messages) {
  // Unlike a plan, a single value fails at once, with its approximations joined into the failure's
  // own text.
  const ToneFit fit = FitNotation(kind, TrimmedBlanks(value));
  const std::string refused = "valore rifiutato \"" + value + "\" per " + ToneLabel(kind) + ": ";
  if (!fit.Playable()) throw CliFailure(exit_status::kUsage, refused + fit.refusal);
  if (!fit.Exact() && !approx) {
    throw CliFailure(exit_status::kUsage, refused + "VARDEK non suona " + CannotText(fit) +
                                              " (--approx per l'impostazione piu' vicina)");
  }
  // Reached with approximations only under --approx, so these are warnings about a setting that is
  // accepted.
  for (const Approximation& approximation : fit.approximations) {
    messages.Message("attenzione: " + ToneLabel(kind) + ": " + ApproximationText(approximation));
  }
  return ToneAssignments(fit.nearest);
}

}  // namespace

std::vector<NationalPlan> BuiltInPlans() {
  return NationalPlans(NationalPlanRows());
}

// The result refers to an element of `plans`, so the caller must keep the plans alive while using
// it.
const NationalPlan& RequiredPlan(std::span<const NationalPlan> plans, const std::string& code) {
  const NationalPlan* plan = FindPlan(plans, code);
  if (plan == nullptr) {
    throw CliFailure(exit_status::kUsage,
                     "piano sconosciuto: " + code + " (\"vardek plans\" li elenca)");
  }
  return *plan;
}

std::string ToneLabel(ToneKind kind) {
  return std::string(EnglishToneName(kind)) + " (" + std::string(ItalianToneName(kind)) + ")";
}

// Reads the first two cadence entries unconditionally, and the third only for a tone that has a
// `ton2` field. For ring=425/1000,0/4000 the values are toff1 4000, ton1 1000 and freq 425.
std::vector<Assignment> ToneAssignments(const Tone& tone) {
  const ToneFields fields = FieldsOfTone(tone.kind);
  const auto name = [](int field) { return std::string(kFieldNames[field - 1]); };
  std::vector<Assignment> assignments = {
      {name(fields.toff1), std::to_string(tone.cadence_ms[1])},
      {name(fields.ton1), std::to_string(tone.cadence_ms[0])},
      {name(fields.freq), std::to_string(tone.frequency_hz)},
  };
  if (fields.ton2 != 0)
    assignments.emplace_back(name(fields.ton2), std::to_string(tone.cadence_ms[2]));
  return assignments;
}

std::vector<Assignment> SetAssignments(const CliRequest& request,
                                       std::span<const NationalPlan> plans, Progress& messages) {
  std::vector<Assignment> assignments;
  // The plan's fields are not entered in `named`, which is what lets an operand set one of them
  // again.
  if (request.plan) assignments = PlanAssignments(request, plans, messages);
  // The operands' fields, each once whatever name it was given by.
  std::set<int> named;
  for (const auto& [name, value] : request.assignments) {
    std::vector<Assignment> fields;
    // Tone names are tried before field names, so RefusalOf sees only operands that are not tones.
    if (const std::optional<ToneKind> kind = ToneKindOfName(TrimmedBlanks(name))) {
      fields = ToneValueAssignments(*kind, value, request.approx, messages);
    } else if (std::optional<std::string> refusal = RefusalOf(name, value, request.force)) {
      throw CliFailure(exit_status::kUsage, *refusal);
    } else {
      fields = {{name, value}};
    }
    for (const Assignment& field : fields) {
      // Compares field numbers rather than spellings, so two names of one field collide. A tone
      // value enters each of its fields: ring=425/1000,0/4000 together with an operand for that
      // tone's frequency field is refused.
      if (!named.insert(*FieldNumberOfName(field.first)).second) {
        throw CliFailure(exit_status::kUsage, "campo indicato piu' volte: " + field.first);
      }
    }
    // Appended after the plan's fields; this order is what makes the operand win when the
    // assignments are applied in sequence.
    assignments.insert(assignments.end(), fields.begin(), fields.end());
  }
  return assignments;
}

}  // namespace vardek
