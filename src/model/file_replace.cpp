#include "model/file_replace.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/file_output.hpp"
#include "host/unique_fd.hpp"
#include "model/save_target.hpp"

namespace vardek {
namespace {

// The permissions a file created in the ordinary way would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Some file systems offer no flush at all (EINVAL); their writes count as done.
int Flush(int fd) {
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

// Makes the rename itself durable. The new file is already in place by then, so a
// failure here is not one of the save.
void FlushFolder(const std::string& name) {
  UniqueFd folder(::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.IsOpen()) ::fsync(folder.Get());
}

// A file nobody may write is kept as it is, also by root, whom the permission bits do
// not stop: the user has marked it read-only. Otherwise the user must be allowed to
// write it, as for rewriting it in place.
int WriteRefusal(const SaveTarget& target) {
  if ((target.status.st_mode & 0222) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// The text goes to a fresh file beside `path`, which takes the old file's permission
// bits and, when root rewrites another user's file, its owner and group; it is flushed
// and renamed over `path`.
int ReplaceAtomically(const SaveTarget& target, std::string_view contents) {
  const bool had_old = target.kind == SaveTarget::Kind::kRegular;
  std::string temporary = target.path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  // Owner and permissions are kept where the file system allows it; one that has none of
  // its own (a FAT stick) refuses, and the file is saved all the same. Only the read,
  // write and execute bits are kept: a set-user-ID, set-group-ID or sticky bit is no
  // business of a parameter file.
  if (had_old && ::geteuid() == 0 &&
      (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid())) {
    ::fchown(fd, target.status.st_uid, target.status.st_gid);
  }
  ::fchmod(fd, had_old ? target.status.st_mode & 0777 : NewFileMode());
  int error = WriteAllWithin(fd, contents);
  if (error == 0) error = Flush(fd);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  FlushFolder(target.path);
  return 0;
}

// A device, a FIFO or a descriptor's file is what the user named: it is written as it is,
// never renamed over or removed. The open does not wait for a FIFO's reader (ENXIO at
// once when there is none), and a write the object takes too long over fails.
int WriteInPlace(const SaveTarget& target, std::string_view contents) {
  const bool regular = S_ISREG(target.status.st_mode);
  UniqueFd fd(::open(target.path.c_str(),
                     O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (regular ? O_TRUNC : 0)));
  if (!fd.IsOpen()) return errno;
  int error = WriteAllWithin(fd.Get(), contents);
  if (error == 0 && regular) error = Flush(fd.Get());
  return error;
}

}  // namespace

int ReplaceFile(const char* name, std::string_view contents) {
  const SaveTarget target = FindSaveTarget(name);
  if (target.error != 0) return target.error;
  switch (target.kind) {
    case SaveTarget::Kind::kNew:
      return ReplaceAtomically(target, contents);
    case SaveTarget::Kind::kFolder:
      return EISDIR;
    case SaveTarget::Kind::kRegular:
    case SaveTarget::Kind::kInPlace:
      break;
  }
  if (const int refusal = WriteRefusal(target); refusal != 0) return refusal;
  return target.kind == SaveTarget::Kind::kRegular ? ReplaceAtomically(target, contents)
                                                   : WriteInPlace(target, contents);
}

}  // namespace vardek
