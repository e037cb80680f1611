#include "editor/field_mask.hpp"

#include <gtest/gtest.h>

#include <string>

#include "edit_run.hpp"

namespace vardek {
namespace {

using editor_test::Edit;
using editor_test::Field;

struct MaskCase {
  char mask;
  KeyCode key;
  KeyCode stored;  // 0: refused
};

const MaskCase kMaskCases[] = {
    {'9', '0', '0'},   {'9', '9', '9'}, {'9', '/', 0},   {'9', ':', 0},   {'9', 'a', 0},
    {'#', '7', '7'},   {'#', 'A', 'A'}, {'#', 'd', 'D'}, {'#', 'D', 'D'}, {'#', 'e', 0},
    {'#', '@', 0},     {'#', '#', 0},   {'#', '*', 0},   {'8', 'a', 'A'}, {'8', 'C', 'C'},
    {'8', '#', '#'},   {'8', '*', '*'}, {'8', '3', '3'}, {'8', 'E', 0},   {'8', ' ', 0},
    {'A', 'b', 'B'},   {'A', 'D', 'D'}, {'A', 'e', 0},   {'A', '1', 0},   {'a', 'Q', 'q'},
    {'a', 'z', 'z'},   {'a', 'A', 'a'}, {'a', '[', 0},   {'a', '`', 0},   {'a', '1', 0},
    {'*', '\'', '\''}, {'*', '-', '-'}, {'*', '.', '.'}, {'*', '*', '*'}, {'*', 'Z', 'Z'},
    {'*', 'e', 'e'},   {'*', '5', 0},   {'*', ' ', 0},   {'*', 130, 0},   {'?', 'x', 'x'},
    {'?', ' ', ' '},   {'?', 9, 9},     {'?', 130, 130}, {'X', 'X', 0},   {' ', ' ', 0},
    {'0', '0', 0},
};

TEST(CheckMask, AdmitsAndConvertsByTheMaskCharacter) {
  for (const MaskCase& c : kMaskCases) {
    EXPECT_EQ(CheckMask(c.mask, c.key), c.stored)
        << "mask '" << c.mask << "' key " << static_cast<int>(c.key);
  }
}

TEST(FieldMask, AcceptedKeysAreStoredConvertedAndRefusedOnesBeep) {
  for (const MaskCase& c : kMaskCases) {
    if (c.key < 32) continue;  // control characters are never typed
    SimHost host;
    host.PressWhenIdle({c.key, keys::kEsc});
    Field field = Field().Width(4).Mask(std::string(4, c.mask));
    Edit(host, field);
    std::string expected;  // a typed blank is trimmed at the next drawing
    if (c.stored != 0 && c.stored != ' ') expected.push_back(static_cast<char>(c.stored));
    EXPECT_EQ(field.text, expected) << "mask '" << c.mask << "' key " << static_cast<int>(c.key);
    EXPECT_EQ(host.BeepCount(), c.stored == 0 ? 1u : 0u)
        << "mask '" << c.mask << "' key " << static_cast<int>(c.key);
  }
}

TEST(FieldMask, TabBeepsExactlyOnceUnderAnyMask) {
  for (const std::string mask : {"", "9999", "8888", "????", "****", "aaaa"}) {
    SimHost host;
    host.PressWhenIdle({keys::kTab, keys::kEsc});
    Field field = Field().Text("12").Width(4).Mask(mask);
    Edit(host, field);
    EXPECT_EQ(host.BeepCount(), 1u) << "mask '" << mask << "'";
    EXPECT_EQ(field.text, "12");
    EXPECT_EQ(field.cursor, 1);
  }
}

TEST(FieldMask, EditingKeysNeverMeetTheMask) {
  SimHost host;
  host.PressWhenIdle({keys::kRight, keys::kBackspace, keys::kDel, keys::kEnter});
  Field field = Field().Text("1234").Width(4).Mask("XXXX");
  Edit(host, field);
  EXPECT_EQ(field.text, "34");
  EXPECT_EQ(field.exit_key, keys::kEnter);
  EXPECT_EQ(host.BeepCount(), 0u);
}

TEST(FieldMask, EmptyMaskAdmitsEveryKeyAndStaysEmpty) {
  SimHost host;
  host.PressWhenIdle({'#', 'x', '%', 130, keys::kEsc});
  Field field = Field().Width(4);
  Edit(host, field);
  EXPECT_EQ(field.text, "#x%\x82");
  EXPECT_EQ(field.mask, "");
}

TEST(FieldMask, EachPositionUsesItsOwnMaskCharacter) {
  SimHost host;
  host.PressWhenIdle({'a', '1', 'a', keys::kEsc});
  Field field = Field().Width(4).Mask("a9a");
  Edit(host, field);
  EXPECT_EQ(field.text, "a1a");
  EXPECT_EQ(field.mask, "a9a?");
}

}  // namespace
}  // namespace vardek
