#include "editor/field_editor.hpp"

#include <algorithm>
#include <optional>

#include "editor/field_mask.hpp"
#include "editor/field_moves.hpp"
#include "editor/keyboard_primitives.hpp"

namespace vardek {
namespace {

std::int16_t Clamped(int value, int low, int high) {
  return static_cast<std::int16_t>(std::clamp(value, low, high));
}

void Enter(FieldVisit& visit) {
  // The window is brought onto its row: at least one cell, none past column 80, the
  // cursor on one of them, no negative scroll. The form's fields lie there already (a
  // CursorPos of 0 is taken as 1); every step after keeps the cursor inside the window.
  visit.Row = Clamped(visit.Row, 1, TextScreen::kRows);
  visit.Column = Clamped(visit.Column, 1, TextScreen::kColumns);
  visit.Width = Clamped(visit.Width, 1, TextScreen::kColumns - visit.Column + 1);
  if (visit.MaxLength < visit.Width) visit.MaxLength = visit.Width;
  visit.CursorPos = Clamped(visit.CursorPos, 1, visit.Width);
  if (visit.ScrollOffset < 0) visit.ScrollOffset = 0;
  visit.InsertMode = InsertState(visit.host);
  // The first drawing is in the caller's colours; every later one in bright white.
  visit.ShowField();
  visit.host.Screen().SetColor(15, 0);
  if (!visit.Mask.empty() && visit.Mask.size() < static_cast<std::size_t>(visit.MaxLength)) {
    visit.Mask.resize(static_cast<std::size_t>(visit.MaxLength), '?');
  }
}

// The next key, waiting for one without spinning while none is there.
KeyCode NextKey(Host& host) {
  for (;;) {
    const KeyCode key = ReadKey(host);
    if (key != keys::kNone) return key;
    host.WaitUntil(std::nullopt, [&host] { return host.Keys().HasKey(); });
  }
}

// Element 0 of the list counts the exit keys that follow it; later elements are ignored.
bool InExitKeyList(const std::vector<KeyCode>& list, KeyCode key) {
  if (list.empty()) return false;
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max<int>(list[0], 0)), list.size() - 1);
  for (std::size_t i = 1; i <= count; ++i) {
    if (list[i] == key) return true;
  }
  return false;
}

// The key as the mask at the cursor admits it; 0 (with the error beep) when refused.
// A position without a mask character refuses every key.
KeyCode CheckKeyAgainstMask(FieldVisit& visit, KeyCode key) {
  if (visit.Mask.empty() || key < 0 || key == keys::kBackspace || key == keys::kEnter) return key;
  const int position = visit.Position();
  const bool has_mask_character = position >= 1 && position <= static_cast<int>(visit.Mask.size());
  const KeyCode admitted =
      has_mask_character ? CheckMask(visit.Mask[static_cast<std::size_t>(position - 1)], key) : 0;
  if (admitted == keys::kNone) ErrorBeep(visit.host);
  return admitted;
}

void TypeCharacter(FieldVisit& visit, char c) {
  std::string& text = visit.Text;
  const auto index = static_cast<std::size_t>(visit.Position() - 1);
  if (index >= text.size()) {
    text.resize(index, ' ');
    text.push_back(c);
  } else if (visit.InsertMode != 0) {
    text.insert(index, 1, c);
    if (text.size() > static_cast<std::size_t>(visit.MaxLength)) {
      text.resize(static_cast<std::size_t>(visit.MaxLength));
    }
  } else {
    text[index] = c;
  }
  visit.MoveRight();
}

// Removes the character at text index `position` (1-based), if the text has one there.
void RemoveAt(std::string& text, int position) {
  if (position >= 1 && position <= static_cast<int>(text.size())) {
    text.erase(static_cast<std::size_t>(position - 1), 1);
  }
}

// Acts on one key that is neither Ins nor an exit key. Returns true when the key ends
// the edit.
bool Act(FieldVisit& visit, KeyCode key) {
  const int position = visit.Position();
  const int length = static_cast<int>(visit.Text.size());
  const bool at_end = position == length + 1 || position == visit.MaxLength;
  switch (key) {
    case keys::kNone:  // refused by the mask, already beeped
      return false;
    case keys::kBackspace:
      if (position > 1) {
        RemoveAt(visit.Text, position - 1);
        visit.MoveLeft();
      } else {
        ErrorBeep(visit.host);
      }
      return false;
    case keys::kEnter:
    case keys::kF1:
    case keys::kF2:
    case keys::kF3:
    case keys::kF4:
    case keys::kF5:
      return true;
    case keys::kDel:
      if (length == 0) {
        ErrorBeep(visit.host);
      } else {
        RemoveAt(visit.Text, position);
        visit.ShowField();
      }
      return false;
    case keys::kHome:
      if (position == 1) {
        ErrorBeep(visit.host);
      } else {
        visit.CursorPos = 1;
        visit.ScrollOffset = 0;
        visit.ShowField();
      }
      return false;
    case keys::kEnd:
      if (at_end) ErrorBeep(visit.host);
      visit.MoveToEnd();
      return false;
    case keys::kRight:
      visit.MoveRight();
      return false;
    case keys::kLeft:
      visit.MoveLeft();
      return false;
    case keys::kCtrlHome:
      visit.Text.erase(0, static_cast<std::size_t>(std::clamp(position, 0, length)));
      visit.CursorPos = 1;
      visit.ScrollOffset = 0;
      visit.ShowField();
      return false;
    case keys::kCtrlEnd:
      if (at_end) ErrorBeep(visit.host);
      if (position >= 1 && position <= length) {
        visit.Text.erase(static_cast<std::size_t>(position - 1));
      }
      visit.ShowField();
      return false;
    case keys::kCtrlLeft:
      if (position == 1) {
        ErrorBeep(visit.host);
      } else {
        visit.MoveWord(-1);
      }
      return false;
    case keys::kCtrlRight:
      if (at_end) {
        ErrorBeep(visit.host);
      } else {
        visit.MoveWord(+1);
      }
      return false;
    default:
      // A position past MaxLength (a window handed over scrolled beyond it) takes no
      // character, as a position without a mask character takes none.
      if (key > 31 && position <= visit.MaxLength) {
        TypeCharacter(visit, static_cast<char>(key));
      } else {
        ErrorBeep(visit.host);
      }
      return false;
  }
}

void Leave(FieldVisit& visit) {
  visit.RemoveTrailingSpaces();
  TextScreen& screen = visit.host.Screen();
  screen.Locate(visit.Row, visit.Column);
  screen.SetCursorVisible(false);
  screen.SetCursorShape(6, 7);
}

}  // namespace

void EditField(Host& host, std::int16_t& Row, std::int16_t& Column, std::int16_t& CursorPos,
               std::string& Text, std::int16_t& MaxLength, std::int16_t& Width,
               std::int16_t& ScrollOffset, KeyCode& ExitKey, std::string& PunctuationSet,
               std::vector<KeyCode>& ExitKeyList, std::string& Mask, std::int16_t& AutoAdvance) {
  FieldVisit visit{host,         Row,     Column,         CursorPos,   Text, MaxLength,  Width,
                   ScrollOffset, ExitKey, PunctuationSet, ExitKeyList, Mask, AutoAdvance};
  Enter(visit);
  for (;;) {
    ExitKey = NextKey(host);
    if (ExitKey == keys::kIns) {
      // Ins is consumed. The keyboard has flipped its own toggle already; the call
      // follows with its mode.
      ExitKey = keys::kNone;
      visit.InsertMode = visit.InsertMode != 0 ? 0 : -1;
      visit.PlaceCursor();
      continue;
    }
    if (InExitKeyList(ExitKeyList, ExitKey)) break;
    ExitKey = CheckKeyAgainstMask(visit, ExitKey);
    if (Act(visit, ExitKey)) break;
    if (visit.auto_advanced) return;
  }
  Leave(visit);
}

}  // namespace vardek
