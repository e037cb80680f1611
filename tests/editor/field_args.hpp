#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/field_editor.hpp"
#include "host/key_code.hpp"
#include "host/sim/sim_host.hpp"

// The editor's arguments as one caller's variables, for the editor tests and the editor's
// fuzz target.
namespace vardek::editor_test {

// One field as the form hands it to the editor, the form's values by default; the
// setters pick out what a case changes.
struct Field {
  std::int16_t row = 5;
  std::int16_t column = 20;
  std::int16_t cursor = 1;
  std::string text;
  std::int16_t max_length = 0;
  std::int16_t width = 10;
  std::int16_t scroll = 0;
  KeyCode exit_key = 0;
  std::string punctuation = " .:-(){}\\/";
  std::vector<KeyCode> exit_keys{5, keys::kEsc, keys::kUp, keys::kDown, keys::kPgUp, keys::kPgDn};
  std::string mask;
  std::int16_t auto_advance = 0;

  Field& Cursor(std::int16_t value) { return cursor = value, *this; }
  Field& Text(std::string value) { return text = std::move(value), *this; }
  Field& MaxLength(std::int16_t value) { return max_length = value, *this; }
  Field& Width(std::int16_t value) { return width = value, *this; }
  Field& Scroll(std::int16_t value) { return scroll = value, *this; }
  Field& Punctuation(std::string value) { return punctuation = std::move(value), *this; }
  Field& ExitKeys(std::vector<KeyCode> value) { return exit_keys = std::move(value), *this; }
  Field& Mask(std::string value) { return mask = std::move(value), *this; }
  Field& AutoAdvance(std::int16_t value) { return auto_advance = value, *this; }
};

inline void Edit(SimHost& host, Field& f) {
  EditField(host, f.row, f.column, f.cursor, f.text, f.max_length, f.width, f.scroll, f.exit_key,
            f.punctuation, f.exit_keys, f.mask, f.auto_advance);
}

}  // namespace vardek::editor_test
