#include "tones/national_plans.hpp"

namespace vardek {
namespace {

// data/plans.csv as written out at build time by cmake/plan_table_source.cmake, which
// refuses a table with a tone missing or out of order.
constexpr PlanRow kPlanRows[] = {
#include "generated/national_plan_rows.inc"
};

}  // namespace

std::span<const PlanRow> NationalPlanRows() {
  return kPlanRows;
}

}  // namespace vardek
