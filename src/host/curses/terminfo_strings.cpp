#include "host/curses/terminfo_strings.hpp"

#include <curses.h>
#include <unistd.h>

#include <cerrno>

namespace vardek {

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return StripPadding(value);
}

std::string StripPadding(std::string_view capability) {
  std::string plain;
  plain.reserve(capability.size());
  for (std::size_t at = 0; at < capability.size(); ++at) {
    if (capability.compare(at, 2, "$<") == 0) {
      const std::size_t close = capability.find('>', at + 2);
      if (close != std::string_view::npos) {
        at = close;
        continue;
      }
    }
    plain.push_back(capability[at]);
  }
  return plain;
}

std::string CursorAddressSequence(int row, int column) {
  const std::string format = TerminfoString("cup");
  if (format.empty()) return {};
  const char* sequence = tiparm(format.c_str(), row, column);
  return sequence == nullptr ? std::string() : std::string(sequence);
}

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal has gone; nothing is left to tell
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace vardek
