// The terminal host on a pseudo-terminal: what it writes to the terminal for the cursor
// (shape, colour, where it is left at the end), by terminal type.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "host/curses/terminal_host.hpp"

namespace vardek {
namespace {

using Environment = std::map<std::string, std::string>;
using Scenario = std::function<void(TerminalHost&)>;

// The markers the host looks at, cleared so that the machine's own do not count.
constexpr const char* kMarkers[] = {"TMUX", "KITTY_WINDOW_ID", "VTE_VERSION", "COLORFGBG"};

// Draws the screen as it stands now (the wait draws before it polls; it returns at once).
void Draw(TerminalHost& host) {
  host.WaitUntil(host.Now(), [] { return false; });
}

// Runs `scenario` on a host of its own in a child process whose terminal is a fresh
// 80x25 pseudo-terminal, and gives back every byte the child wrote to it.
std::string RunOnPty(const Environment& environment, const Scenario& scenario) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    ADD_FAILURE() << "forkpty: " << errno;
    return {};
  }
  if (child == 0) {
    for (const char* marker : kMarkers) unsetenv(marker);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    int status = 0;
    try {
      TerminalHost host(PortPaths{"/nonexistent/com1", "/nonexistent/com2"});
      scenario(host);
    } catch (...) {
      status = 3;
    }
    _exit(status);
  }
  std::string output;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd watched{master, POLLIN, 0};
    if (poll(&watched, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO: the child has closed its side
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return output;
}

// The insert cursor, drawn; then the overwrite cursor, drawn; then the normal end.
void InsertThenOverwrite(TerminalHost& host) {
  TextScreen& screen = host.Screen();
  screen.SetCursorVisible(true);
  screen.SetCursorShape(6, 7);
  Draw(host);
  screen.SetCursorShape(0, 7);
  Draw(host);
  host.Shutdown(TerminalHost::EndCursor::kProgramCursor);
}

// The cursor style sequences in the output, in order: DECSCUSR ("ESC [ n SP q") and the
// Linux console's cursor size ("ESC [ ? n c"), which curs_set's cnorm also sends.
std::vector<std::string> StyleSequences(const std::string& output) {
  static const std::regex kStyle("\x1b\\[[0-9] q|\x1b\\[\\?[0-9]c");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), kStyle);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

struct ShapeCase {
  const char* name;
  Environment environment;
  std::vector<std::string> sequences;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class CursorShapeOnPty : public testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeOnPty, InsertIsAnUnderlineOverwriteABlockAndTheEndGivesTheStyleBack) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(StyleSequences(RunOnPty(c.environment, InsertThenOverwrite)), c.sequences);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorShapeOnPty,
    testing::Values(
        // Ended with Se: xterm's DECSCUSR 0 is a blinking block, not its own default.
        ShapeCase{"Xterm", {{"TERM", "xterm-256color"}}, {"\x1b[4 q", "\x1b[2 q", "\x1b[2 q"}},
        ShapeCase{"Tmux",
                  {{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
                  {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
        ShapeCase{"TmuxAsScreen",
                  {{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
                  {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
        ShapeCase{"Kitty", {{"TERM", "xterm-kitty"}}, {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"}},
        ShapeCase{"RxvtUnicode",
                  {{"TERM", "rxvt-unicode-256color"}},
                  {"\x1b[4 q", "\x1b[2 q", "\x1b[2 q"}},
        // cnorm's own "?0c" first, as the cursor is shown.
        ShapeCase{
            "LinuxConsole", {{"TERM", "linux"}}, {"\x1b[?0c", "\x1b[?2c", "\x1b[?6c", "\x1b[?0c"}},
        ShapeCase{"Vt100", {{"TERM", "vt100"}}, {}}),
    [](const testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

TEST(CursorColourOnPty, DarkDefaultForegroundGetsALightCursorGivenBackAtTheEnd) {
  const std::string output = RunOnPty(
      {{"TERM", "rxvt-unicode-256color"}, {"COLORFGBG", "0;default;15"}}, InsertThenOverwrite);
  const std::size_t light = output.find("\x1b]12;7\a");
  ASSERT_NE(light, std::string::npos);
  EXPECT_NE(output.find("\x1b]12;0\a", light), std::string::npos);
}

TEST(CursorColourOnPty, LeftAloneWhereTheTerminalsOwnShows) {
  const std::string output = RunOnPty({{"TERM", "xterm-256color"}}, InsertThenOverwrite);
  EXPECT_EQ(output.find("\x1b]12;"), std::string::npos);
  EXPECT_EQ(output.find("\x1b]112"), std::string::npos);
}

// A screen with text on rows 1 to `last_row` and the cursor on row 5, column 10.
Scenario EndWith(int last_row, TerminalHost::EndCursor end) {
  return [last_row, end](TerminalHost& host) {
    TextScreen& screen = host.Screen();
    for (int row = 1; row <= last_row; ++row) {
      screen.Locate(row, 1);
      screen.Print("testo");
    }
    screen.Locate(5, 10);
    screen.SetCursorVisible(true);
    Draw(host);
    host.Shutdown(end);
  };
}

TEST(EndCursorOnPty, NormalEndLeavesTheCursorWhereTheProgramHasIt) {
  const std::string output =
      RunOnPty({{"TERM", "xterm-256color"}}, EndWith(20, TerminalHost::EndCursor::kProgramCursor));
  EXPECT_TRUE(output.ends_with("\x1b[5;10H"))
      << testing::PrintToString(output.substr(output.size() > 40 ? output.size() - 40 : 0));
}

TEST(EndCursorOnPty, OtherEndsStartTheNextLineBelowTheScreen) {
  const std::string below =
      RunOnPty({{"TERM", "xterm-256color"}}, EndWith(20, TerminalHost::EndCursor::kBelowScreen));
  EXPECT_TRUE(below.ends_with("\x1b[21;1H"))
      << testing::PrintToString(below.substr(below.size() > 40 ? below.size() - 40 : 0));
  // Every row taken: a new line below the last one (the terminal's own CR LF for the LF).
  std::string full =
      RunOnPty({{"TERM", "xterm-256color"}}, EndWith(25, TerminalHost::EndCursor::kBelowScreen));
  if (full.ends_with("\r\r\n")) full.erase(full.size() - 3, 1);
  EXPECT_TRUE(full.ends_with("\x1b[25;1H\r\n"))
      << testing::PrintToString(full.substr(full.size() > 40 ? full.size() - 40 : 0));
}

}  // namespace
}  // namespace vardek
