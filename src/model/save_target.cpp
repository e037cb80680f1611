#include "model/save_target.hpp"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vardek {
namespace {

// As many links as the kernel follows in one path before ELOOP.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A link in /proc (/proc/self/fd/1, what /dev/stdout leads to) names an open file, not a
// path: its text may be "pipe:[1234]" or a file since removed.
bool InProcFileSystem(const std::string& path) {
  struct statfs folder {};
  return ::statfs(FolderOf(path).c_str(), &folder) == 0 && folder.f_type == PROC_SUPER_MAGIC;
}

SaveTarget Found(SaveTarget::Kind kind, std::string path, const struct stat& status) {
  SaveTarget target;
  target.kind = kind;
  target.path = std::move(path);
  target.status = status;
  return target;
}

SaveTarget Failed(int error) {
  SaveTarget target;
  target.error = error;
  return target;
}

}  // namespace

SaveTarget FindSaveTarget(const std::string& name) {
  std::string path = name;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) return Found(SaveTarget::Kind::kNew, path, status);
      return Failed(errno);
    }
    if (S_ISREG(status.st_mode)) return Found(SaveTarget::Kind::kRegular, path, status);
    if (S_ISDIR(status.st_mode)) return Found(SaveTarget::Kind::kFolder, path, status);
    if (!S_ISLNK(status.st_mode)) return Found(SaveTarget::Kind::kInPlace, name, status);
    if (InProcFileSystem(path)) {
      // What the descriptor has open, reached through the link.
      if (::stat(name.c_str(), &status) != 0) return Failed(errno);
      if (S_ISDIR(status.st_mode)) return Found(SaveTarget::Kind::kFolder, name, status);
      return Found(SaveTarget::Kind::kInPlace, name, status);
    }
    if (links == kMaxLinks) return Failed(ELOOP);
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length < 0) return Failed(errno);
    if (static_cast<std::size_t>(length) == sizeof text) return Failed(ENAMETOOLONG);
    const std::string next(text, static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
  }
}

}  // namespace vardek
