#include "host/posix/standard_output.hpp"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vardek {

void GuardStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open gives the lowest free number: this one.
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

int WriteAndFlush(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  if (written && std::fflush(stream) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

int CloseStream(std::FILE* stream) {
  const bool pending = __fpending(stream) != 0;
  const bool failed_before = std::ferror(stream) != 0;
  errno = 0;
  const bool close_failed = std::fclose(stream) != 0;
  const int error = errno;
  if (failed_before || (close_failed && (pending || error != EBADF))) {
    return error != 0 ? error : EIO;
  }
  return 0;
}

std::string OutputErrorMessage(int error) {
  std::string message = "errore di scrittura: standard output (";
  message += std::strerror(error);
  message += ')';
  return message;
}

}  // namespace vardek
