#include "host/posix/terminal_query.hpp"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardek {

bool IsTerminal(int fd) {
  return ::isatty(fd) != 0;
}

int TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool SameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return IsTerminal(a) && IsTerminal(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

}  // namespace vardek
