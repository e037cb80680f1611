#include "vardek-sim/pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

PseudoTerminal::PseudoTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) throw SystemError("cannot create a pseudo-terminal");
  // Non-blocking, so that a program that stops reading never blocks the simulator.
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) < 0 ||
      fcntl(master_, F_SETFD, FD_CLOEXEC) < 0 || grantpt(master_) < 0) {
    const ToolError error = SystemError("cannot set up the pseudo-terminal");
    close(master_);
    throw error;
  }
  const char* name = ptsname(master_);
  if (name == nullptr) {
    const ToolError error = SystemError("cannot name the pseudo-terminal");
    close(master_);
    throw error;
  }
  slave_path_ = name;
  // Settings made on the master apply to the slave.
  termios settings{};
  if (tcgetattr(master_, &settings) == 0) {
    cfmakeraw(&settings);
    tcsetattr(master_, TCSANOW, &settings);
  }
}

PseudoTerminal::~PseudoTerminal() {
  close(master_);
}

void PseudoTerminal::Unlock() {
  if (unlockpt(master_) < 0) throw SystemError("cannot unlock " + slave_path_);
}

}  // namespace vardek
