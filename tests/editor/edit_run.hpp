#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "field_args.hpp"
#include "host/key_code.hpp"
#include "host/sim/sim_host.hpp"

// The name generator of every folder's parameterised tests.
#include "case_name.hpp"

namespace vardek::editor_test {

// Presses the keys one by one as the editor waits for them, then Esc.
inline void PressThenEsc(SimHost& host, const std::vector<KeyCode>& keys_to_press) {
  for (KeyCode key : keys_to_press) host.PressWhenIdle(key);
  host.PressWhenIdle(keys::kEsc);
}

// Turns the keyboard's insert toggle on without leaving the Ins press in the buffer.
inline void StartInInsertMode(SimHost& host) {
  host.Keys().Press(keys::kIns);
  host.Keys().ReadKey();
}

// The window's cells of the field as the screen shows them.
inline std::string WindowText(SimHost& host, const Field& f) {
  return host.Screen().RowText(f.row).substr(static_cast<std::size_t>(f.column - 1),
                                             static_cast<std::size_t>(f.width));
}

// Writes the light shade (176) of an expected window as '~'.
inline std::string Shaded(std::string text) {
  for (char& c : text) {
    if (c == '~') c = static_cast<char>(176);
  }
  return text;
}

using test_names::CaseName;

}  // namespace vardek::editor_test
