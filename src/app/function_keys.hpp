#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The help rows of the closing phase, from this column.
inline constexpr int kHelpColumn = 10;

// Gives F1 (" Save", save the file), F2 (" Send", update the device; only when a device
// answered) and F10 (" Fine", end the program) their labels, arms each one and prints
// its help row, in colour 14 on 0; then shows the soft-key line. Each key is live from
// the moment it is armed: what falls due meanwhile runs between the steps.
void ArmFunctionKeys(ProgramState& state, Host& host);

// Runs the action of every due function key, one at a time in the order they fell due,
// until none is due. A press during an action makes its key due again, so it runs once
// more after the running action has finished; nothing ever runs inside another action.
void RunDueActions(ProgramState& state, Host& host);

}  // namespace vardek
