#include "app/form.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app/screen_layout.hpp"
#include "editor/field_editor.hpp"

namespace vardek {
namespace {

void ShowPrompt(const FieldEntry& field, Host& host) {
  TextScreen& screen = host.Screen();
  screen.SetColor(colours::kBrightWhite, colours::kCyan);
  screen.Locate(kPromptRow, kPromptColumn);
  screen.PrintLine(field.Prompt);
  screen.SetColor(colours::kLightGrey, colours::kBlack);
}

// One visit: the eight values go to the editor as the caller's own variables and all
// eight come back into the table, so the cursor and scroll position survive the visit.
KeyCode VisitField(ProgramState& state, FieldEntry& field, Host& host) {
  std::int16_t row = field.Row;
  std::int16_t column = field.Column;
  std::int16_t cursor_pos = field.CursorPos;
  std::string text = field.Text;
  std::int16_t max_length = field.MaxLength;
  std::int16_t width = field.Width;
  std::int16_t scroll_offset = field.ScrollOffset;
  std::string mask = field.Mask;
  KeyCode exit_key = keys::kNone;
  std::int16_t auto_advance = 0;
  EditField(host, row, column, cursor_pos, text, max_length, width, scroll_offset, exit_key,
            state.PunctuationSet, state.ExitKeyList, mask, auto_advance);
  field.Row = row;
  field.Column = column;
  field.CursorPos = cursor_pos;
  field.Text = std::move(text);
  field.MaxLength = max_length;
  field.Width = width;
  field.ScrollOffset = scroll_offset;
  field.Mask = std::move(mask);
  return exit_key;
}

// The start of the text, padded with blanks to the full width (which also covers any
// placeholder left by the form).
void RedrawVisitedField(const FieldEntry& field, Host& host) {
  TextScreen& screen = host.Screen();
  const auto width = static_cast<std::size_t>(std::max<int>(field.Width, 0));
  std::string shown = field.Text + std::string(width, ' ');
  shown.resize(width);
  screen.SetColor(colours::kLightRed, colours::kBlack);
  screen.Locate(field.Row, field.Column);
  screen.PrintLine(shown);
}

// The field after `current` for `exit_key`; Esc and every key not listed keep it.
int NextField(int current, KeyCode exit_key, int last_field) {
  if (exit_key == keys::kUp) --current;
  if (current < 1) current = last_field;
  if (exit_key == keys::kPgUp) current = 1;
  if (exit_key == keys::kEnter) ++current;
  if (exit_key == keys::kDown) ++current;
  if (current > last_field) current = 1;
  if (exit_key == keys::kPgDn) current = last_field;
  return current;
}

}  // namespace

void RunForm(ProgramState& state, Host& host) {
  int current = 1;
  for (;;) {
    FieldEntry& field = state.FieldTable[static_cast<std::size_t>(current)];
    ShowPrompt(field, host);
    const KeyCode exit_key = VisitField(state, field, host);
    RedrawVisitedField(field, host);
    const bool on_last_field = current == state.LastField;
    current = NextField(current, exit_key, state.LastField);
    if (exit_key == keys::kEsc || (exit_key == keys::kEnter && on_last_field)) return;
  }
}

}  // namespace vardek
