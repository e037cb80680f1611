#include "model/save_target.hpp"

#include <cerrno>

namespace vardek {
namespace {

// As many links as the kernel follows in one path before ELOOP.
constexpr int kMaxLinks = 40;

SaveTarget Found(SaveTarget::Kind kind, std::string path, const FileStatus& status) {
  SaveTarget target;
  target.kind = kind;
  target.path = std::move(path);
  target.status = status;
  return target;
}

SaveTarget Failed(int error, std::string refused_link = {}) {
  SaveTarget target;
  target.error = error;
  target.refused_link = std::move(refused_link);
  return target;
}

// The first link among the folders of `path` (a/b of a/b/c) the save may not follow;
// the kernel follows them when it opens the path, whatever its own setting.
std::string RefusedFolderLink(FileSystem& files, const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    const StatusOrError looked = files.LookAt(folder);
    if (looked.error == 0 && looked.status.kind == FileStatus::Kind::kLink &&
        !MayFollowLink(files, folder, looked.status)) {
      return folder;
    }
  }
  return {};
}

}  // namespace

bool MayFollowLink(FileSystem& files, const std::string& link, const FileStatus& status) {
  const StatusOrError folder = files.LookThrough(FolderOf(link));
  if (folder.error != 0) return false;
  if (!folder.status.Sticky() || !folder.status.WorldWritable()) return true;
  return status.owner == folder.status.owner || status.owner == files.RunningUser();
}

SaveTarget FindSaveTarget(FileSystem& files, const std::string& name) {
  std::string path = name;
  for (int links = 0;; ++links) {
    if (std::string refused = RefusedFolderLink(files, path); !refused.empty()) {
      return Failed(EACCES, std::move(refused));
    }
    const StatusOrError looked = files.LookAt(path);
    if (looked.error == ENOENT) return Found(SaveTarget::Kind::kNew, path, {});
    if (looked.error != 0) return Failed(looked.error);
    const FileStatus& status = looked.status;
    switch (status.kind) {
      case FileStatus::Kind::kRegular:
        return Found(SaveTarget::Kind::kRegular, path, status);
      case FileStatus::Kind::kFolder:
        return Found(SaveTarget::Kind::kFolder, path, status);
      case FileStatus::Kind::kOther:
        return Found(SaveTarget::Kind::kInPlace, name, status);
      case FileStatus::Kind::kLink:
        break;
    }
    if (!MayFollowLink(files, path, status)) return Failed(EACCES, path);
    if (files.InProcFileSystem(FolderOf(path))) {
      // A link in /proc (/proc/self/fd/1, what /dev/stdout leads to) names an open file,
      // not a path: its text may be "pipe:[1234]" or a file since removed. What the
      // descriptor has open is reached through the link.
      const StatusOrError opened = files.LookThrough(name);
      if (opened.error != 0) return Failed(opened.error);
      const bool folder = opened.status.kind == FileStatus::Kind::kFolder;
      return Found(folder ? SaveTarget::Kind::kFolder : SaveTarget::Kind::kInPlace, name,
                   opened.status);
    }
    if (links == kMaxLinks) return Failed(ELOOP);
    int error = 0;
    const std::optional<std::string> next = files.ReadLink(path, error);
    if (!next) return Failed(error);
    path = next->starts_with('/') ? *next : FolderOf(path) + "/" + *next;
  }
}

}  // namespace vardek
