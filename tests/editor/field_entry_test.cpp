// Entries at the edges of what the editor takes: whatever the caller hands over, the
// editor brings it onto the screen at entry, and no key then carries the cursor out of
// the window, further past MaxLength than it came, or indexes outside the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "edit_run.hpp"

namespace vardek {
namespace {

using editor_test::Edit;
using editor_test::Field;

// The simulated host that checks the field's limits every time the editor waits for a
// key, which it does after every key it has acted on.
class CheckingHost : public SimHost {
 public:
  std::function<void()> check;

  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override {
    if (check) check();
    SimHost::WaitUntil(deadline, ready);
  }
};

// The limits every key must keep, given the furthest position and the longest text the
// field had after its entry.
void ExpectWithinLimits(SimHost& host, const Field& f, int furthest, std::size_t longest) {
  ASSERT_GE(f.width, 1);
  ASSERT_LE(f.column + f.width - 1, TextScreen::kColumns) << "the window lies on its row";
  ASSERT_GE(f.cursor, 1) << "cursor left the window on the left";
  ASSERT_LE(f.cursor, f.width) << "cursor left the window on the right";
  ASSERT_GE(f.scroll, 0);
  ASSERT_LE(f.cursor + f.scroll, std::max(furthest, static_cast<int>(f.max_length)));
  ASSERT_LE(f.text.size(), std::max(longest, static_cast<std::size_t>(f.max_length)));
  ASSERT_EQ(host.Screen().CursorRow(), f.row);
  ASSERT_EQ(host.Screen().CursorColumn(), f.column + f.cursor - 1);
}

// Runs `keys` on `entry`, checking the limits at every key; the field as left.
Field EditChecked(const Field& entry, const std::vector<KeyCode>& keys_to_press,
                  std::size_t* beeps = nullptr) {
  CheckingHost host;
  Field field = entry;
  int furthest = 0;
  std::size_t longest = 0;
  bool entered = false;
  host.check = [&] {
    if (!entered) {
      // The first wait follows the entry: what it left is the field's starting point.
      entered = true;
      furthest = field.cursor + field.scroll;
      longest = field.text.size();
    }
    ExpectWithinLimits(host, field, furthest, longest);
  };
  editor_test::PressThenEsc(host, keys_to_press);
  EXPECT_NO_THROW(Edit(host, field));
  if (beeps != nullptr) *beeps = host.BeepCount();
  return field;
}

// A field of the form's values at `row`, `column`.
Field Placed(std::int16_t row, std::int16_t column) {
  Field field;
  field.row = row;
  field.column = column;
  return field;
}

struct EntryCase {
  const char* name;
  Field field;
};

const EntryCase kEntries[] = {
    {"no window", Field().Text("ab").Width(0)},
    {"negative window", Field().Text("ab").Width(-5).MaxLength(-3)},
    {"one cell scrolled past MaxLength", Field().Width(1).MaxLength(1).Cursor(1).Scroll(1)},
    {"one cell scrolled far past the text", Field().Text("a b").Width(1).MaxLength(3).Scroll(40)},
    {"scrolled past MaxLength", Field().Text("abc def").Width(4).Cursor(2).Scroll(9)},
    {"cursor beyond the window", Field().Text("abc").Width(4).Cursor(30)},
    {"negative cursor and scroll", Field().Text("abc").Width(4).Cursor(-2).Scroll(-7)},
    {"window past the end of the row", Placed(5, 70).Text("abcdefgh").Width(30).Cursor(12)},
    {"column beyond the row", Placed(5, 95).Text("ab").Width(5)},
    {"column before the row", Placed(5, -4).Text("ab").Width(5).Cursor(3)},
    {"largest values",
     Placed(30, 20).Text("xyz").Width(32767).MaxLength(32767).Cursor(32767).Scroll(32767)},
    {"long text scrolled past it", Field().Text(std::string(40, 'q')).Width(3).Scroll(50)},
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

// The keys of the editor, and a character to type.
const std::vector<KeyCode> kEditingKeys = {
    'x',          keys::kBackspace, keys::kDel,       keys::kHome,     keys::kEnd,     keys::kLeft,
    keys::kRight, keys::kCtrlLeft,  keys::kCtrlRight, keys::kCtrlHome, keys::kCtrlEnd, keys::kIns,
    keys::kF6,
};

class EntryLimits : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryLimits, EverySequenceOfTwoKeysKeepsTheLimits) {
  const Field entry = GetParam().field;
  for (const KeyCode first : kEditingKeys) {
    for (const KeyCode second : kEditingKeys) {
      SCOPED_TRACE(::testing::Message() << "keys " << first << ", " << second);
      EditChecked(entry, {first, second});
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST_P(EntryLimits, LongRunsOfEachKeyKeepTheLimits) {
  const Field entry = GetParam().field;
  for (const KeyCode key : kEditingKeys) {
    SCOPED_TRACE(::testing::Message() << "key " << key);
    EditChecked(entry, std::vector<KeyCode>(45, key));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(FieldEditor, EntryLimits, ::testing::ValuesIn(kEntries),
                         editor_test::CaseName<EntryCase>);

TEST(FieldEntry, AWindowOfNoCellsIsOneCell) {
  std::size_t beeps = 0;
  const Field field = EditChecked(Field().Width(0), {'a', 'b', keys::kCtrlRight}, &beeps);
  EXPECT_EQ(field.width, 1);
  EXPECT_EQ(field.max_length, 1);
  EXPECT_EQ(field.text, "b");
  EXPECT_EQ(field.cursor, 1);
  EXPECT_EQ(beeps, 3u) << "both characters land on the last position, Ctrl-Right there";
}

TEST(FieldEntry, RightFromBeyondMaxLengthComesBackOnePositionAtATime) {
  std::size_t beeps = 0;
  const Field entry = Field().Width(1).MaxLength(1).Cursor(1).Scroll(2);
  const Field field = EditChecked(entry, {keys::kRight, keys::kRight, keys::kRight}, &beeps);
  EXPECT_EQ(field.cursor, 1);
  EXPECT_EQ(field.scroll, 0);
  EXPECT_EQ(beeps, 3u);
}

TEST(FieldEntry, RightOnMaxLengthShortOfTheLastCellBeeps) {
  std::size_t beeps = 0;
  const Field entry = Field().Text("abc").Width(10).MaxLength(30).Cursor(5).Scroll(25);
  const Field field = EditChecked(entry, {keys::kRight}, &beeps);
  EXPECT_EQ(field.cursor, 5);
  EXPECT_EQ(field.scroll, 25);
  EXPECT_EQ(beeps, 1u);
}

TEST(FieldEntry, NothingIsTypedBeyondMaxLength) {
  std::size_t beeps = 0;
  const Field entry = Field().Text("ab").Width(2).Cursor(2).Scroll(3);
  const Field field = EditChecked(entry, {'x'}, &beeps);
  EXPECT_EQ(field.text, "ab");
  EXPECT_EQ(beeps, 1u);
}

TEST(FieldEntry, TheWindowIsBroughtOntoItsRow) {
  SimHost host;
  host.PressWhenIdle(keys::kEsc);
  Field field = Placed(0, 75).Text("abcdefgh").Width(30).Cursor(25);
  Edit(host, field);
  EXPECT_EQ(field.row, 1);
  EXPECT_EQ(field.width, 6) << "columns 75 to 80";
  EXPECT_EQ(field.max_length, 6);
  EXPECT_EQ(field.cursor, 6);
  EXPECT_EQ(host.Screen().RowText(1).substr(74), "abcdef");
}

TEST(FieldEntry, ANegativeCursorAndScrollStartAtTheFirstPosition) {
  const Field field = EditChecked(Field().Text("abc").Cursor(-3).Scroll(-2), {'x'});
  EXPECT_EQ(field.text, "xbc");
  EXPECT_EQ(field.cursor, 2);
  EXPECT_EQ(field.scroll, 0);
}

}  // namespace
}  // namespace vardek
