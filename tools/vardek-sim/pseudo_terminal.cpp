#include "vardek-sim/pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

PseudoTerminal::PseudoTerminal() {
  master_.Reset(posix_openpt(O_RDWR | O_NOCTTY));
  if (!master_.IsOpen()) throw SystemError("cannot create a pseudo-terminal");
  const int master = master_.Get();
  // Non-blocking, so that a program that stops reading never blocks the simulator.
  if (fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) < 0 ||
      fcntl(master, F_SETFD, FD_CLOEXEC) < 0 || grantpt(master) < 0) {
    throw SystemError("cannot set up the pseudo-terminal");
  }
  const char* name = ptsname(master);
  if (name == nullptr) throw SystemError("cannot name the pseudo-terminal");
  slave_path_ = name;
  // Settings made on the master apply to the slave.
  termios settings{};
  if (tcgetattr(master, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(master, TCSANOW, &settings);
  }
}

void PseudoTerminal::Unlock() {
  if (unlockpt(master_.Get()) < 0) throw SystemError("cannot unlock " + slave_path_);
}

}  // namespace vardek
