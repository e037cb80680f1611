// Terminal input as the host reads it through the terminal library, under each terminal
// type: every key the program uses, as the terminal's own description (terminfo, asked at
// test time) says that terminal sends it, comes out as that PC key; the keypad's
// application codes that the description leaves to no such key type the keypad's
// characters. And typed text that is no character of the locale.

#include "host/curses/curses_input.hpp"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "curses/terminfo_key_names.hpp"
#include "host/curses/terminfo_strings.hpp"

namespace vardek {
namespace {

using namespace keys;

// The descriptions come with Debian's ncurses-base, which every Debian system has.
constexpr const char* kTerminals[] = {
    "vt100",  "vt102",         "vt220",
    "linux",  "xterm",         "xterm-256color",
    "screen", "tmux-256color", "rxvt-unicode-256color",
};

// What a key sends, the name it is known by there, and the PC key it must come out as.
struct KeyCase {
  std::string bytes;
  std::string name;
  KeyCode key;
};

// The library running under `term`, its input a pipe the test writes the keys into, as the
// host sets it up on a terminal: keypad on, reads that never block.
class CursesOnPipe {
 public:
  explicit CursesOnPipe(const char* term) {
    if (pipe(input_) != 0 || pipe(output_) != 0) return;
    // What the library writes is never read: it must not block on a full pipe.
    fcntl(output_[1], F_SETFL, O_NONBLOCK);
    in_ = fdopen(input_[0], "r");
    out_ = fdopen(output_[1], "w");
    if (in_ == nullptr || out_ == nullptr) return;
    screen_ = newterm(term, out_, in_);
    if (screen_ == nullptr) return;
    set_escdelay(25);
    noecho();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // A pipe has no character size: eight bits, as a terminal's CS8 gives.
    meta(stdscr, TRUE);
  }
  ~CursesOnPipe() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    for (int fd : {input_[1], output_[0]}) {
      if (fd >= 0) close(fd);
    }
  }
  CursesOnPipe(const CursesOnPipe&) = delete;
  CursesOnPipe& operator=(const CursesOnPipe&) = delete;

  bool Running() const { return screen_ != nullptr; }

  // The keys the host reads after the terminal has sent `bytes` in one write.
  std::vector<KeyCode> Press(CursesInput& input, const std::string& bytes) {
    if (write(input_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      return {};
    }
    return input.Read().keys;
  }

 private:
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  SCREEN* screen_ = nullptr;
};

// Every key the program uses that the running terminal's description has; then the
// keypad's application codes, ESC O and the character's own code plus 0x40 (ESC O p is
// keypad 0, ESC O j the "*"), and ESC O M, its Enter, where the description has no key of
// those above on the same bytes.
std::vector<KeyCase> KeysOfTheDescription() {
  std::vector<KeyCase> cases;
  std::map<std::string, KeyCode> described;
  for (const auto& [name, key] : test_keys::kUsedKeys) {
    const std::string bytes = TerminfoString(name);
    if (bytes.empty() || !described.try_emplace(bytes, key).second) continue;
    cases.push_back({bytes, name, key});
  }
  std::vector<std::pair<char, KeyCode>> keypad = {{'M', kEnter}};
  for (char code = 'j'; code <= 'y'; ++code) keypad.emplace_back(code, code - 0x40);
  for (const auto& [code, key] : keypad) {
    const std::string bytes = std::string("\033O") + code;
    if (!described.contains(bytes)) cases.push_back({bytes, "keypad " + bytes.substr(1), key});
  }
  return cases;
}

struct TerminalCase {
  const char* name;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminfoKeys : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminfoKeys, EveryKeyTheDescriptionHasIsItsPcKey) {
  const char* term = GetParam().name;
  CursesOnPipe terminal(term);
  ASSERT_TRUE(terminal.Running()) << "no terminfo description " << term
                                  << " here: Debian's ncurses-base provides it";
  CursesInput input(false);
  const std::vector<KeyCase> cases = KeysOfTheDescription();
  ASSERT_GE(cases.size(), 20u) << term;
  for (const KeyCase& c : cases) {
    EXPECT_EQ(terminal.Press(input, c.bytes), std::vector<KeyCode>{c.key})
        << term << ": " << c.name << " (" << c.bytes.substr(1) << ")";
  }
}

// A UTF-8 terminal under LANG=C: its é is one key the form refuses, with one beep.
TEST(TypedTextThroughCurses, AUtf8CharacterUnderLangCIsOneRefusedKey) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  {
    CursesOnPipe terminal("xterm-256color");
    ASSERT_TRUE(terminal.Running());
    CursesInput input(false);
    EXPECT_EQ(terminal.Press(input, "\303\251"), std::vector<KeyCode>{kUndecodedByte});
    EXPECT_EQ(terminal.Press(input, "\342\202\2545\303\251"),
              (std::vector<KeyCode>{kUndecodedByte, '5', kUndecodedByte}));
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

std::vector<TerminalCase> Terminals() {
  std::vector<TerminalCase> cases;
  for (const char* term : kTerminals) cases.push_back({term});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ByTerm, TerminfoKeys, testing::ValuesIn(Terminals()),
                         test_names::CaseName<TerminalCase>);

}  // namespace
}  // namespace vardek
