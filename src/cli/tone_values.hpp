#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.hpp"
#include "cli/progress.hpp"
#include "tones/plan_fit.hpp"

namespace vardek {

using Assignment = std::pair<std::string, std::string>;

// "dial (centrale)": a tone by both its names, for messages.
std::string ToneLabel(ToneKind kind);

// The plans built into the program, grouped and fitted.
std::vector<NationalPlan> BuiltInPlans();
// The plan of `code`; throws CliFailure (status 2) naming an unknown one.
const NationalPlan& RequiredPlan(std::span<const NationalPlan> plans, const std::string& code);

// The NAME=VALUE assignments of the fields that hold `tone` (Italian names).
std::vector<Assignment> ToneAssignments(const Tone& tone);

// The field assignments set makes of --plan and its NAME=VALUE operands, in that order:
// the plan's four tones, then each operand, a tone value (`ring=425/1000,0/4000`, by
// either name) as the fields of its setting. Everything is checked first: a value the
// fields refuse, a field given twice (by any name, or by a tone value and a field) or an
// unknown plan throws CliFailure (status 2); so does a tone the device can only
// approximate, unless --approx, which takes the nearest setting and names each
// approximation on `messages`. The plan's approximations are listed each on its own line
// before the failure. A field the plan sets may be set again by an operand: the operand
// wins.
std::vector<Assignment> SetAssignments(const CliRequest& request,
                                       std::span<const NationalPlan> plans, Progress& messages);

}  // namespace vardek
