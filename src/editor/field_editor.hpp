#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/key_code.hpp"

namespace vardek {

// The single-line input routine: edits Text in a window of Width cells at Row, Column
// under Mask until an ending key arrives, which it leaves in ExitKey. Every argument is
// the caller's own variable, changed in place. Any values are taken: the entry brings
// Row, Column, Width, CursorPos and ScrollOffset into a window on the screen
// (docs/field-editor.md).
void EditField(Host& host, std::int16_t& Row, std::int16_t& Column, std::int16_t& CursorPos,
               std::string& Text, std::int16_t& MaxLength, std::int16_t& Width,
               std::int16_t& ScrollOffset, KeyCode& ExitKey, std::string& PunctuationSet,
               std::vector<KeyCode>& ExitKeyList, std::string& Mask, std::int16_t& AutoAdvance);

}  // namespace vardek
