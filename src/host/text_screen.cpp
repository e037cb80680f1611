#include "host/text_screen.hpp"

#include <algorithm>

namespace vardek {

TextScreen::TextScreen() {
  BlankRows(1, kRows);
}

void TextScreen::Locate(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
  wrap_pending_ = false;
  Touch();
}

void TextScreen::SetColor(int foreground, int background) {
  fg_ = foreground & 15;
  if (background >= 0) bg_ = background & 7;
}

void TextScreen::Print(std::string_view text) {
  for (char c : text) {
    if (wrap_pending_) {
      wrap_pending_ = false;
      cursor_column_ = 1;
      AdvanceRow();
    }
    Cell& cell = CellAt(cursor_row_, cursor_column_);
    cell = Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg_),
                static_cast<std::uint8_t>(bg_)};
    if (cursor_column_ == kColumns) {
      // The cursor stays on column 80 until the next character decides the wrap, so
      // a full row followed by a line break moves down one row, not two.
      wrap_pending_ = true;
    } else {
      ++cursor_column_;
    }
  }
  Touch();
}

void TextScreen::LineBreak() {
  wrap_pending_ = false;
  cursor_column_ = 1;
  AdvanceRow();
  Touch();
}

void TextScreen::SetScrollRegion(int top, int bottom) {
  region_top_ = std::clamp(top, 1, kRows);
  region_bottom_ = std::clamp(bottom, region_top_, kRows);
  Locate(region_top_, 1);
}

void TextScreen::RemoveScrollRegion() {
  region_top_ = 1;
  region_bottom_ = kRows;
  Touch();
}

void TextScreen::ClearScreen() {
  BlankRows(1, kRows);
  if (key_line_shown_) DrawKeyLine();
  Locate(1, 1);
}

void TextScreen::ClearRegion() {
  BlankRows(region_top_, TextBottom());
  if (key_line_shown_) DrawKeyLine();
  Locate(region_top_, 1);
}

void TextScreen::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

void TextScreen::SetCursorShape(int first_line, int last_line) {
  cursor_first_ = std::clamp(first_line, 0, 7);
  cursor_last_ = std::clamp(last_line, 0, 7);
  Touch();
}

void TextScreen::SetKeyLabel(int key, std::string_view label) {
  if (key < 1 || key > kKeyCount) return;
  labels_[static_cast<std::size_t>(key)] = std::string(label);
  if (key_line_shown_) DrawKeyLine();
}

void TextScreen::ShowKeyLine() {
  key_line_shown_ = true;
  DrawKeyLine();
}

void TextScreen::HideKeyLine() {
  key_line_shown_ = false;
  Touch();
}

const Cell& TextScreen::At(int row, int column) const {
  return cells_[static_cast<std::size_t>(std::clamp(row, 1, kRows) - 1)]
               [static_cast<std::size_t>(std::clamp(column, 1, kColumns) - 1)];
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).ch));
  }
  return text;
}

Cell& TextScreen::CellAt(int row, int column) {
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Row 25 belongs to the soft-key line while it is shown.
int TextScreen::TextBottom() const {
  return key_line_shown_ ? std::min(region_bottom_, kRows - 1) : region_bottom_;
}

void TextScreen::AdvanceRow() {
  const int bottom = TextBottom();
  if (cursor_row_ == bottom) {
    ScrollUp();
  } else if (cursor_row_ < kRows) {
    ++cursor_row_;
  }
}

void TextScreen::ScrollUp() {
  const int bottom = TextBottom();
  for (int row = region_top_; row < bottom; ++row) {
    cells_[static_cast<std::size_t>(row - 1)] = cells_[static_cast<std::size_t>(row)];
  }
  BlankRows(bottom, bottom);
}

void TextScreen::BlankRows(int first, int last) {
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  for (int row = first; row <= last; ++row) {
    cells_[static_cast<std::size_t>(row - 1)].fill(blank);
  }
  Touch();
}

void TextScreen::DrawKeyLine() {
  const auto plain = [this](char c) {
    return Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg_),
                static_cast<std::uint8_t>(bg_)};
  };
  int column = 1;
  for (int key = 1; key <= kKeyCount; ++key) {
    const std::string number = std::to_string(key);
    for (char c : number) CellAt(kRows, column++) = plain(c);
    const std::string& label = labels_[static_cast<std::size_t>(key)];
    const std::size_t width = key == kKeyCount ? 5 : 6;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = i < label.size() ? label[i] : ' ';
      CellAt(kRows, column++) =
          label.empty() ? plain(' ') : Cell{static_cast<std::uint8_t>(c), 0, 7};
    }
    CellAt(kRows, column++) = plain(' ');
  }
  Touch();
}

}  // namespace vardek
