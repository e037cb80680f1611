#include "model/file_replace.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vardek {
namespace {

// The permissions a file created in the ordinary way would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Some file systems offer no flush at all (EINVAL); their writes count as done.
int Flush(int fd) {
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Makes the rename itself durable. The new file is already in place by then, so a
// failure here is not one of the save.
void FlushFolder(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string_view::npos ? "." : std::string(name.substr(0, slash + 1));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int ReplaceFile(const char* name, std::string_view contents) {
  struct stat old {};
  const bool had_old = ::stat(name, &old) == 0 && S_ISREG(old.st_mode);
  // The rename would go past a file the user may not write; a read-only DEK.VAR is
  // refused as rewriting it in place would be.
  if (had_old && ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) return errno;
  std::string temporary = std::string(name) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  // Permissions are kept where the file system allows it; one that has none of its own
  // (a FAT stick) refuses, and the file is saved all the same. Only the read, write and
  // execute bits are kept: a set-user-ID, set-group-ID or sticky bit is no business of a
  // parameter file.
  ::fchmod(fd, had_old ? old.st_mode & 0777 : NewFileMode());
  int error = WriteAll(fd, contents);
  if (error == 0) error = Flush(fd);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  FlushFolder(name);
  return 0;
}

}  // namespace vardek
