#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit_run.hpp"

namespace vardek {
namespace {

using editor_test::Edit;
using editor_test::Field;

constexpr KeyCode kWordLeft = keys::kCtrlLeft;
constexpr KeyCode kWordRight = keys::kCtrlRight;

// Word moves from a cursor position: where the cursor ends and how often it beeps.
struct WordCase {
  const char* name;
  std::string text;
  std::int16_t width;
  std::int16_t cursor;
  std::vector<KeyCode> keys;
  std::int16_t want_cursor;
  std::size_t beeps;
  std::string punctuation = " .:-(){}\\/";
};

const WordCase kWordCases[] = {
    {"left from a word end to before the blank", "abc def", 10, 7, {kWordLeft}, 3, 0},
    {"left without delimiter goes to the start", "abc def", 10, 3, {kWordLeft}, 1, 0},
    {"left twice", "abc def", 10, 7, {kWordLeft, kWordLeft}, 1, 0},
    {"left on position 1 beeps", "abc def", 10, 1, {kWordLeft}, 1, 1},
    {"left onto a leading blank beeps once", " abc", 10, 3, {kWordLeft}, 1, 1},
    {"left from past the end lands after the text", "ab", 10, 6, {kWordLeft}, 3, 0},
    {"right to the next word", "abc def", 10, 1, {kWordRight}, 5, 0},
    {"right from the last word goes after the text", "abc def", 10, 5, {kWordRight}, 8, 0},
    {"right twice", "abc def", 10, 1, {kWordRight, kWordRight}, 8, 0},
    {"right skips a run of the same delimiter", "ab  cd", 10, 1, {kWordRight}, 5, 0},
    {"right stops at a different delimiter", "x-(y", 10, 1, {kWordRight}, 3, 0},
    {"right over a full stop", "a.b", 10, 1, {kWordRight}, 3, 0},
    {"right after the text beeps", "abc", 10, 4, {kWordRight}, 4, 1},
    {"right on the last position beeps", "ab.d", 4, 4, {kWordRight}, 4, 1},
    {"right onto a closing delimiter beeps for it and the end", "ab.", 3, 1, {kWordRight}, 3, 2},
    {"right running into the last position beeps", "ab..", 4, 1, {kWordRight}, 4, 1},
    {"right with no delimiters set goes to the end", "abc def", 10, 1, {kWordRight}, 8, 0, ""},
    {"left with no delimiters set goes to the start", "abc def", 10, 7, {kWordLeft}, 1, 0, ""},
    {"right with a set without blanks", "ab cd/ef", 10, 1, {kWordRight}, 7, 0, "/"},
};

void PrintTo(const WordCase& c, std::ostream* os) {
  *os << c.name;
}

class WordMoves : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordMoves, PutTheCursorByTheDelimiters) {
  const WordCase& c = GetParam();
  SimHost host;
  editor_test::PressThenEsc(host, c.keys);
  Field field = Field().Cursor(c.cursor).Text(c.text).Width(c.width).Punctuation(c.punctuation);
  Edit(host, field);
  EXPECT_EQ(field.cursor, c.want_cursor);
  EXPECT_EQ(field.scroll, 0);
  EXPECT_EQ(field.text, c.text);
  EXPECT_EQ(host.BeepCount(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, WordMoves, ::testing::ValuesIn(kWordCases),
                         editor_test::CaseName<WordCase>);

TEST(WordMoves, ScrollTheWindowAlongInALongField) {
  SimHost host;
  host.PressWhenIdle({kWordRight, kWordRight, keys::kEsc});
  Field field = Field().Text("abcdefghijkl mnopq rs").MaxLength(30);
  Edit(host, field);
  EXPECT_EQ(field.cursor + field.scroll, 20);
  EXPECT_EQ(field.scroll, 10);
  EXPECT_EQ(field.cursor, 10);

  host.PressWhenIdle({kWordLeft, kWordLeft, keys::kEsc});
  Edit(host, field);
  EXPECT_EQ(field.cursor + field.scroll, 12);
  host.PressWhenIdle({kWordLeft, keys::kEsc});
  Edit(host, field);
  EXPECT_EQ(field.cursor, 1);
  EXPECT_EQ(field.scroll, 0);
  EXPECT_EQ(host.BeepCount(), 0u);
}

}  // namespace
}  // namespace vardek
