/*
 * Tests the descriptor beneath a stdio stream; a stream without one counts as no terminal.
 */
#include "host/posix/terminal_stream.hpp"

#include <unistd.h>

namespace vardek {

bool IsTerminalStream(std::FILE* stream) {
  const int fd = ::fileno(stream);
  return fd >= 0 && ::isatty(fd) != 0;
}

}  // namespace vardek
