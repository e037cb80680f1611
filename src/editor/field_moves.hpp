#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.hpp"
#include "host/key_code.hpp"

namespace vardek {

// One call of EditField: the caller's arguments, held by reference so that every step
// changes the caller's own variables, and the call's InsertMode. The cursor and window
// steps shared by the key actions are its members (field_moves.cpp). The entry fits the
// window into its row; from then on every step keeps 1 <= CursorPos <= Width and
// ScrollOffset >= 0.
struct FieldVisit {
  Host& host;
  std::int16_t& Row;
  std::int16_t& Column;
  std::int16_t& CursorPos;
  std::string& Text;
  std::int16_t& MaxLength;
  std::int16_t& Width;
  std::int16_t& ScrollOffset;
  KeyCode& ExitKey;
  std::string& PunctuationSet;
  std::vector<KeyCode>& ExitKeyList;
  std::string& Mask;
  std::int16_t& AutoAdvance;

  // -1 inserts typed characters, 0 overwrites.
  std::int16_t InsertMode = 0;
  // Set when MoveRight has ended the call through AutoAdvance; every step stops there.
  bool auto_advanced = false;

  // The 1-based index in Text of the character under the cursor.
  int Position() const { return CursorPos + ScrollOffset; }
  // The length of Text as far as the cursor can reach: a text longer than MaxLength
  // counts as a full one, so no move carries the cursor beyond MaxLength.
  int ReachableLength() const;

  void ShowField();
  void PlaceCursor();
  void MoveRight();
  void MoveLeft();
  void MoveToEnd();
  // direction -1 is Ctrl-Left, +1 Ctrl-Right.
  void MoveWord(int direction);
  void RemoveTrailingSpaces();

 private:
  // How many positions the window jumps when the cursor runs off one of its edges.
  int ScrollStep() const;
  // The PunctuationSet index (1-based, 0 for none) of the character at text index i;
  // an index past `length` holds no character, which counts as found at index 1.
  int DelimiterAt(int i, int length) const;
  void SingleMove(int direction);
};

}  // namespace vardek
