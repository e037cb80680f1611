#include "editor/field_moves.hpp"

#include <algorithm>
#include <cstdlib>

#include "editor/keyboard_primitives.hpp"

namespace vardek {
namespace {

// Light shade: the cells of the window past the end of the text.
constexpr char kShadeChar = static_cast<char>(176);

}  // namespace

int FieldVisit::ReachableLength() const {
  return std::min(static_cast<int>(Text.size()), static_cast<int>(MaxLength));
}

int FieldVisit::ScrollStep() const {
  return std::clamp(static_cast<int>(Width), 1, 10);
}

void FieldVisit::RemoveTrailingSpaces() {
  Text.erase(Text.find_last_not_of(' ') + 1);
}

void FieldVisit::ShowField() {
  TextScreen& screen = host.Screen();
  screen.SetCursorVisible(false);
  screen.Locate(Row, Column);
  // The window is exactly its Width cells, which the entry has fitted into the row, so
  // nothing wraps onto the next row.
  std::string window;
  for (int cell = 0; cell < Width; ++cell) {
    const int index = ScrollOffset + cell;
    const bool in_text = index >= 0 && index < static_cast<int>(Text.size());
    window.push_back(in_text ? Text[static_cast<std::size_t>(index)] : kShadeChar);
  }
  screen.Print(window);
  RemoveTrailingSpaces();
  PlaceCursor();
}

void FieldVisit::PlaceCursor() {
  TextScreen& screen = host.Screen();
  screen.Locate(Row, Column + CursorPos - 1);
  screen.SetCursorVisible(true);
  if (InsertMode != 0) {
    screen.SetCursorShape(5, 7);
  } else {
    screen.SetCursorShape(0, 7);
  }
}

void FieldVisit::MoveRight() {
  const int step = ScrollStep();
  if (Position() >= MaxLength) {
    if (AutoAdvance != 0) {
      // Leaves the call as it stands: no trimming, no drawing, the cursor where it is.
      ExitKey = keys::kDown;
      auto_advanced = true;
      return;
    }
    ErrorBeep(host);
    // A window handed over scrolled past MaxLength comes back one position, the
    // cursor staying inside the window.
    if (Position() > MaxLength) {
      if (CursorPos > 1) {
        --CursorPos;
      } else {
        --ScrollOffset;
      }
    }
  } else if (CursorPos < Width) {
    ++CursorPos;
  } else if (ScrollOffset + Width + step <= MaxLength) {
    ScrollOffset += step;
    CursorPos -= step - 1;
  } else {
    // The window shows the last Width positions.
    CursorPos = Width + ScrollOffset + CursorPos - MaxLength + 1;
    ScrollOffset = MaxLength - Width;
  }
  ShowField();
}

void FieldVisit::MoveLeft() {
  const int step = ScrollStep();
  if (CursorPos > 1) {
    --CursorPos;
  } else if (ScrollOffset > step - 1) {
    ScrollOffset -= step;
    CursorPos += step - 1;
  } else if (ScrollOffset > 0) {
    CursorPos += ScrollOffset;
    ScrollOffset = 0;
  } else {
    ErrorBeep(host);
  }
  ShowField();
}

void FieldVisit::MoveToEnd() {
  const int length = ReachableLength();
  ScrollOffset = length - Width + 1;
  if (ScrollOffset < 0) {
    CursorPos = length + 1;
  } else {
    CursorPos = Width;
  }
  if (Position() > MaxLength) --ScrollOffset;
  if (ScrollOffset < 0) ScrollOffset = 0;
  ShowField();
}

int FieldVisit::DelimiterAt(int i, int length) const {
  if (PunctuationSet.empty()) return 0;
  if (i > length) return 1;
  const std::size_t found = PunctuationSet.find(Text[static_cast<std::size_t>(i - 1)]);
  return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

void FieldVisit::SingleMove(int direction) {
  if (direction < 0) {
    MoveLeft();
  } else {
    MoveRight();
  }
}

void FieldVisit::MoveWord(int direction) {
  const int start = Position();
  const int length = ReachableLength();
  if (start == 1 && direction < 0) return;

  // Find the nearest delimiter from the cursor on and move just past it (right) or
  // just before it (left).
  const int limit = direction < 0 ? 1 : length;
  int i = start;
  int delimiter = 0;
  for (; direction < 0 ? i >= limit : i <= limit; i += direction) {
    delimiter = DelimiterAt(i, length);
    if (delimiter > 0) break;
  }
  if (delimiter == 0) {
    if (direction < 0) {
      CursorPos = 1;
      ScrollOffset = 0;
      ShowField();
    } else {
      MoveToEnd();
    }
    return;
  }
  for (int move = std::abs(i - start) + 1; move > 0; --move) {
    SingleMove(direction);
    if (auto_advanced) return;
  }

  // Then over a run of the same delimiter.
  const char same = PunctuationSet[static_cast<std::size_t>(delimiter - 1)];
  for (bool in_run = true; in_run;) {
    i += direction;
    if (i == 0) break;
    in_run = i > length || Text[static_cast<std::size_t>(i - 1)] == same;
    if (in_run) {
      SingleMove(direction);
      if (auto_advanced) return;
    }
    if (i >= length) break;
  }

  if (Position() >= length + 2) {
    CursorPos = 1;
    ScrollOffset = 0;
    MoveToEnd();
  }
}

}  // namespace vardek
