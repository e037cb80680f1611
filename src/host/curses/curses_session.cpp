#include "host/curses/curses_session.hpp"

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "host/curses/terminfo_strings.hpp"
#include "host/fatal_error.hpp"

namespace vardek {
namespace {

// Esc alone is told from the start of a key sequence after this many milliseconds.
constexpr int kEscDelayMs = 25;

void DisableFlowControl() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();  // curses keeps these modes across endwin and resume
}

// Curses switches to the alternate screen (smcup) when it starts, and back (rmcup) when
// it ends, which wipes the program's last screen. The switch has been queued by newterm:
// flush it, switch straight back (which puts the cursor back where the shell had it:
// home it, where curses believes it is), and blank both capabilities so that curses keeps
// to the normal screen from here on.
void KeepNormalScreen() {
  const std::string leave = TerminfoString("rmcup");
  if (leave.empty()) return;
  refresh();
  WriteToTerminal(leave + CursorAddressSequence(0, 0));
  for (const char* name : {"smcup", "rmcup"}) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
  }
  clearok(curscr, TRUE);
}

}  // namespace

CursesSession::CursesSession() {
  // The size comes from the terminal itself: LINES or COLUMNS in the environment would
  // fix it and keep curses from following a resize.
  unsetenv("LINES");
  unsetenv("COLUMNS");
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    throw FatalError("Terminale non disponibile", term != nullptr ? term : "TERM",
                     "tipo di terminale sconosciuto");
  }
  set_escdelay(kEscDelayMs);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  DisableFlowControl();
  KeepNormalScreen();
}

CursesSession::~CursesSession() {
  End(0, 0);
}

void CursesSession::End(int row, int column) {
  if (screen_ == nullptr) return;
  const int last_row = LINES;
  endwin();
  // endwin leaves the cursor on the terminal's last line; the shell goes on where the
  // host says instead (below "Ciao" after a normal end), so nothing of the last screen
  // scrolls away or is overwritten by the prompt.
  if (row > last_row && column > 0) {
    WriteToTerminal(CursorAddressSequence(last_row - 1, 0) + "\r\n");
  } else if (row > 0 && column > 0) {
    WriteToTerminal(CursorAddressSequence(row - 1, column - 1));
  }
  delscreen(screen_);
  screen_ = nullptr;
}

}  // namespace vardek
