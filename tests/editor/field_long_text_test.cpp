// A stored value can be wider than its field: the editor keeps the cursor within
// MaxLength and leaves the excess alone until an edit cuts it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit_run.hpp"

namespace vardek {
namespace {

using editor_test::Edit;
using editor_test::Field;
using editor_test::StartInInsertMode;
using editor_test::WindowText;

Field WideNumber() {
  return Field().Text("-32768").Width(4).Mask("9999");
}

TEST(LongText, VisitWithoutEditingKeepsTheWholeTextAndShowsItsStart) {
  SimHost host;
  host.PressWhenIdle(keys::kEsc);
  Field field = WideNumber();
  Edit(host, field);
  EXPECT_EQ(field.text, "-32768");
  EXPECT_EQ(field.max_length, 4);
  EXPECT_EQ(WindowText(host, field), "-327");
  EXPECT_EQ(host.Screen().At(field.row, field.column + 4).ch, ' ') << "window is 4 cells";
}

struct LongCase {
  const char* name;
  bool insert;
  std::vector<KeyCode> keys;
  std::string text;
  std::int16_t cursor;
  std::size_t beeps;
  std::string window;
};

const LongCase kLongCases[] = {
    {"End stops on the last position", false, {keys::kEnd}, "-32768", 4, 0, "-327"},
    {"Right cannot pass MaxLength", false, {keys::kEnd, keys::kRight}, "-32768", 4, 1, "-327"},
    {"End on the last position beeps", false, {keys::kEnd, keys::kEnd}, "-32768", 4, 1, "-327"},
    {"Ctrl-Right reaches at most MaxLength",
     false,
     {keys::kCtrlRight, keys::kCtrlRight},
     "-32768",
     4,
     0,
     "-327"},
    {"Ctrl-Right on the last position beeps",
     false,
     {keys::kEnd, keys::kCtrlRight},
     "-32768",
     4,
     1,
     "-327"},
    {"overwrite keeps the excess", false, {keys::kEnd, '1'}, "-32168", 4, 1, "-321"},
    {"insert cuts to MaxLength", true, {keys::kRight, '5'}, "-532", 3, 0, "-532"},
    {"Ctrl-End cuts from the cursor",
     false,
     {keys::kRight, keys::kRight, keys::kCtrlEnd},
     "-3",
     3,
     0,
     "-3\xB0\xB0"},
    {"Del removes under the cursor", false, {keys::kDel}, "32768", 1, 0, "3276"},
    {"Ctrl-Home cuts through the cursor",
     false,
     {keys::kEnd, keys::kCtrlHome},
     "68",
     1,
     0,
     "68\xB0\xB0"},
};

void PrintTo(const LongCase& c, std::ostream* os) {
  *os << c.name;
}

class LongTexts : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongTexts, EditWithinMaxLength) {
  const LongCase& c = GetParam();
  SimHost host;
  if (c.insert) StartInInsertMode(host);
  editor_test::PressThenEsc(host, c.keys);
  Field field = WideNumber();
  Edit(host, field);
  EXPECT_EQ(field.text, c.text);
  EXPECT_EQ(field.cursor, c.cursor);
  EXPECT_EQ(field.scroll, 0);
  EXPECT_EQ(host.BeepCount(), c.beeps);
  EXPECT_EQ(WindowText(host, field), c.window);
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, LongTexts, ::testing::ValuesIn(kLongCases),
                         editor_test::CaseName<LongCase>);

TEST(LongText, DtmfStringLongerThanItsFieldStaysWithinTheMask) {
  SimHost host;
  host.PressWhenIdle({keys::kEnd, keys::kCtrlRight, '#', keys::kRight, keys::kEsc});
  const std::string digits = "0123456789*#ABCD0123";
  Field field = Field().Text(digits).Width(19).Mask(std::string(19, '8'));
  Edit(host, field);
  EXPECT_EQ(field.cursor, 19);
  EXPECT_EQ(field.text, "0123456789*#ABCD01#3");
  EXPECT_EQ(host.BeepCount(), 3u) << "Ctrl-Right, the typed # and Right, all on position 19";
  EXPECT_EQ(WindowText(host, field), "0123456789*#ABCD01#");
}

TEST(LongText, APositionWithoutMaskCharacterRefusesTheKey) {
  // The field's limits are broken on purpose: the cursor starts beyond MaxLength.
  SimHost host;
  host.PressWhenIdle({'1', keys::kEsc});
  Field field = Field().Cursor(4).Text("-32768").Width(4).Scroll(2).Mask("9999");
  Edit(host, field);
  EXPECT_EQ(field.text, "-32768");
  EXPECT_EQ(host.BeepCount(), 1u);
}

}  // namespace
}  // namespace vardek
