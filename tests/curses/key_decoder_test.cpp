#include "host/curses/key_decoder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <vector>

#include "curses/terminfo_key_names.hpp"

namespace vardek {
namespace {

using namespace keys;

TEST(KeyCharacters, TypedCharactersBecomeKeyCodes) {
  const std::pair<char32_t, std::optional<KeyCode>> cases[] = {
      {U'\r', kEnter},
      {U'\n', kEnter},
      {U'\b', kBackspace},
      {0x7F, kBackspace},
      {U'\t', kTab},
      {U'a', 'a'},
      {U'Z', 'Z'},
      {U'#', '#'},
      {0x01, 1},
      {U'\u00E9', 130},
      {U'\u00E0', 133},
      {U'\u00F9', 151},
      {U'\u00A3', 156},
      {U'\0', std::nullopt},
      {U'\u20AC', std::nullopt},
      {U'\u263A', std::nullopt},  // the PC's glyph for 1 is not a way to type Ctrl-A
  };
  for (const auto& [character, key] : cases) {
    EXPECT_EQ(KeyForCharacter(character), key) << static_cast<std::uint32_t>(character);
  }
}

TEST(KeyCharacters, CtrlTurnsTheMovementKeysIntoTheirCtrlForms) {
  EXPECT_EQ(WithCtrl(kLeft), kCtrlLeft);
  EXPECT_EQ(WithCtrl(kRight), kCtrlRight);
  EXPECT_EQ(WithCtrl(kHome), kCtrlHome);
  EXPECT_EQ(WithCtrl(kEnd), kCtrlEnd);
  EXPECT_EQ(WithCtrl(kPgUp), kCtrlPgUp);
  EXPECT_EQ(WithCtrl(kPgDn), kCtrlPgDn);
  EXPECT_EQ(WithCtrl(kUp), kUp);
  EXPECT_EQ(WithCtrl('a'), 'a');
}

// A terminal library in miniature: what the description has, which sequences it
// already knows under which numbers, and what gets defined.
class FakeCatalogue : public KeyCatalogue {
 public:
  std::map<std::string, std::string> capabilities;
  std::map<std::string, int> known;
  std::set<std::string> conflicting;
  std::set<int> used;
  std::map<std::string, int> defined;

  std::optional<std::string> Capability(std::string_view name) override {
    const auto found = capabilities.find(std::string(name));
    if (found == capabilities.end()) return std::nullopt;
    return found->second;
  }
  int CodeOf(const std::string& bytes) override {
    if (conflicting.contains(bytes)) return -1;
    if (const auto found = known.find(bytes); found != known.end()) return found->second;
    if (const auto found = defined.find(bytes); found != defined.end()) return found->second;
    return 0;
  }
  bool Define(const std::string& bytes, int code) override {
    defined[bytes] = code;
    used.insert(code);
    return true;
  }
  bool InUse(int code) override { return used.contains(code); }

  // An xterm-like description: cursor keys in application mode, Ctrl-Left described.
  void DescribeXterm() {
    capabilities = {{"kcub1", "\033OD"}, {"kcuf1", "\033OC"}, {"khome", "\033OH"},
                    {"kbs", "\177"},     {"kf1", "\033OP"},   {"kLFT5", "\033[1;5D"}};
    known = {{"\033OD", 260}, {"\033OC", 261}, {"\033OH", 262},
             {"\177", 263},   {"\033OP", 265}, {"\033[1;5D", 550}};
    used = {260, 261, 262, 263, 265, 550};
  }
};

constexpr int kFirstPrivate = 1000;

// The PC key that a terminal's bytes come to as the library reports them.
std::optional<KeyCode> KeyFor(FakeCatalogue& terminal, const KeyTable& table, const char* bytes) {
  return table.Find(terminal.CodeOf(bytes));
}

struct SequenceCase {
  const char* bytes;
  KeyCode key;
};

// What the terminals in use send, and the PC key each one is.
constexpr SequenceCase kSequenceCases[] = {
    {"\033[A", kUp},          {"\033OA", kUp},          {"\033[B", kDown},
    {"\033OD", kLeft},        {"\033[C", kRight},       {"\033[1~", kHome},
    {"\033[H", kHome},        {"\033OH", kHome},        {"\033[7~", kHome},
    {"\033[4~", kEnd},        {"\033[F", kEnd},         {"\033OF", kEnd},
    {"\033[8~", kEnd},        {"\033[2~", kIns},        {"\033[3~", kDel},
    {"\033[5~", kPgUp},       {"\033[6~", kPgDn},       {"\033OP", kF1},
    {"\033OS", kF4},          {"\033[11~", kF1},        {"\033[14~", kF4},
    {"\033[[A", kF1},         {"\033[[E", kF5},         {"\033[15~", kF5},
    {"\033[17~", kF6},        {"\033[21~", kF10},       {"\033[23~", kF11},
    {"\033[24~", kF12},       {"\033[1;5D", kCtrlLeft}, {"\033[1;5C", kCtrlRight},
    {"\033[1;5H", kCtrlHome}, {"\033[1;5F", kCtrlEnd},  {"\033[5;5~", kCtrlPgUp},
    {"\033[6;5~", kCtrlPgDn}, {"\033Od", kCtrlLeft},    {"\033Oc", kCtrlRight},
    {"\033[7^", kCtrlHome},   {"\033[8^", kCtrlEnd},    {"\033O5D", kCtrlLeft},
};

// The keypad in application mode types what its keys show.
constexpr SequenceCase kKeypadCases[] = {
    {"\033Oj", '*'},    {"\033Ok", '+'}, {"\033Om", '-'}, {"\033Oo", '/'},
    {"\033OM", kEnter}, {"\033On", '.'}, {"\033Op", '0'}, {"\033Ot", '4'},
    {"\033Oy", '9'},    {"\033Ol", ','}, {"\033OX", '='},
};

void ExpectKeys(FakeCatalogue& terminal, const KeyTable& table,
                std::span<const SequenceCase> cases) {
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(KeyFor(terminal, table, c.bytes), c.key) << &c.bytes[1];
  }
}

TEST(KeyTable, CommonTerminalSequencesAreTheirPcKeysWhereTheDescriptionHasNone) {
  FakeCatalogue terminal;
  const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);
  ExpectKeys(terminal, table, kSequenceCases);
  ExpectKeys(terminal, table, kKeypadCases);
  EXPECT_FALSE(terminal.defined.contains("\033[1;2D"));  // Shift-Left: no PC code used
  for (const auto& [bytes, number] : terminal.defined) {
    EXPECT_GE(bytes.size(), 3u) << &bytes[1];
    EXPECT_EQ(bytes.front(), '\033');
  }
}

TEST(KeyTable, TerminfoKeyNamesAreTheirPcKeys) {
  std::vector<std::pair<const char*, KeyCode>> cases(std::begin(test_keys::kUsedKeys),
                                                     std::end(test_keys::kUsedKeys));
  cases.insert(cases.end(), std::begin(test_keys::kKeypadCorners),
               std::end(test_keys::kKeypadCorners));
  // A description with every one of them, and Shift-F1, each under bytes of its own
  // that no common sequence shares.
  FakeCatalogue terminal;
  int number = 300;
  for (const auto& [name, key] : cases) {
    terminal.capabilities[name] = std::string("\033[=") + name;
    terminal.known[std::string("\033[=") + name] = number++;
  }
  terminal.capabilities["kf13"] = "\033[=kf13";
  terminal.known["\033[=kf13"] = number;
  const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);
  for (const auto& [name, key] : cases) {
    EXPECT_EQ(KeyFor(terminal, table, terminal.capabilities[name].c_str()), key) << name;
  }
  EXPECT_EQ(table.Find(number), std::nullopt);  // kf13, Shift-F1 on xterm
}

TEST(KeyTable, TheTerminalsOwnDescriptionComesFirst) {
  FakeCatalogue terminal;
  terminal.DescribeXterm();
  const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);
  EXPECT_EQ(table.Find(260), kLeft);
  EXPECT_EQ(table.Find(262), kHome);
  EXPECT_EQ(table.Find(263), kBackspace);
  EXPECT_EQ(table.Find(265), kF1);
  EXPECT_EQ(table.Find(550), kCtrlLeft);
  EXPECT_EQ(table.Find(999), std::nullopt);
  EXPECT_FALSE(terminal.defined.contains("\033OD"));
  EXPECT_FALSE(terminal.defined.contains("\033[1;5D"));
}

TEST(KeyTable, MissingSequencesOfADescribedKeyShareItsNumber) {
  FakeCatalogue terminal;
  terminal.DescribeXterm();
  KeyTable::Learn(terminal, kFirstPrivate);
  EXPECT_EQ(terminal.defined.at("\033[D"), 260);  // Left in normal cursor mode
  EXPECT_EQ(terminal.defined.at("\033[H"), 262);
  EXPECT_EQ(terminal.defined.at("\033[1~"), 262);
  EXPECT_EQ(terminal.defined.at("\033Od"), 550);  // rxvt's Ctrl-Left
}

TEST(KeyTable, KeysTheDescriptionLacksGetFreeNumbersOfTheirOwn) {
  FakeCatalogue terminal;
  terminal.DescribeXterm();
  terminal.used.insert(kFirstPrivate);  // taken by the library already
  const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);

  // Ctrl-Right is not described: all its sequences get one number, not used before.
  const int ctrl_right = terminal.defined.at("\033[1;5C");
  EXPECT_GT(ctrl_right, kFirstPrivate);
  EXPECT_EQ(terminal.defined.at("\033Oc"), ctrl_right);
  EXPECT_EQ(terminal.defined.at("\033O5C"), ctrl_right);
  EXPECT_EQ(table.Find(ctrl_right), kCtrlRight);

  // No number serves two keys.
  ExpectKeys(terminal, table, kSequenceCases);
  ExpectKeys(terminal, table, kKeypadCases);
}

// PuTTY in application cursor mode (which the program switches on through smkx) sends
// the normal-mode arrows for Ctrl-Left and Ctrl-Right.
TEST(KeyTable, NormalModeArrowsAreCtrlArrowsWhileTheCursorKeysRunInApplicationMode) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> extra_capabilities;
    KeyCode left;
    KeyCode right;
  };
  const Case cases[] = {
      {"application mode", {{"smkx", "\033[?1h\033="}}, kCtrlLeft, kCtrlRight},
      {"keypad only, cursor keys in normal mode", {{"smkx", "\033="}}, kLeft, kRight},
      {"no smkx", {}, kLeft, kRight},
  };
  for (const Case& c : cases) {
    FakeCatalogue terminal;
    terminal.DescribeXterm();
    terminal.capabilities.insert(c.extra_capabilities.begin(), c.extra_capabilities.end());
    const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);
    EXPECT_EQ(table.Find(terminal.defined.at("\033[D")), c.left) << c.name;
    EXPECT_EQ(table.Find(terminal.defined.at("\033[C")), c.right) << c.name;
    EXPECT_EQ(table.Find(terminal.CodeOf("\033OD")), kLeft) << c.name;
  }

  // TERM=putty describes those bytes as Shift-Left; PuTTY sends them for Ctrl-Left.
  FakeCatalogue putty;
  putty.DescribeXterm();
  putty.capabilities["smkx"] = "\033[?1h\033=";
  putty.known["\033[D"] = 393;
  putty.used.insert(393);
  EXPECT_EQ(KeyTable::Learn(putty, kFirstPrivate).Find(393), kCtrlLeft);
}

TEST(KeyTable, SequencesThatWouldShadowLongerOnesAreLeftAlone) {
  FakeCatalogue terminal;
  terminal.DescribeXterm();
  terminal.conflicting = {"\033[1~", "\033[5D"};
  KeyTable::Learn(terminal, kFirstPrivate);
  EXPECT_FALSE(terminal.defined.contains("\033[1~"));
  EXPECT_FALSE(terminal.defined.contains("\033[5D"));
  EXPECT_TRUE(terminal.defined.contains("\033[4~"));
}

TEST(KeyTable, ASequenceTheLibraryKnowsUnderAnotherNameIsNotRedefined) {
  FakeCatalogue terminal;
  terminal.DescribeXterm();
  terminal.known["\033[4~"] = 360;  // e.g. VT220 Select, not among the capabilities read
  const KeyTable table = KeyTable::Learn(terminal, kFirstPrivate);
  EXPECT_FALSE(terminal.defined.contains("\033[4~"));
  EXPECT_EQ(table.Find(360), kEnd);
}

// xterm and rxvt describe keypad 7, 9, 1, 3 in application mode as the keypad's corners
// ka1, ka3, kc1, kc3 (Home, PgUp, End, PgDn with NumLock off); PuTTY and vt100 name keypad 1,
// 3, 0 and "." so. The keys type what they show.
TEST(KeyTable, KeypadKeysInApplicationModeTypeWhatTheyShow) {
  struct Case {
    const char* capability;
    const char* bytes;
    KeyCode key;
  };
  const Case cases[] = {
      {"ka1", "\033Ow", '7'}, {"ka3", "\033Oy", '9'},     {"kc1", "\033Oq", '1'},
      {"kc3", "\033Os", '3'}, {"kent", "\033OM", kEnter},
  };
  FakeCatalogue xterm;
  int number = 300;
  for (const Case& c : cases) {
    xterm.capabilities[c.capability] = c.bytes;
    xterm.known[c.bytes] = number;
    xterm.used.insert(number++);
  }
  const KeyTable table = KeyTable::Learn(xterm, kFirstPrivate);
  for (const Case& c : cases) EXPECT_EQ(KeyFor(xterm, table, c.bytes), c.key) << c.capability;
  EXPECT_EQ(KeyFor(xterm, table, "\033Oj"), '*');  // no capability: defined

  FakeCatalogue putty;
  putty.capabilities = {{"kc1", "\033Op"}, {"kc3", "\033On"}};
  putty.known = {{"\033Op", 300}, {"\033On", 301}};
  putty.used = {300, 301};
  const KeyTable putty_table = KeyTable::Learn(putty, kFirstPrivate);
  EXPECT_EQ(putty_table.Find(300), '0');
  EXPECT_EQ(putty_table.Find(301), '.');
}

TEST(KeyTable, KeypadCornersOtherThanTheApplicationKeypadsCodesStayPageKeys) {
  // st describes its keypad corners as the editing keys' own sequences.
  FakeCatalogue st;
  st.capabilities = {{"ka1", "\033[1~"}, {"kc3", "\033[6~"}};
  st.known = {{"\033[1~", 300}, {"\033[6~", 301}};
  st.used = {300, 301};
  const KeyTable table = KeyTable::Learn(st, kFirstPrivate);
  EXPECT_EQ(table.Find(300), kHome);
  EXPECT_EQ(table.Find(301), kPgDn);
}

// vt100 describes its F5 to F10 with the keypad's application codes for 4, 5, 6, ",", 7
// and 8, and F0, which no PC has, with keypad 9's.
TEST(KeyTable, AKeyTheDescriptionGivesTheKeypadsBytesIsThatKey) {
  FakeCatalogue vt100;
  vt100.capabilities = {
      {"kf5", "\033Ot"}, {"kf10", "\033Ox"}, {"kf0", "\033Oy"}, {"ka1", "\033Oq"}};
  vt100.known = {{"\033Ot", 300}, {"\033Ox", 301}, {"\033Oy", 302}, {"\033Oq", 303}};
  vt100.used = {300, 301, 302, 303};
  const KeyTable table = KeyTable::Learn(vt100, kFirstPrivate);
  EXPECT_EQ(table.Find(300), kF5);
  EXPECT_EQ(table.Find(301), kF10);
  EXPECT_EQ(table.Find(302), '9');
  EXPECT_EQ(table.Find(303), '1');
  EXPECT_EQ(KeyFor(vt100, table, "\033Ou"), '5');
}

// vt100 has no khome: its ka1, which is keypad 1, must not lend its number to Home.
TEST(KeyTable, ANumberTakenByTheKeypadServesNoOtherKey) {
  FakeCatalogue vt100;
  vt100.capabilities = {{"ka1", "\033Oq"}};
  vt100.known = {{"\033Oq", 300}};
  vt100.used = {300};
  const KeyTable table = KeyTable::Learn(vt100, kFirstPrivate);
  EXPECT_EQ(table.Find(300), '1');
  EXPECT_EQ(KeyFor(vt100, table, "\033[H"), kHome);
  EXPECT_EQ(KeyFor(vt100, table, "\033[1~"), kHome);
}

// Bursts of input as the library hands them over.
TerminalInput Char(char32_t character) {
  return {TerminalInput::Kind::kCharacter, static_cast<std::int32_t>(character), false};
}
TerminalInput Key(int code, bool ctrl = false) {
  return {TerminalInput::Kind::kKey, code, ctrl};
}
TerminalInput Undecoded(unsigned char byte) {
  return {TerminalInput::Kind::kUndecoded, byte, false};
}

std::vector<TerminalInput> Chars(std::u32string_view text) {
  std::vector<TerminalInput> burst;
  for (char32_t c : text) burst.push_back(Char(c));
  return burst;
}

class DecodeInputTest : public testing::Test {
 protected:
  DecodeInputTest() {
    terminal_.DescribeXterm();
    table_ = KeyTable::Learn(terminal_, kFirstPrivate);
  }
  std::vector<KeyCode> Decode(const std::vector<TerminalInput>& burst) const {
    return DecodeInput(burst, table_);
  }

  FakeCatalogue terminal_;
  KeyTable table_;
};

TEST_F(DecodeInputTest, CharactersAndKeysInOrder) {
  EXPECT_EQ(Decode({Char(U'a'), Key(260), Char(U'\r'), Char(0x7F), Char(U'\u00E8'), Key(550)}),
            (std::vector<KeyCode>{'a', kLeft, kEnter, kBackspace, 138, kCtrlLeft}));
}

TEST_F(DecodeInputTest, KeysUnknownToTheTableAreDropped) {
  EXPECT_EQ(Decode({Key(999), Char(U'\u20AC'), Char(U'x')}), (std::vector<KeyCode>{'x'}));
}

TEST_F(DecodeInputTest, CtrlHeldOnTheLinuxConsoleGivesTheCtrlForms) {
  EXPECT_EQ(Decode({Key(260, true), Key(262, true), Key(265, true)}),
            (std::vector<KeyCode>{kCtrlLeft, kCtrlHome, kF1}));
}

TEST_F(DecodeInputTest, EscAloneOrBeforeAnotherEscIsTheEscKey) {
  EXPECT_EQ(Decode({Char(27)}), (std::vector<KeyCode>{kEsc}));
  EXPECT_EQ(Decode({Char(27), Char(27)}), (std::vector<KeyCode>{kEsc, kEsc}));
}

TEST_F(DecodeInputTest, UnknownSequencesAreDroppedWholeAndWhatFollowsIsKept) {
  const std::u32string_view cases[] = {
      U"\033[1;2Rq",  // Shift-F3 on xterm
      U"\033[25~q",   // F13
      U"\033[1 Aq",   // CSI with an intermediate byte before the final one
      U"\033[[Fq",    // a Linux console sequence past F5
      U"\033OEq",     // SS3: xterm's keypad 5 with NumLock off
      U"\033O2Pq",    // SS3 with a modifier: Shift-F1 on older xterms
      U"\033aq",      // Alt-a
  };
  for (std::u32string_view text : cases) {
    EXPECT_EQ(Decode(Chars(text)), (std::vector<KeyCode>{'q'})) << static_cast<int>(text.size());
  }
}

// tmux sends Esc and a key pressed right after it as that key with Alt, Esc first.
TEST_F(DecodeInputTest, AnEscBeforeADecodedKeyIsTheEscKeyThenThatKey) {
  EXPECT_EQ(Decode({Char(27), Key(265)}), (std::vector<KeyCode>{kEsc, kF1}));
  EXPECT_EQ(Decode({Char(27), Key(260), Char(U'q')}), (std::vector<KeyCode>{kEsc, kLeft, 'q'}));
  EXPECT_EQ(Decode({Char(27), Char(27), Key(265)}), (std::vector<KeyCode>{kEsc, kEsc, kF1}));
}

TEST_F(DecodeInputTest, AnEscThatCutsASequenceShortIsReadOnItsOwn) {
  const std::u32string_view cases[] = {
      U"\033O\033", U"\033[[\033", U"\033[\033", U"\033[1;\033", U"\033O5\033",
  };
  for (std::u32string_view text : cases) {
    EXPECT_EQ(Decode(Chars(text)), (std::vector<KeyCode>{kEsc})) << static_cast<int>(text.size());
  }
  std::vector<TerminalInput> burst = Chars(U"\033O\033");
  burst.push_back(Key(265));
  EXPECT_EQ(Decode(burst), (std::vector<KeyCode>{kEsc, kF1}));
  // The Esc starts a sequence of its own, unknown and dropped whole.
  EXPECT_EQ(Decode(Chars(U"\033[[\033[1;2Rq")), (std::vector<KeyCode>{'q'}));
}

TEST_F(DecodeInputTest, BytesThatAreNoCharacterAreRefusableKeys) {
  EXPECT_EQ(Decode({Char(U'1'), Undecoded(0xC3), Undecoded(0xA9), Char(U'2')}),
            (std::vector<KeyCode>{'1', kUndecodedByte, kUndecodedByte, '2'}));
  // Esc with one of them is Alt held with a character, dropped like Alt-a.
  EXPECT_EQ(Decode({Char(27), Undecoded(0xE9), Char(U'q')}), (std::vector<KeyCode>{'q'}));
}

TEST_F(DecodeInputTest, ASequenceCutShortAtTheEndOfABurstIsDropped) {
  EXPECT_TRUE(Decode(Chars(U"\033[1;")).empty());
  EXPECT_TRUE(Decode(Chars(U"\033O")).empty());
}

}  // namespace
}  // namespace vardek
