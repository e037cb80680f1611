// The field editor under random keys on random fields. At every key it waits for, the
// cursor is inside the window and within MaxLength, the window within MaxLength, the text
// no longer than MaxLength (or the longer text it came with), the window's cells show the
// text, and nothing outside the window has changed; it returns with a key that may end it.

#include <algorithm>
#include <functional>
#include <optional>

#include "editor/field_args.hpp"
#include "fuzz_support.hpp"
#include "host/sim/sim_host.hpp"

namespace vardek::fuzz {
namespace {

constexpr std::uint8_t kShade = 176;

using editor_test::Field;

// Calls back at every wait of the editor: each wait is for one key.
class WatchedHost : public SimHost {
 public:
  std::function<void()> on_wait;
  void WaitUntil(std::optional<Instant> deadline, const std::function<bool()>& ready) override {
    on_wait();
    SimHost::WaitUntil(deadline, ready);
  }
};

constexpr KeyCode kEditingKeys[] = {
    keys::kLeft,     keys::kRight,     keys::kHome,     keys::kEnd,       keys::kIns,
    keys::kDel,      keys::kBackspace, keys::kCtrlLeft, keys::kCtrlRight, keys::kCtrlHome,
    keys::kCtrlEnd,  keys::kEnter,     keys::kEsc,      keys::kUp,        keys::kDown,
    keys::kPgUp,     keys::kPgDn,      keys::kF1,       keys::kF5,        keys::kTab,
    keys::kCtrlPgUp, keys::kF10,       keys::kNone};
constexpr std::string_view kCharacters = "0123456789 .-*#ABCDabcdz'():/\\\x82\xe9";
constexpr std::string_view kMaskCharacters = "9#8Aa*?x";

char AnyCharacter(FuzzInput& input) {
  return kCharacters[static_cast<std::size_t>(input.Range(0, kCharacters.size() - 1))];
}

KeyCode AnyKey(FuzzInput& input) {
  switch (input.Range(0, 3)) {
    case 0:
    case 1:
      return kEditingKeys[input.Range(0, std::size(kEditingKeys) - 1)];
    case 2:
      return static_cast<unsigned char>(AnyCharacter(input));
    default:
      return static_cast<KeyCode>(input.Range(-140, 255));
  }
}

// Any field: the entry brings it onto the screen.
Field AnyField(FuzzInput& input) {
  Field f;
  f.width = static_cast<std::int16_t>(input.Range(-3, 40));
  f.max_length = static_cast<std::int16_t>(input.Range(-3, 45));
  f.scroll = static_cast<std::int16_t>(input.Range(-3, 50));
  f.cursor = static_cast<std::int16_t>(input.Range(-3, 45));
  f.row = static_cast<std::int16_t>(input.Range(-2, TextScreen::kRows + 2));
  f.column = static_cast<std::int16_t>(input.Range(-2, TextScreen::kColumns + 5));
  const int reach = std::max<int>({f.max_length, f.width, 0});
  const int length = input.Range(0, reach + 5);
  for (int i = 0; i < length; ++i) f.text.push_back(AnyCharacter(input));
  if (input.Bool()) {
    const int mask_length = input.Range(0, reach + 2);
    for (int i = 0; i < mask_length; ++i) {
      f.mask.push_back(kMaskCharacters[static_cast<std::size_t>(input.Range(0, 7))]);
    }
  }
  if (input.Range(0, 3) == 0) f.punctuation = input.Bytes(input.Range(0, 4));
  if (input.Range(0, 3) == 0) {
    f.exit_keys.assign(1, static_cast<KeyCode>(input.Range(-1, 8)));
    const int listed = input.Range(0, 6);
    for (int i = 0; i < listed; ++i) f.exit_keys.push_back(AnyKey(input));
  }
  f.auto_advance = static_cast<std::int16_t>(input.Bool() ? -1 : 0);
  return f;
}

bool EndsEdit(const Field& f, KeyCode key) {
  const auto count = static_cast<std::size_t>(
      std::clamp<int>(f.exit_keys[0], 0, static_cast<int>(f.exit_keys.size()) - 1));
  for (std::size_t i = 1; i <= count; ++i) {
    if (f.exit_keys[i] == key) return true;
  }
  return key == keys::kEnter || (key <= keys::kF1 && key >= keys::kF5) ||
         (key == keys::kDown && f.auto_advance != 0);
}

// `drawn`: the window shows the latest text (not so after an AutoAdvance exit, which
// draws nothing). `all_rows`: every row is compared with the screen before the call, not
// only the field's; a stray write elsewhere stays there and shows at the end.
void CheckWindow(const Field& f, const TextScreen& screen, const TextScreen& before,
                 std::size_t longest_text, int furthest_reach, bool drawn, bool all_rows) {
  Require(f.row >= 1 && f.row <= TextScreen::kRows && f.column >= 1 &&
              f.column + f.width - 1 <= TextScreen::kColumns,
          "the window is not on the screen");
  Require(f.cursor >= 1 && f.cursor <= f.width, "the cursor left the window");
  Require(f.scroll >= 0 && f.scroll + f.width <= furthest_reach,
          "the window went further past MaxLength than it came");
  Require(f.text.size() <= std::max<std::size_t>(longest_text, f.max_length),
          "the text grew past MaxLength");
  for (int row = all_rows ? 1 : f.row; row <= (all_rows ? TextScreen::kRows : f.row); ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const int cell = column - f.column;
      if (row != f.row || cell < 0 || cell >= f.width) {
        Require(screen.At(row, column) == before.At(row, column),
                "a cell outside the window changed");
        continue;
      }
      if (!drawn) continue;
      const auto index = static_cast<std::size_t>(f.scroll + cell);
      const std::uint8_t shown = screen.At(row, column).ch;
      const bool matches = index < f.text.size()
                               ? shown == static_cast<unsigned char>(f.text[index])
                               : shown == kShade || shown == ' ';
      Require(matches, "a window cell does not show the text");
    }
  }
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  FuzzInput input(data, size);
  Field f = AnyField(input);
  const std::size_t longest_text = f.text.size();
  WatchedHost host;
  if (input.Bool()) {
    host.Keys().Press(keys::kIns);
    host.Keys().ReadKey();
  }
  // Something on every row, so that a stray write shows.
  TextScreen& screen = host.Screen();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    screen.Locate(row, 1);
    screen.Print(std::string(row == TextScreen::kRows ? 79 : 80, static_cast<char>('a' + row)));
  }
  const TextScreen before = screen;
  while (!input.Empty()) host.PressWhenIdle(AnyKey(input));

  // How far past MaxLength the window may lie: as far as it came, once the entry has
  // brought it onto the screen (the first wait).
  std::optional<int> furthest_reach;
  host.on_wait = [&] {
    if (!furthest_reach) furthest_reach = std::max<int>(f.max_length, f.scroll + f.width);
    CheckWindow(f, host.Screen(), before, longest_text, *furthest_reach, true, false);
    Require(host.Screen().CursorVisible(), "the cursor is hidden while the editor waits");
    Require(host.Screen().CursorRow() == f.row &&
                host.Screen().CursorColumn() == f.column + f.cursor - 1,
            "the cursor is not on its window cell");
  };
  try {
    editor_test::Edit(host, f);
  } catch (const SimHost::Stalled&) {
    return 0;  // every key taken, the editor waiting for more
  }
  Require(EndsEdit(f, f.exit_key), "the editor ended on a key that does not end it");
  const TextScreen& after = host.Screen();
  if (furthest_reach) {
    CheckWindow(f, after, before, longest_text, *furthest_reach, !after.CursorVisible(), true);
  }
  if (after.CursorVisible()) {
    // Only an AutoAdvance exit leaves everything as it stands.
    Require(f.exit_key == keys::kDown && f.auto_advance != 0,
            "the editor returned with the cursor shown");
  } else {
    Require(after.CursorRow() == f.row && after.CursorColumn() == f.column &&
                after.CursorFirstLine() == 6 && after.CursorLastLine() == 7,
            "the cursor is not left at the field's start with scan lines 6 to 7");
    Require(f.text.empty() || f.text.back() != ' ', "the text kept trailing blanks");
  }
  return 0;
}
