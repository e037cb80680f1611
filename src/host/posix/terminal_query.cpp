/*
 * Answers questions about terminals and the user's locale with a few system calls each, keeping no
 * state in between; a call that fails reads as "no", or as width 0.
 */
#include "host/posix/terminal_query.hpp"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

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

bool UserLocaleIsUtf8() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return false;
  // Compared before freelocale, since the text nl_langinfo_l returns may not outlive the locale
  // object.
  const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, user)) == "UTF-8";
  ::freelocale(user);
  return utf8;
}

}  // namespace vardek
