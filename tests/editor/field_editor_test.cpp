#include "editor/field_editor.hpp"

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
using editor_test::StartInInsertMode;
using editor_test::WindowText;

constexpr KeyCode kBs = keys::kBackspace;
constexpr KeyCode kR = keys::kRight;

// One visit: the field as handed over, the keys pressed (an Esc follows them), and what
// the editor leaves behind. A '~' in the window stands for the light shade.
struct Outcome {
  std::string text;
  std::int16_t cursor;
  std::int16_t max_length;
  std::string mask;
  KeyCode exit_key;
  std::size_t beeps;
  std::string window;
};

struct EdgeCase {
  const char* name;
  Field field;
  bool insert;
  std::vector<KeyCode> keys;
  Outcome out;
};

Field Digits() {
  return Field().Text("1000").Width(4).Mask("9999");
}
Field Plain(std::string text) {
  return Field().Text(std::move(text));
}

const KeyCode kEsc = keys::kEsc;

// clang-format off
const EdgeCase kEdgeCases[] = {
  {"digit overwrites", Digits(), false, {'2'},
   {"2000", 2, 4, "9999", kEsc, 0, "2000"}},
  {"last digit is stored and beeps", Digits(), false, {'2', '3', '4', '5'},
   {"2345", 4, 4, "9999", kEsc, 1, "2345"}},
  {"letter refused by digit mask", Digits(), false, {'x'},
   {"1000", 1, 4, "9999", kEsc, 1, "1000"}},
  {"short mask padded with ?", Field().Text("12").Width(4).Mask("99"), false, {kR, kR, 'x', '!'},
   {"12x!", 4, 4, "99??", kEsc, 1, "12x!"}},
  {"insert into full text drops its last", Field().Text("abcd").Width(4), true, {'x'},
   {"xabc", 2, 4, "", kEsc, 0, "xabc"}},
  {"typing past the end pads with blanks", Plain("ab"), false, {kR, kR, kR, 'x'},
   {"ab x", 5, 10, "", kEsc, 0, "ab x~~~~~~"}},
  {"blank typed past the end is trimmed", Plain("ab"), false, {kR, kR, kR, ' '},
   {"ab", 5, 10, "", kEsc, 0, "ab  ~~~~~~"}},
  {"Backspace removes left of cursor", Plain("abc").Cursor(3), false, {kBs},
   {"ac", 2, 10, "", kEsc, 0, "ac~~~~~~~~"}},
  {"Backspace on position 1 beeps", Plain("abc"), false, {kBs},
   {"abc", 1, 10, "", kEsc, 1, "abc~~~~~~~"}},
  {"Backspace past the end only moves", Plain("abc").Cursor(5), false, {kBs},
   {"abc", 4, 10, "", kEsc, 0, "abc~~~~~~~"}},
  {"Del removes under cursor", Plain("abc").Cursor(2), false, {keys::kDel},
   {"ac", 2, 10, "", kEsc, 0, "ac~~~~~~~~"}},
  {"Del past the end is silent", Plain("ab").Cursor(4), false, {keys::kDel},
   {"ab", 4, 10, "", kEsc, 0, "ab~~~~~~~~"}},
  {"Del on empty text beeps", Plain(""), false, {keys::kDel},
   {"", 1, 10, "", kEsc, 1, "~~~~~~~~~~"}},
  {"Ctrl-Home cuts through the cursor", Plain("abc def").Cursor(5), false, {keys::kCtrlHome},
   {"ef", 1, 10, "", kEsc, 0, "ef~~~~~~~~"}},
  {"Ctrl-End cuts from the cursor", Plain("abc def").Cursor(5), false, {keys::kCtrlEnd},
   {"abc", 5, 10, "", kEsc, 0, "abc ~~~~~~"}},
  {"Ctrl-End after the text beeps", Plain("abc").Cursor(4), false, {keys::kCtrlEnd},
   {"abc", 4, 10, "", kEsc, 1, "abc~~~~~~~"}},
  {"Ctrl-End on the last position beeps and cuts", Plain("abcd").Width(4).Cursor(4), false,
   {keys::kCtrlEnd}, {"abc", 4, 4, "", kEsc, 1, "abc~"}},
  {"End goes just after the text", Plain("ab"), false, {keys::kEnd},
   {"ab", 3, 10, "", kEsc, 0, "ab~~~~~~~~"}},
  {"End after the text beeps", Plain("ab").Cursor(3), false, {keys::kEnd},
   {"ab", 3, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"End on the last position beeps and moves", Plain("ab").Width(4).Cursor(4), false,
   {keys::kEnd}, {"ab", 3, 4, "", kEsc, 1, "ab~~"}},
  {"Home on position 1 beeps", Plain("ab"), false, {keys::kHome},
   {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"Right on the last position beeps", Plain("abcd").Width(4).Cursor(4), false, {kR},
   {"abcd", 4, 4, "", kEsc, 1, "abcd"}},
  {"Left on position 1 beeps", Plain("ab"), false, {keys::kLeft},
   {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"Esc trims trailing blanks", Plain("ab  "), false, {},
   {"ab", 1, 10, "", kEsc, 0, "ab  ~~~~~~"}},
  {"F3 ends the edit", Plain("ab"), false, {keys::kF3},
   {"ab", 1, 10, "", keys::kF3, 0, "ab~~~~~~~~"}},
  {"Enter ends the edit", Plain("ab"), false, {keys::kEnter},
   {"ab", 1, 10, "", keys::kEnter, 0, "ab~~~~~~~~"}},
  {"F6 beeps and the edit goes on", Plain("ab"), false, {keys::kF6},
   {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"F10 is no exit key", Plain("ab"), false, {keys::kF10},
   {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"control character beeps", Plain("ab"), false, {1},
   {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"cursor 0 is taken as 1", Plain("ab").Cursor(0), false, {},
   {"ab", 1, 10, "", kEsc, 0, "ab~~~~~~~~"}},
  {"Up is an exit key of the form", Plain("ab"), false, {keys::kUp},
   {"ab", 1, 10, "", keys::kUp, 0, "ab~~~~~~~~"}},
  {"list entries after the count are ignored", Plain("ab").ExitKeys({1, kEsc, keys::kUp}), false,
   {keys::kUp}, {"ab", 1, 10, "", kEsc, 1, "ab~~~~~~~~"}},
  {"a listed key ends before its own action", Plain("ab").ExitKeys({2, kEsc, kR}), false, {kR},
   {"ab", 1, 10, "", kR, 0, "ab~~~~~~~~"}},
};
// clang-format on

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class EdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCases, LeavesTheFieldAsExpected) {
  const EdgeCase& c = GetParam();
  SimHost host;
  if (c.insert) StartInInsertMode(host);
  editor_test::PressThenEsc(host, c.keys);
  Field field = c.field;
  Edit(host, field);
  EXPECT_EQ(field.text, c.out.text);
  EXPECT_EQ(field.cursor, c.out.cursor);
  EXPECT_EQ(field.scroll, 0);
  EXPECT_EQ(field.max_length, c.out.max_length);
  EXPECT_EQ(field.mask, c.out.mask);
  EXPECT_EQ(field.exit_key, c.out.exit_key);
  EXPECT_EQ(host.BeepCount(), c.out.beeps);
  EXPECT_EQ(WindowText(host, field), Shaded(c.out.window));
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, EdgeCases, ::testing::ValuesIn(kEdgeCases),
                         editor_test::CaseName<EdgeCase>);

TEST(FieldEditor, FirstDrawingUsesTheCallersColoursLaterOnesBrightWhite) {
  SimHost host;
  host.Screen().SetColor(7, 0);
  host.PressWhenIdle(keys::kEsc);
  Field field = Field().Text("ab");
  Edit(host, field);
  EXPECT_EQ(host.Screen().At(5, 20), (Cell{'a', 7, 0}));
  EXPECT_EQ(host.Screen().At(5, 29), (Cell{176, 7, 0}));
  EXPECT_EQ(host.Screen().Foreground(), 15);
  EXPECT_EQ(host.Screen().Background(), 0);

  host.PressWhenIdle({keys::kRight, keys::kEsc});
  Edit(host, field);
  EXPECT_EQ(host.Screen().At(5, 20), (Cell{'a', 15, 0}));
  EXPECT_EQ(host.Screen().At(5, 29), (Cell{176, 15, 0}));
  EXPECT_EQ(host.Screen().At(5, 30), (Cell{' ', 7, 0})) << "nothing is written past the window";
}

TEST(FieldEditor, CursorWaitsVisibleInTheWindowAndReturnsHiddenToTheFieldStart) {
  SimHost host;
  host.PressWhenIdle(keys::kRight);
  Field field = Field().Text("abc");
  EXPECT_THROW(Edit(host, field), SimHost::Stalled);
  const TextScreen& screen = host.Screen();
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 21);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorFirstLine(), 0);
  EXPECT_EQ(screen.CursorLastLine(), 7);

  host.PressWhenIdle(keys::kEsc);
  Edit(host, field);
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 20);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorFirstLine(), 6);
  EXPECT_EQ(screen.CursorLastLine(), 7);
}

TEST(FieldEditor, InsSwitchesTheModeAndTheCursorShapeAtOnce) {
  SimHost host;
  host.PressWhenIdle({'x', keys::kIns});
  Field field = Field().Text("abcd").Width(4);
  EXPECT_THROW(Edit(host, field), SimHost::Stalled);
  EXPECT_EQ(field.text, "xbcd");
  EXPECT_EQ(field.exit_key, keys::kNone) << "Ins is consumed";
  EXPECT_EQ(host.Screen().CursorFirstLine(), 5);
  EXPECT_EQ(host.Screen().CursorLastLine(), 7);

  host.PressWhenIdle({'y', keys::kEsc});
  Edit(host, field);
  EXPECT_EQ(field.text, "xybc") << "the next call starts inserting, as the last one ended";
  EXPECT_EQ(host.BeepCount(), 0u);
}

TEST(FieldEditor, NextVisitStartsInTheModeThePreviousOneEndedIn) {
  SimHost host;
  Field first = Field().Text("abcd").Width(4);
  host.PressWhenIdle({keys::kIns, keys::kEsc});
  Edit(host, first);

  Field second = Field().Text("abcd").Width(4);
  host.PressWhenIdle({'x', keys::kIns, 'y', keys::kEsc});
  Edit(host, second);
  EXPECT_EQ(second.text, "xybc") << "inserted x, then overwrote a with y";

  Field third = Field().Text("abcd").Width(4);
  host.PressWhenIdle({'z', keys::kEsc});
  Edit(host, third);
  EXPECT_EQ(third.text, "zbcd");
}

TEST(FieldEditor, WaitsForTheNextKeyInsteadOfPolling) {
  SimHost host;
  host.PressNow('a');
  host.PressNow('b');
  host.PressWhenIdle({'c', keys::kEsc});
  Field field;
  Edit(host, field);
  EXPECT_EQ(field.text, "abc");
  EXPECT_EQ(host.WaitCount(), 2u) << "keys already waiting are read without a wait";
}

TEST(FieldEditor, AutoAdvanceStoresTheLastCharacterAndLeavesUntidied) {
  SimHost host;
  host.PressWhenIdle({' ', keys::kEsc});
  Field field = Field().Cursor(3).Text("ab").Width(3).AutoAdvance(1);
  Edit(host, field);
  EXPECT_EQ(field.exit_key, keys::kDown);
  EXPECT_EQ(field.text, "ab ") << "no trailing blanks removed";
  EXPECT_EQ(field.cursor, 3);
  EXPECT_EQ(host.BeepCount(), 0u);
  EXPECT_TRUE(host.Screen().CursorVisible());
  EXPECT_EQ(host.Screen().CursorColumn(), 22);
  EXPECT_EQ(host.Screen().CursorFirstLine(), 0);
}

TEST(FieldEditor, AutoAdvanceWindowStillShowsTheOldCharacter) {
  SimHost host;
  host.PressWhenIdle({'2', '3', '4', '5', keys::kEsc});
  Field field = Field().Text("1000").Width(4).Mask("9999").AutoAdvance(1);
  Edit(host, field);
  EXPECT_EQ(field.exit_key, keys::kDown);
  EXPECT_EQ(field.text, "2345");
  EXPECT_EQ(WindowText(host, field), "2340");
  EXPECT_EQ(host.BeepCount(), 0u);
}

TEST(FieldEditor, AutoAdvanceEndsMovesThatRunIntoTheLastPosition) {
  struct Run {
    std::vector<KeyCode> keys;
    std::string text;
  };
  const Run runs[] = {{{keys::kRight, keys::kRight, keys::kRight, keys::kRight}, "abcd"},
                      {{keys::kCtrlRight}, "ab.."}};
  for (const Run& run : runs) {
    SimHost host;
    editor_test::PressThenEsc(host, run.keys);
    Field field = Field().Text(run.text).Width(4).AutoAdvance(-1);
    Edit(host, field);
    EXPECT_EQ(field.exit_key, keys::kDown) << run.text;
    EXPECT_EQ(field.cursor, 4) << run.text;
    EXPECT_EQ(host.BeepCount(), 0u) << run.text;
  }
}

}  // namespace
}  // namespace vardek
