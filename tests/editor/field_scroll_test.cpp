#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit_run.hpp"

namespace vardek {
namespace {

using editor_test::Edit;
using editor_test::Field;
using editor_test::Shaded;
using editor_test::WindowText;

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

// A move in a window narrower than the text: where the cursor and the window end.
struct ScrollCase {
  const char* name;
  std::string text;
  std::int16_t width;
  std::int16_t max_length;
  std::int16_t cursor;
  std::int16_t scroll;
  std::vector<KeyCode> keys;
  std::int16_t want_cursor;
  std::int16_t want_scroll;
  std::size_t beeps;
  std::string window;
};

std::vector<KeyCode> Times(int n, KeyCode key) {
  return std::vector<KeyCode>(n, key);
}

const ScrollCase kScrollCases[] = {
    {"ten Rights jump the window ten", kLetters, 10, 30, 1, 0, Times(10, keys::kRight), 1, 10, 0,
     "klmnopqrst"},
    {"Right near the end shows the last positions",
     kLetters,
     10,
     30,
     10,
     15,
     {keys::kRight},
     6,
     20,
     0,
     "uvwxyz~~~~"},
    {"Right on MaxLength beeps", kLetters, 10, 30, 10, 20, {keys::kRight}, 10, 20, 1, "uvwxyz~~~~"},
    {"End goes just after the text", kLetters, 10, 30, 1, 0, {keys::kEnd}, 10, 17, 0, "rstuvwxyz~"},
    {"End on a full text stays on its last character",
     kLetters + "0123",
     10,
     30,
     1,
     0,
     {keys::kEnd},
     10,
     20,
     0,
     "uvwxyz0123"},
    {"Left jumps back ten", kLetters, 10, 30, 1, 10, {keys::kLeft}, 10, 0, 0, "abcdefghij"},
    {"Left jumps back to the start", kLetters, 10, 30, 1, 5, {keys::kLeft}, 6, 0, 0, "abcdefghij"},
    {"Home from a scrolled window does not beep",
     kLetters,
     10,
     30,
     1,
     5,
     {keys::kHome},
     1,
     0,
     0,
     "abcdefghij"},
    {"typing at the right edge scrolls", "", 10, 30, 1, 0, Times(11, 'x'), 2, 10, 0, "x~~~~~~~~~"},
    {"Ctrl-Home from a scrolled window",
     kLetters,
     10,
     30,
     3,
     10,
     {keys::kCtrlHome},
     1,
     0,
     0,
     "nopqrstuvw"},
    {"narrow window steps by its width",
     "abcdefghijkl",
     4,
     12,
     4,
     0,
     {keys::kRight},
     1,
     4,
     0,
     "efgh"},
    {"narrow window steps back by its width",
     "abcdefghijkl",
     4,
     12,
     1,
     4,
     {keys::kLeft},
     4,
     0,
     0,
     "abcd"},
    {"narrow window near the end", "abcdefghijkl", 4, 12, 4, 6, {keys::kRight}, 3, 8, 0, "ijkl"},
    {"narrow window back to the start",
     "abcdefghijkl",
     4,
     12,
     1,
     2,
     {keys::kLeft},
     3,
     0,
     0,
     "abcd"},
    {"narrow window End", "abcdefghijkl", 4, 12, 1, 0, {keys::kEnd}, 4, 8, 0, "ijkl"},
    {"one-cell window walks the text", "abc", 1, 3, 1, 0, Times(3, keys::kRight), 1, 2, 1, "c"},
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
  *os << c.name;
}

class Scrolling : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scrolling, MovesTheCursorAndTheWindow) {
  const ScrollCase& c = GetParam();
  SimHost host;
  editor_test::PressThenEsc(host, c.keys);
  Field field =
      Field().Cursor(c.cursor).Text(c.text).MaxLength(c.max_length).Width(c.width).Scroll(c.scroll);
  Edit(host, field);
  EXPECT_EQ(field.cursor, c.want_cursor);
  EXPECT_EQ(field.scroll, c.want_scroll);
  EXPECT_EQ(host.BeepCount(), c.beeps);
  EXPECT_EQ(WindowText(host, field), Shaded(c.window));
  EXPECT_GE(field.cursor, 1);
  EXPECT_LE(field.cursor, field.width);
  EXPECT_LE(field.cursor + field.scroll, field.max_length);
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, Scrolling, ::testing::ValuesIn(kScrollCases),
                         editor_test::CaseName<ScrollCase>);

// The cursor stays inside the window, on the character it names.
void ExpectCursorInWindow(SimHost& host, const Field& field) {
  ASSERT_GE(field.cursor, 1);
  ASSERT_LE(field.cursor, field.width);
  const auto position = static_cast<std::size_t>(field.cursor + field.scroll);
  ASSERT_EQ(host.Screen().At(field.row, field.column + field.cursor - 1).ch,
            static_cast<unsigned char>(field.text[position - 1]));
}

// Every single move in every window narrower than the scroll step of ten.
TEST(Scrolling, NarrowWindowKeepsTheCursorInsideOnEveryPosition) {
  const std::int16_t max_length = 25;
  for (std::int16_t width = 1; width < 10; ++width) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    SimHost host;
    Field field = Field().Text(kLetters.substr(0, max_length)).MaxLength(max_length).Width(width);
    for (int position = 2; position <= max_length; ++position) {
      host.PressWhenIdle({keys::kRight, keys::kEsc});
      Edit(host, field);
      ASSERT_EQ(field.cursor + field.scroll, position);
      ExpectCursorInWindow(host, field);
    }
    // Left on the window's first cell, less than a step from the start, shows the start
    // and leaves the cursor on its character; every other Left moves one position.
    for (int presses = 0; field.cursor + field.scroll > 1; ++presses) {
      ASSERT_LT(presses, 2 * max_length);
      const int before = field.cursor + field.scroll;
      const bool reveals_start = field.cursor == 1 && field.scroll > 0 && field.scroll < width;
      host.PressWhenIdle({keys::kLeft, keys::kEsc});
      Edit(host, field);
      ASSERT_EQ(field.cursor + field.scroll, reveals_start ? before : before - 1);
      ExpectCursorInWindow(host, field);
    }
    EXPECT_EQ(host.BeepCount(), 0u);
  }
}

}  // namespace
}  // namespace vardek
