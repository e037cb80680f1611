#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The prompt of the field being edited stands on this row, from column 2.
inline constexpr int kPromptRow = 16;
inline constexpr int kPromptColumn = 2;

// Lets the user edit the fields one visit at a time, moving by the key that ended each
// visit, until Esc, or Enter on the last field. Every visit is stored back into
// FieldTable and the field redrawn in light red.
void RunForm(ProgramState& state, Host& host);

}  // namespace vardek
