#pragma once

struct screen;

namespace vardek {

// Curses running on the terminal, in the modes the program needs: keys one at a time
// and unechoed, Enter as CR, the keypad decoded, a short Esc delay, reads that never
// block (the host polls first), no XON/XOFF, and the normal screen buffer instead of
// the alternate one, so that the last screen stays visible when the program has ended.
class CursesSession {
 public:
  // Throws FatalError when curses does not know the terminal.
  CursesSession();
  ~CursesSession();
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  // Ends curses with the terminal's cursor at `row`, `column` (1-based; 0 leaves it where
  // curses puts it), where the shell goes on; a row past the terminal's last one is a new
  // line below it (the terminal scrolls). Safe to call twice.
  void End(int row, int column);

 private:
  struct screen* screen_ = nullptr;
};

}  // namespace vardek
